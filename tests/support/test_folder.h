// A folder of the running test's own, emptied and entered for the test's lifetime, then left
// and removed: tests run side by side, and the programs read and write their working folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TestFolder {
public:
    enum class Enter { yes, no };

    explicit TestFolder(const std::string& prefix, Enter enter = Enter::yes)
        : previous_(std::filesystem::current_path()), entered_(enter == Enter::yes) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  (prefix + "-" + info->test_suite_name() + "-" + info->name() + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (entered_) std::filesystem::current_path(folder_);
    }

    ~TestFolder() {
        std::error_code ignored;
        if (entered_) std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
    bool entered_;
};
