// Which SDL displays become adapters, and how each adapter's description names its display.
#include "platform/gl/gl_adapters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform_gl::GlAdapter;
using platform_gl::GlDisplay;

// Must stay above kAdapterRows: the rows join it into their expected descriptions when the table
// is initialised, and objects in one file are initialised in the order they are defined.
const std::string kRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";

// Makes a display whose desktop mode has the display's own size, at 60 Hz in X8R8G8B8. The casts
// are needed because braces do not allow an int to narrow to UINT.
GlDisplay display(int index, const char* name, int x, int y, int width, int height) {
    return {index, name, x, y, width, height, {UINT(width), UINT(height), 60, D3DFMT_X8R8G8B8}};
}

struct AdapterRow {
    const char* name;
    std::vector<GlDisplay> displays;
    std::vector<std::pair<int, std::string>> adapters;  // SDL display, description
};

// A display is kept if it has a size and overlaps no earlier one; the earlier wins even when the
// later is larger. Touching edges do not overlap: x = 1920 beside a width of 1920 is kept, but
// 1900, 1000 shares 20 x 80 pixels with a 1920 x 1080 display and is dropped. Size and place are
// added only when kept displays share a name, so the dropped second "screen" leaves the first with
// its plain name. A nameless display is called by its index plus one.
const AdapterRow kAdapterRows[] = {
    {"one display is named as SDL names it",
     {display(0, "screen", 0, 0, 1280, 1024)},
     {{0, kRenderer + " on screen"}}},
    {"displays side by side and stacked keep their own names",
     {display(0, "HDMI-1", 0, 0, 1920, 1080), display(1, "DP-1", 1920, 0, 2560, 1440),
      display(2, "DP-2", 0, 1080, 1920, 1080)},
     {{0, kRenderer + " on HDMI-1"}, {1, kRenderer + " on DP-1"}, {2, kRenderer + " on DP-2"}}},
    {"two monitors of one model are told apart by size and place",
     {display(0, "Studio 24", 0, 0, 1920, 1200), display(1, "Studio 24", 1920, 0, 1920, 1200)},
     {{0, kRenderer + " on Studio 24 (1920 x 1200 at 0, 0)"},
      {1, kRenderer + " on Studio 24 (1920 x 1200 at 1920, 0)"}}},
    {"a second X screen, which starts at 0, 0 too, is left out",
     {display(0, "screen", 0, 0, 1280, 1024), display(1, "screen", 0, 0, 1024, 768)},
     {{0, kRenderer + " on screen"}}},
    {"a second X screen larger than the first is left out as well",
     {display(0, "screen", 0, 0, 1024, 768), display(1, "screen", 0, 0, 2560, 1440)},
     {{0, kRenderer + " on screen"}}},
    {"a display overlapping part of an earlier one is left out",
     {display(0, "HDMI-1", 0, 0, 1920, 1080), display(1, "DP-1", 1900, 1000, 1920, 1080)},
     {{0, kRenderer + " on HDMI-1"}}},
    {"a mirror is left out and the next display keeps its SDL number",
     {display(0, "eDP-1", 0, 0, 1920, 1080), display(1, "HDMI-1", 0, 0, 1920, 1080),
      display(2, "DP-1", 1920, 0, 1920, 1080)},
     {{0, kRenderer + " on eDP-1"}, {2, kRenderer + " on DP-1"}}},
    {"a display without a size is no adapter",
     {display(0, "ghost", 0, 0, 0, 0), display(1, "HDMI-1", 0, 0, 1920, 1080)},
     {{1, kRenderer + " on HDMI-1"}}},
    {"a display without a name is named by its number",
     {display(0, "HDMI-1", 0, 0, 1920, 1080), display(1, "", 1920, 0, 1280, 1024)},
     {{0, kRenderer + " on HDMI-1"}, {1, kRenderer + " on display 2"}}},
    {"no displays, no adapters", {}, {}},
};

TEST(GlAdapters, OfferedDisplaysAndTheirDescriptions) {
    for (const AdapterRow& row : kAdapterRows) {
        SCOPED_TRACE(row.name);
        const std::vector<GlAdapter> adapters = platform_gl::adaptersFor(kRenderer, row.displays);
        // Reduced to pairs so that one comparison covers the number of adapters, their order,
        // their SDL numbers and their descriptions.
        std::vector<std::pair<int, std::string>> got;
        for (const GlAdapter& a : adapters) got.emplace_back(a.display, a.description);
        EXPECT_EQ(got, row.adapters);
    }
}

TEST(GlAdapters, EachAdapterKeepsItsDisplaysDesktopMode) {
    const std::vector<GlAdapter> adapters = platform_gl::adaptersFor(
        kRenderer, {display(0, "HDMI-1", 0, 0, 1920, 1080), display(1, "DP-1", 1920, 0, 2560, 1440)});
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[0].desktop.Width, 1920u);
    EXPECT_EQ(adapters[1].desktop.Width, 2560u);
    EXPECT_EQ(adapters[1].desktop.Height, 1440u);
    // adaptersFor fills in the desktop mode but leaves the list of modes empty; the mode tests
    // below fill it from offeredModes.
    EXPECT_TRUE(adapters[0].modes.empty());
}

// The identifier holds 511 characters: a renderer too long for it is cut, the display's name
// is not.
TEST(GlAdapters, ALongRendererGivesWayToTheDisplaysName) {
    // 600 characters are already past the limit before any display name is added, so the cut has
    // to fall inside the renderer.
    const std::string renderer(600, 'r');
    const std::vector<GlAdapter> adapters = platform_gl::adaptersFor(
        renderer, {display(0, "Studio 24", 0, 0, 1920, 1200), display(1, "Studio 24", 1920, 0, 1920, 1200)});
    ASSERT_EQ(adapters.size(), 2u);
    // These 38 characters must survive whole, since they are all that tells the two monitors
    // apart; of the 511 they leave 473 for the renderer's part.
    const std::string place = " on Studio 24 (1920 x 1200 at 1920, 0)";
    // One less than the constant, which leaves room for the terminating null in the identifier's
    // fixed array.
    EXPECT_EQ(adapters[1].description.size(), size_t(MAX_DEVICE_IDENTIFIER_STRING - 1));
    EXPECT_EQ(adapters[1].description.substr(adapters[1].description.size() - place.size()), place);
    EXPECT_EQ(adapters[1].description.substr(0, 3), "rrr");
}

// What the terminal says when a saved mode is not offered: the mode, then the adapter's modes.
struct ModeTextRow {
    const char* name;
    // A refresh rate of 0 means the rate is not known, and the text then leaves it out.
    D3DDISPLAYMODE desktop;
    std::vector<D3DFORMAT> formats;
    std::string text;
};

// Sizes larger than the desktop are not offered, and the desktop's own size appears once: an 800 x
// 600 desktop gives two sizes, not a repeated 800 x 600, and a 1000 x 700 one ends with itself,
// without 1024 x 768.
const ModeTextRow kModeTextRows[] = {
    {"a display without a known rate names none", {800, 600, 0, D3DFMT_X8R8G8B8}, {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5},
     "640 x 480 and 800 x 600, in X8R8G8B8 and R5G6B5"},
    {"a rate the display knows is named", {1024, 768, 60, D3DFMT_X8R8G8B8}, {D3DFMT_X8R8G8B8},
     "640 x 480, 800 x 600 and 1024 x 768, at 60 Hz, in X8R8G8B8"},
    {"the desktop's own size among the common ones", {1000, 700, 75, D3DFMT_X8R8G8B8}, {D3DFMT_X8R8G8B8},
     "640 x 480, 800 x 600 and 1000 x 700, at 75 Hz, in X8R8G8B8"},
};

TEST(GlAdapters, TheOfferedModesInOneLine) {
    for (const ModeTextRow& row : kModeTextRows) {
        SCOPED_TRACE(row.name);
        GlAdapter adapter;
        // The text is built from the modes offeredModes really returns, so a row checks both the
        // choice of modes and the way sizes, rate and formats are gathered into one line.
        adapter.modes = platform_gl::offeredModes(row.desktop, row.formats);
        EXPECT_EQ(platform_gl::describeModes(adapter), row.text);
    }
    // For a single mode a rate of 0 is spelled out as "any rate", unlike in the list above, where
    // it is left out.
    EXPECT_EQ(platform_gl::describeMode(1024, 768, 0, D3DFMT_X8R8G8B8), "1024 x 768 at any rate in X8R8G8B8");
    EXPECT_EQ(platform_gl::describeMode(640, 480, 85, D3DFMT_X1R5G5B5), "640 x 480 at 85 Hz in X1R5G5B5");
    // A value with no format name is printed as its number, so the message can still show what was
    // read.
    EXPECT_EQ(platform_gl::describeMode(640, 480, 60, static_cast<D3DFORMAT>(77)), "640 x 480 at 60 Hz in format 77")
        << "a format read from a damaged d3d.ini";
}

}  // namespace
