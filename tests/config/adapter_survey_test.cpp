// The adapter survey on the recording double: kept modes, depth-stencil choice, capability
// flags, the desktop mode's position and every failure text.
#include "config/adapter_survey.h"

#include "fake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The arguments follow the member order of D3DDISPLAYMODE, which the brace initialisation depends
// on.
D3DDISPLAYMODE mode(UINT width, UINT height, UINT refresh, D3DFORMAT format) {
    return D3DDISPLAYMODE{width, height, refresh, format};
}

// Turns a mode into a short string so that a mismatch prints readably. 640 by 480 at 85 Hz in
// X8R8G8B8 becomes "640x480@85/22"; R5G6B5 ends in 23.
std::string text(const D3DDISPLAYMODE& m) {
    return std::to_string(m.Width) + "x" + std::to_string(m.Height) + "@" +
           std::to_string(m.RefreshRate) + "/" + std::to_string(static_cast<int>(m.Format));
}

// Reads only the first modeCount entries, the ones in use, and keeps their order, since
// preselectedMode is a position in that order.
std::vector<std::string> keptModes(const AdapterInfo& info) {
    std::vector<std::string> out;
    for (std::uint32_t k = 0; k < info.modeCount; ++k) out.push_back(text(info.modes[k]));
    return out;
}

// modeDepthFormats runs parallel to modes: the entry at k is the depth-stencil format chosen for
// the mode at k.
std::vector<int> keptDepthFormats(const AdapterInfo& info) {
    std::vector<int> out;
    for (std::uint32_t k = 0; k < info.modeCount; ++k) out.push_back(info.modeDepthFormats[k]);
    return out;
}

// Everything but the mode list stays as the double's default adapter has it, so a test states only
// what it is about.
fake::Adapter adapterWith(std::vector<D3DDISPLAYMODE> modes) {
    fake::Adapter adapter = fake::defaultAdapter();
    adapter.modes = std::move(modes);
    return adapter;
}

// The survey works on state outside the fixture: d3d, desktopMode, adapterTable and
// preselectedMode. Both the double and that state are therefore reset before a test and the
// survey's state again after it. Tests that loop over rows repeat the resets themselves, because
// the constructor runs once per test and not once per row.
class Survey : public ::testing::Test {
protected:
    Survey() {
        fake::reset();
        resetAdapterSurveyForLoad();
    }
    ~Survey() override {
        // Looping tests release the interface themselves and set the pointer to null, which keeps
        // this from releasing it a second time.
        if (d3d) d3d->Release();
        resetAdapterSurveyForLoad();
    }

    // Start-up as the tool does it: the interface object, then the default adapter's mode.
    const char* survey(const std::vector<fake::Adapter>& adapters) {
        // The adapters are handed to the double before the interface is created and asked. Any
        // earlier interface must have been released by then, since the next line overwrites the
        // pointer.
        fake::setAdapters(adapters);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        EXPECT_NE(d3d, nullptr);
        // With no adapter there is no display mode to ask for. Otherwise desktopMode has to be
        // filled before the survey runs, because the survey compares the modes it keeps with it.
        if (!adapters.empty()) {
            EXPECT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode), D3D_OK);
        }
        return surveyAdapters();
    }
};

// rejectedDisplays lists display formats the double refuses as a full-screen device. kept is the
// expected table in order, and preselected the expected position in it, which is 0 when the
// desktop mode isn't kept.
struct ModeRow {
    const char* name;
    std::vector<D3DDISPLAYMODE> enumerated;
    D3DDISPLAYMODE desktop;
    std::vector<D3DFORMAT> rejectedDisplays;
    std::vector<std::string> kept;
    std::uint32_t preselected;
};

// A mode with the size and format of a stored entry but a higher rate overwrites that entry in
// place; otherwise it is appended. Rates 60, 85, 75 give 85 in the first entry and 75 in a second.
// Rates 85, 60, 100 first give two entries, and then 100 overwrites both, so the table holds it
// twice and the later position, 1, is preselected. The size limit applies to each side: 640 by 400
// and 639 by 480 are both dropped.
const std::vector<ModeRow> kModeRows = {
    {"rising refresh rates keep each size and format once, at its best rate",
     {mode(640, 480, 60, D3DFMT_R5G6B5), mode(640, 480, 75, D3DFMT_R5G6B5), mode(640, 480, 85, D3DFMT_R5G6B5),
      mode(800, 600, 60, D3DFMT_R5G6B5), mode(800, 600, 75, D3DFMT_R5G6B5), mode(800, 600, 85, D3DFMT_R5G6B5),
      mode(1024, 768, 60, D3DFMT_R5G6B5), mode(1024, 768, 75, D3DFMT_R5G6B5), mode(1024, 768, 85, D3DFMT_R5G6B5),
      mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(640, 480, 75, D3DFMT_X8R8G8B8), mode(640, 480, 85, D3DFMT_X8R8G8B8),
      mode(800, 600, 60, D3DFMT_X8R8G8B8), mode(800, 600, 75, D3DFMT_X8R8G8B8), mode(800, 600, 85, D3DFMT_X8R8G8B8),
      mode(1024, 768, 60, D3DFMT_X8R8G8B8), mode(1024, 768, 75, D3DFMT_X8R8G8B8), mode(1024, 768, 85, D3DFMT_X8R8G8B8)},
     mode(1024, 768, 85, D3DFMT_X8R8G8B8),
     {},
     {"640x480@85/23", "800x600@85/23", "1024x768@85/23", "640x480@85/22", "800x600@85/22", "1024x768@85/22"},
     5},
    {"modes smaller than 640 by 480 are never kept",
     {mode(320, 240, 60, D3DFMT_X8R8G8B8), mode(512, 384, 60, D3DFMT_X8R8G8B8), mode(640, 400, 60, D3DFMT_X8R8G8B8),
      mode(639, 480, 60, D3DFMT_X8R8G8B8), mode(640, 480, 60, D3DFMT_X8R8G8B8)},
     mode(320, 240, 60, D3DFMT_X8R8G8B8),
     {},
     {"640x480@60/22"},
     0},
    {"a display format the full-screen HAL device refuses gives no mode",
     {mode(640, 480, 60, D3DFMT_R5G6B5), mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(800, 600, 60, D3DFMT_R5G6B5)},
     mode(640, 480, 60, D3DFMT_X8R8G8B8),
     {D3DFMT_R5G6B5},
     {"640x480@60/22"},
     0},
    {"the desktop mode's position is kept; all four members must match",
     {mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(800, 600, 60, D3DFMT_X8R8G8B8), mode(1024, 768, 60, D3DFMT_R5G6B5),
      mode(1024, 768, 60, D3DFMT_X8R8G8B8), mode(1280, 1024, 60, D3DFMT_X8R8G8B8)},
     mode(1024, 768, 60, D3DFMT_X8R8G8B8),
     {},
     {"640x480@60/22", "800x600@60/22", "1024x768@60/23", "1024x768@60/22", "1280x1024@60/22"},
     3},
    {"a desktop mode the survey does not keep leaves the first position",
     {mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(800, 600, 75, D3DFMT_X8R8G8B8)},
     mode(800, 600, 60, D3DFMT_X8R8G8B8),
     {},
     {"640x480@60/22", "800x600@75/22"},
     0},
    {"the desktop mode found by replacing a lower rate takes that entry's position",
     {mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(800, 600, 60, D3DFMT_X8R8G8B8), mode(800, 600, 85, D3DFMT_X8R8G8B8)},
     mode(800, 600, 85, D3DFMT_X8R8G8B8),
     {},
     {"640x480@60/22", "800x600@85/22"},
     1},
    {"a lower rate after a higher one is kept as a second entry",
     {mode(800, 600, 60, D3DFMT_X8R8G8B8), mode(800, 600, 85, D3DFMT_X8R8G8B8), mode(800, 600, 75, D3DFMT_X8R8G8B8)},
     mode(800, 600, 75, D3DFMT_X8R8G8B8),
     {},
     {"800x600@85/22", "800x600@75/22"},
     1},
    {"a higher rate replaces every lower entry of its size and format",
     {mode(800, 600, 85, D3DFMT_X8R8G8B8), mode(800, 600, 60, D3DFMT_X8R8G8B8), mode(800, 600, 100, D3DFMT_X8R8G8B8)},
     mode(800, 600, 100, D3DFMT_X8R8G8B8),
     {},
     {"800x600@100/22", "800x600@100/22"},
     1},
};

TEST_F(Survey, KeptModesAndTheDesktopModesPosition) {
    for (const ModeRow& row : kModeRows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row left in the double and in the survey, so the table and the
        // preselected position come from this row alone.
        fake::reset();
        resetAdapterSurveyForLoad();
        fake::Adapter adapter = adapterWith(row.enumerated);
        adapter.desktopMode = row.desktop;
        adapter.rejectedDisplays = row.rejectedDisplays;
        EXPECT_EQ(survey({adapter}), nullptr);
        ASSERT_EQ(adapterTable.size(), 1u);
        EXPECT_EQ(keptModes(adapterTable[0]), row.kept);
        EXPECT_EQ(preselectedMode, row.preselected);
        // Released for this row and then set to null, so the destructor finds nothing left to
        // release after the last row.
        d3d->Release();
        d3d = nullptr;
    }
}

// accepted is the set of depth formats the double supports. chosen is the format expected from it,
// with 0 for none.
struct DepthRow {
    const char* name;
    std::vector<D3DFORMAT> accepted;
    int chosen;
};

// The candidates run from D15S1 to D32 and the last one that fits is taken.
const DepthRow kDepthRows[] = {
    {"D16 and D24S8 give D24S8", {D3DFMT_D16, D3DFMT_D24S8}, D3DFMT_D24S8},
    {"D15S1 and D32 give D32", {D3DFMT_D32, D3DFMT_D15S1}, D3DFMT_D32},
    {"D24X8 beats D24X4S4 and D16", {D3DFMT_D24X4S4, D3DFMT_D24X8, D3DFMT_D16}, D3DFMT_D24X8},
    {"D16_LOCKABLE alone", {D3DFMT_D16_LOCKABLE}, D3DFMT_D16_LOCKABLE},
    {"D15S1 alone", {D3DFMT_D15S1}, D3DFMT_D15S1},
    {"a format outside the candidates does not count", {D3DFMT_X8R8G8B8}, 0},
};

TEST_F(Survey, DepthStencilFormatIsTheLastCandidateThatFits) {
    for (const DepthRow& row : kDepthRows) {
        SCOPED_TRACE(row.name);
        fake::reset();
        resetAdapterSurveyForLoad();
        // Two modes with different colour formats, so the choice is made for a 16-bit and for a
        // 32-bit display.
        fake::Adapter adapter =
            adapterWith({mode(640, 480, 60, D3DFMT_R5G6B5), mode(800, 600, 60, D3DFMT_X8R8G8B8)});
        // The order of this list plays no part: the second row names D32 before D15S1 and D32
        // still wins, because the survey walks its own list of candidates.
        adapter.depthFormats = row.accepted;
        EXPECT_EQ(survey({adapter}), nullptr);
        // Without a fitting depth format both modes are dropped. The table entry is still there
        // with a count of zero, and the survey has returned null, so this isn't treated as a
        // failure.
        if (row.chosen == 0) {
            EXPECT_EQ(adapterTable[0].modeCount, 0u) << "no depth format, no mode; and no failure";
        } else {
            EXPECT_EQ(keptDepthFormats(adapterTable[0]), (std::vector<int>{row.chosen, row.chosen}));
            // Asks the chooser directly and expects the answer the survey stored. It queries the
            // interface, so it has to run before the release below.
            EXPECT_EQ(chooseDepthStencilFormat(0, mode(640, 480, 60, D3DFMT_R5G6B5)), row.chosen);
        }
        d3d->Release();
        d3d = nullptr;
    }
}

// The questions the survey asks for one adapter with one mode, in order.
TEST_F(Survey, AsksTheHalDeviceInThisOrder) {
    // One mode keeps the list of expected calls short: each further mode would add its own device
    // check and its own round of depth formats.
    fake::Adapter adapter = adapterWith({mode(640, 480, 60, D3DFMT_X8R8G8B8)});
    fake::setAdapters({adapter});
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    // Drops the creation call from the log, so that the expected list begins with the survey's own
    // first question. That is also why this test does not go through the fixture's survey().
    fake::clearLog();
    EXPECT_EQ(surveyAdapters(), nullptr);
    // In CheckDeviceType the 1 is the HAL device, the two 22s are the display and back buffer
    // format X8R8G8B8, and the last 0 asks for full screen. The device check comes before the
    // depth formats, so a refused display costs no further questions.
    std::vector<std::string> expected = {
        "GetAdapterCount()",       "GetAdapterIdentifier(0,0x00000002)", "GetDeviceCaps(0,1)",
        "GetAdapterModeCount(0)",  "EnumAdapterModes(0,0)",              "CheckDeviceType(0,1,22,22,0)",
    };
    // The seven candidates in the survey's order: D15S1, D16_LOCKABLE, D16, D24S8, D24X4S4, D24X8,
    // D32. All seven are asked about even after one has fitted, since the last fit wins. Three of
    // them go on to the match check, which makes ten calls here.
    for (int candidate : {73, 70, 80, 75, 79, 77, 71}) {
        expected.push_back("CheckDeviceFormat(0,1,22,0x00000002,1," + std::to_string(candidate) + ")");
        // The double accepts D16, D24X8 and D24S8: only they are matched against the mode.
        if (candidate == 80 || candidate == 75 || candidate == 77)
            expected.push_back("CheckDepthStencilMatch(0,1,22,22," + std::to_string(candidate) + ")");
    }
    // Index 1 is one past the only mode. The survey asks for it too before it ends, although the
    // mode count was 1.
    expected.push_back("EnumAdapterModes(0,1)");
    // The log puts the interface's name before the call, so the prefix is added to the whole list
    // at once.
    for (std::string& call : expected) call = "d3d1." + call;
    EXPECT_EQ(fake::calls(), expected);
}

// change edits the double's default caps, so a row names only what it takes away or adds. flags
// must keep the order given below, as the test builds its own list in the same order.
struct CapsRow {
    const char* name;
    void (*change)(D3DCAPS8& caps);
    // canHardwareVertexProcessing, canAnisotropic, canLinear, canMipMap, canWBuffer,
    // canEnvironmentMap, hasHardwareLights, hasBlendSrcColor, hasBlendDestColor,
    // hasBlendDestSrcColor
    std::vector<bool> flags;
};

// Most rows take away one capability and expect the flags that depend on it to fall. The
// environment map needs three things together: more than one blend stage, more than one
// simultaneous texture, and MODULATE. Losing any one of them clears the sixth flag and leaves the
// rest.
const CapsRow kCapsRows[] = {
    {"full caps", [](D3DCAPS8&) {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"no lights: no hardware vertex processing, even with hardware T&L",
     [](D3DCAPS8& c) {
         // Hardware vertex processing follows the number of lights and not the T&L bit. The bit is
         // set here on purpose, and the first and seventh flags still fall together; the next row
         // removes the bit, keeps the lights, and loses nothing.
         c.MaxActiveLights = 0;
         c.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
     },
     {0, 1, 1, 1, 1, 1, 0, 1, 1, 1}},
    {"hardware T&L missing but a light: offered all the same",
     [](D3DCAPS8& c) { c.DevCaps &= ~static_cast<DWORD>(D3DDEVCAPS_HWTRANSFORMANDLIGHT); },
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"no anisotropic minification",
     [](D3DCAPS8& c) { c.TextureFilterCaps &= ~static_cast<DWORD>(D3DPTFILTERCAPS_MINFANISOTROPIC); },
     {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"no linear minification (linear magnification does not count)",
     [](D3DCAPS8& c) { c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFLINEAR; },
     {1, 0, 0, 1, 1, 1, 1, 1, 1, 1}},
    {"no mip maps", [](D3DCAPS8& c) { c.TextureCaps &= ~static_cast<DWORD>(D3DPTEXTURECAPS_MIPMAP); },
     {1, 1, 1, 0, 1, 1, 1, 1, 1, 1}},
    {"no W-buffer", [](D3DCAPS8& c) { c.RasterCaps &= ~static_cast<DWORD>(D3DPRASTERCAPS_WBUFFER); },
     {1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
    {"one blend stage: no environment map", [](D3DCAPS8& c) { c.MaxTextureBlendStages = 1; },
     {1, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
    {"one texture at a time: no environment map", [](D3DCAPS8& c) { c.MaxSimultaneousTextures = 1; },
     {1, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
    {"no MODULATE: no environment map",
     [](D3DCAPS8& c) { c.TextureOpCaps &= ~static_cast<DWORD>(D3DTEXOPCAPS_MODULATE); },
     {1, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
    {"source blend without SRCCOLOR",
     [](D3DCAPS8& c) { c.SrcBlendCaps &= ~static_cast<DWORD>(D3DPBLENDCAPS_SRCCOLOR); },
     {1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
    {"destination blend without DESTCOLOR",
     [](D3DCAPS8& c) { c.DestBlendCaps &= ~static_cast<DWORD>(D3DPBLENDCAPS_DESTCOLOR); },
     {1, 1, 1, 1, 1, 1, 1, 1, 0, 1}},
    {"destination blend without SRCCOLOR",
     [](D3DCAPS8& c) { c.DestBlendCaps &= ~static_cast<DWORD>(D3DPBLENDCAPS_SRCCOLOR); },
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    {"nothing at all", [](D3DCAPS8& c) { c = D3DCAPS8{}; }, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST_F(Survey, CapabilityFlags) {
    for (const CapsRow& row : kCapsRows) {
        SCOPED_TRACE(row.name);
        fake::reset();
        resetAdapterSurveyForLoad();
        fake::Adapter adapter = fake::defaultAdapter();
        row.change(adapter.caps);
        // Set after the row's change because the last row clears the whole structure. Width and
        // height differ, so swapping the two would be noticed.
        adapter.caps.MaxTextureWidth = 2048;
        adapter.caps.MaxTextureHeight = 1024;
        EXPECT_EQ(survey({adapter}), nullptr);
        const AdapterInfo& a = adapterTable[0];
        EXPECT_EQ((std::vector<bool>{a.canHardwareVertexProcessing, a.canAnisotropic, a.canLinear, a.canMipMap,
                                     a.canWBuffer, a.canEnvironmentMap, a.hasHardwareLights, a.hasBlendSrcColor,
                                     a.hasBlendDestColor, a.hasBlendDestSrcColor}),
                  row.flags);
        EXPECT_EQ(a.maxTextureWidth, 2048u);
        EXPECT_EQ(a.maxTextureHeight, 1024u);
        d3d->Release();
        d3d = nullptr;
    }
}

// Gives the adapters different descriptions, mode lists and light counts, so an entry filled from
// the wrong adapter would show in one of the checks.
TEST_F(Survey, TwoAdaptersEachWithItsOwnDescriptionModesAndCaps) {
    fake::Adapter first = adapterWith({mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(800, 600, 60, D3DFMT_X8R8G8B8)});
    first.description = "First Display";
    first.desktopMode = mode(800, 600, 60, D3DFMT_X8R8G8B8);
    fake::Adapter second = adapterWith({mode(640, 480, 60, D3DFMT_R5G6B5), mode(800, 600, 60, D3DFMT_X8R8G8B8),
                                        mode(1024, 768, 60, D3DFMT_R5G6B5)});
    second.description = "Second Display";
    second.caps.MaxActiveLights = 0;
    // Only the default adapter's desktop mode counts, but it is looked for on every adapter:
    // the last adapter that has it decides the position.
    EXPECT_EQ(survey({first, second}), nullptr);
    EXPECT_EQ(adapterCount, 2u);
    ASSERT_EQ(adapterTable.size(), 2u);
    EXPECT_STREQ(adapterTable[0].description.data(), "First Display");
    EXPECT_STREQ(adapterTable[1].description.data(), "Second Display");
    EXPECT_EQ(keptModes(adapterTable[0]), (std::vector<std::string>{"640x480@60/22", "800x600@60/22"}));
    EXPECT_EQ(keptModes(adapterTable[1]),
              (std::vector<std::string>{"640x480@60/23", "800x600@60/22", "1024x768@60/23"}));
    EXPECT_TRUE(adapterTable[0].hasHardwareLights);
    EXPECT_FALSE(adapterTable[1].hasHardwareLights);
    // 800 by 600 at 60 Hz in X8R8G8B8 stands at position 1 in both tables, so either adapter would
    // give this answer. The test that follows puts it at different positions to tell them apart.
    EXPECT_EQ(preselectedMode, 1u);
}

TEST_F(Survey, TheLastAdapterWithTheDesktopModeDecidesItsPosition) {
    fake::Adapter first = adapterWith({mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(800, 600, 60, D3DFMT_X8R8G8B8)});
    first.desktopMode = mode(800, 600, 60, D3DFMT_X8R8G8B8);
    // Here the desktop mode comes third, at position 2, while the first adapter has it at position
    // 1. The expected 2 shows that the later adapter overwrites the earlier find.
    fake::Adapter second = adapterWith({mode(640, 480, 60, D3DFMT_R5G6B5), mode(1024, 768, 60, D3DFMT_R5G6B5),
                                        mode(800, 600, 60, D3DFMT_X8R8G8B8)});
    EXPECT_EQ(survey({first, second}), nullptr);
    EXPECT_EQ(preselectedMode, 2u);
}

TEST_F(Survey, LongDescriptionsAreCutTo511Characters) {
    fake::Adapter adapter = fake::defaultAdapter();
    // 600 characters go in and 511 must come out. The check builds its string from a bare pointer,
    // so it also needs the closing zero right after the 511th.
    adapter.description = std::string(600, 'x');
    EXPECT_EQ(survey({adapter}), nullptr);
    EXPECT_EQ(std::string(adapterTable[0].description.data()), std::string(511, 'x'));
}

// A table of 100 entries keeps the first 100 qualifying modes; later new modes are not
// stored, while a better rate of a stored mode still replaces it.
TEST_F(Survey, MoreThanAHundredModes) {
    // The widths run from 640 to 640 + 8 * 119 = 1592, all different, so none of the 120 modes can
    // replace another.
    std::vector<D3DDISPLAYMODE> modes;
    for (UINT i = 0; i < 120; ++i) modes.push_back(mode(640 + 8 * i, 480, 60, D3DFMT_X8R8G8B8));
    // Mode 121 arrives when the table is already full, but it matches the first entry in size and
    // format with a better rate, so it overwrites that one.
    modes.push_back(mode(640, 480, 85, D3DFMT_X8R8G8B8));
    fake::Adapter adapter = adapterWith(modes);
    // The desktop mode is number 110 counted from zero, 1520 pixels wide. Only numbers 0 to 99 are
    // stored, so it has no position and the preselection stays at 0.
    adapter.desktopMode = mode(640 + 8 * 110, 480, 60, D3DFMT_X8R8G8B8);
    EXPECT_EQ(survey({adapter}), nullptr);
    const AdapterInfo& info = adapterTable[0];
    ASSERT_EQ(info.modeCount, kMaxModes);
    EXPECT_EQ(text(info.modes[0]), "640x480@85/22");
    // The last stored entry is number 99: 640 + 8 * 99 = 1432.
    EXPECT_EQ(text(info.modes[99]), "1432x480@60/22");
    EXPECT_EQ(preselectedMode, 0u) << "the desktop mode came after the table was full";
}

// arrange may edit the adapter list or tell the double to fail a certain call. failingAdapter is
// -1 when there is no adapter to fail.
struct FailureRow {
    const char* name;
    void (*arrange)(std::vector<fake::Adapter>& adapters);
    const char* failure;
    std::size_t adaptersFilled;  // entries whose description the survey copied
    int failingAdapter;          // after it, no adapter is examined
};

// The number given to setResult picks which call of that name fails, counted from 1: the second
// GetAdapterIdentifier belongs to adapter 1. The description is copied before the caps are read,
// so a caps failure on adapter 0 still counts one filled entry. An adapter that lists no modes is
// a failure, unlike one whose modes are all turned down.
const FailureRow kFailureRows[] = {
    {"no adapters", [](std::vector<fake::Adapter>& a) { a.clear(); }, "No suitable Display Adapters found.", 0, -1},
    {"the second adapter's identifier fails",
     [](std::vector<fake::Adapter>&) { fake::setResult("GetAdapterIdentifier", 2, E_FAIL); },
     "Get Adapter ID Failed.", 1, 1},
    {"the first adapter's caps fail",
     [](std::vector<fake::Adapter>&) { fake::setResult("GetDeviceCaps", 1, D3DERR_NOTAVAILABLE); },
     "Get Device Caps Enum Function Failed.", 1, 0},
    {"the second adapter has no modes", [](std::vector<fake::Adapter>& a) { a[1].modes.clear(); },
     "No supported Modes", 2, 1},
};

TEST_F(Survey, FailureTexts) {
    for (const FailureRow& row : kFailureRows) {
        SCOPED_TRACE(row.name);
        fake::reset();
        resetAdapterSurveyForLoad();
        fake::Adapter first = fake::defaultAdapter();
        first.description = "First Display";
        fake::Adapter second = fake::defaultAdapter();
        second.description = "Second Display";
        // The list holds copies, and arrange works on it, so emptying it or clearing the second
        // adapter's modes reaches the survey.
        std::vector<fake::Adapter> adapters{first, second};
        row.arrange(adapters);
        const char* failure = survey(adapters);
        ASSERT_NE(failure, nullptr);
        EXPECT_STREQ(failure, row.failure);
        // The entries before the limit must have a description and the others an empty one. With
        // no adapters the limit is 0, so no entry may carry one.
        for (std::size_t i = 0; i < adapterTable.size(); ++i)
            EXPECT_EQ(adapterTable[i].description[0] != '\0', i < row.adaptersFilled) << "adapter " << i;
        // The text is a prefix of the logged call. For the row without adapters it becomes
        // "GetAdapterIdentifier(0", so not even the first adapter may be asked about.
        EXPECT_EQ(fake::callsFrom("GetAdapterIdentifier(" + std::to_string(row.failingAdapter + 1)),
                  std::vector<std::string>{})
            << "no adapter after the failing one is examined";
        // In the last row this shows that a mode count of zero is enough to give up, without
        // asking for mode 0. In the row without adapters the prefix holds -1, which matches no
        // call.
        EXPECT_EQ(fake::callsFrom("EnumAdapterModes(" + std::to_string(row.failingAdapter)),
                  std::vector<std::string>{})
            << "the failing adapter's modes are not asked for";
        // The interface exists even in the row without adapters, as survey() has checked, so it
        // can be released without a test for null.
        d3d->Release();
        d3d = nullptr;
    }
}

TEST_F(Survey, ReadAdapterCapsSaysWhatFailed) {
    fake::setAdapters({fake::defaultAdapter()});
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    // Without a survey the table has no entries, so the one that readAdapterCaps(0) fills is made
    // by hand.
    adapterTable.assign(1, AdapterInfo{});
    // Only the first call fails, so the second readAdapterCaps gets the real caps and returns
    // null. The text differs from the one the survey gives when its own caps call fails.
    fake::setResult("GetDeviceCaps", 1, E_FAIL);
    EXPECT_STREQ(readAdapterCaps(0), "Get Device Capabilities Failed.");
    EXPECT_EQ(readAdapterCaps(0), nullptr);
}

}  // namespace
