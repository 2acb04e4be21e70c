// The dialogs' font file as the layer reads it before Dear ImGui sees it: every file that
// ImGui's own loader would stop the program on is refused, and a good font is read whole.
#include "platform/sdl/sdl_dialog_font.h"

#include <imgui.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Public, because the table's functions reach write through a plain FontFiles reference, which
// protected access would refuse even inside a test. The folder is new for each test and goes with
// everything in it.
class FontFiles : public testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "font-files-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the buffer must be writable and folder
        // can be taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const char* name, const std::string& bytes) const {
        const fs::path path = folder / name;
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path folder;
};

// The length is given because the bytes begin with a zero: without it the string would end there
// and be empty.
const std::string kTrueTypeStart("\x00\x01\x00\x00", 4);

struct RefusedRow {
    const char* name;
    std::function<std::string(const FontFiles&, const fs::path&)> make;  // returns the path
};

TEST_F(FontFiles, FilesImGuiWouldStopOnAreRefused) {
    const RefusedRow rows[] = {
        {"missing", [](const FontFiles&, const fs::path& folder) { return (folder / "none.ttf").string(); }},
        {"a folder", [](const FontFiles&, const fs::path& folder) { return folder.string(); }},
        {"empty", [](const FontFiles& f, const fs::path&) { return f.write("empty.ttf", ""); }},
        {"shorter than a font's tag", [](const FontFiles& f, const fs::path&) { return f.write("short.ttf", "\x00\x01"); }},
        {"text", [](const FontFiles& f, const fs::path&) { return f.write("text.ttf", "not a font at all\n"); }},
        {"a FIFO, which must not block",
         [](const FontFiles&, const fs::path& folder) {
             const std::string path = (folder / "fifo.ttf").string();
             // Nobody opens the other end, so a reader that opened the FIFO in the ordinary
             // blocking way would hang here. EXPECT is used since ASSERT cannot return from a
             // function that yields a string.
             EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
             return path;
         }},
        {"over 32 MB",
         [](const FontFiles& f, const fs::path&) {
             const std::string path = f.write("huge.ttf", kTrueTypeStart);
             // 33,554,433 bytes, one more than 32 MB. The file still begins with the font tag, so
             // its size is what is left to refuse it for.
             fs::resize_file(path, (32u << 20) + 1);
             return path;
         }},
    };
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts with stale values, so the checks below show that a refusal clears both fields and
        // does not merely leave them alone.
        platform_sdl::SdlFontFile font{reinterpret_cast<void*>(1), 1};
        EXPECT_FALSE(platform_sdl::readFontFile(row.make(*this, folder).c_str(), font));
        EXPECT_EQ(font.data, nullptr);
        EXPECT_EQ(font.size, 0);
    }
}

TEST_F(FontFiles, AFontIsReadWholeIntoImGuisMemory) {
    const std::string bytes = kTrueTypeStart + std::string(1000, '\x7f');
    platform_sdl::SdlFontFile font;
    ASSERT_TRUE(platform_sdl::readFontFile(write("font.ttf", bytes).c_str(), font));
    // Must stop the test on a mismatch, as the next line reads bytes.size() bytes from the block.
    ASSERT_EQ(font.size, static_cast<int>(bytes.size()));
    EXPECT_EQ(std::string(static_cast<const char*>(font.data), bytes.size()), bytes);
    // The caller owns the block, and it has to go back through the allocator it came from.
    ImGui::MemFree(font.data);
}

// What little memory does to ImGui's own loader: its allocation fails and it stops the program.
TEST_F(FontFiles, MemoryThatCannotBeHadRefusesTheFile) {
    const std::string path = write("font.ttf", kTrueTypeStart + std::string(100000, '\x7f'));
    ImGuiMemAllocFunc alloc = nullptr;
    ImGuiMemFreeFunc release = nullptr;
    void* user = nullptr;
    ImGui::GetAllocatorFunctions(&alloc, &release, &user);
    // The file is 100,004 bytes, over this limit of 65,536, so its block is refused while small
    // allocations still succeed.
    ImGui::SetAllocatorFunctions([](size_t size, void*) -> void* { return size > 65536 ? nullptr : std::malloc(size); },
                                 [](void* p, void*) { std::free(p); });
    platform_sdl::SdlFontFile font;
    const bool read = platform_sdl::readFontFile(path.c_str(), font);
    // Put back before the checks, so that nothing later in the process allocates with one pair of
    // functions and frees with the other.
    ImGui::SetAllocatorFunctions(alloc, release, user);
    EXPECT_FALSE(read);
    EXPECT_EQ(font.data, nullptr);
}

}  // namespace
