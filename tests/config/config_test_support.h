// What the config tool's tests share: a fresh double and tool, run in a folder of their own.
#pragma once

#include "config/adapter_survey.h"
#include "config/config_dialog.h"
#include "config/config_tool.h"

#include "fake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/test_folder.h"

// Each test runs in an empty temporary folder, since the tool saves into the working folder.
class ConfigToolTest : public ::testing::Test {
protected:
    ConfigToolTest() {
        fake::reset();
        resetAdapterSurveyForLoad();
        resetConfigDialogForLoad();
        resetConfigToolForLoad();
    }

    // The bytes of d3d.ini in the working folder, or nothing when there is no such file.
    static std::optional<std::string> savedFile() {
        std::ifstream in("d3d.ini", std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    TestFolder folder_{"zandorconfig"};
};
