// The graphics device on the double: creation with its fallbacks and messages, the fixed
// states in their order, light, material, filtering, and the reset of a lost device.
#include "game/graphics/device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/app.h"
#include "game/shell/controls.h"
#include "game/shell/input_devices.h"
#include "platform/fake/fake.h"
#include "tests/shell/game_setup.h"

namespace {

using game_setup::joined;
using game_setup::Lines;

// The tests compare the whole call log for equality, so both the order and the double's way of
// writing numbers count: a state moved, added or dropped in setRenderStates must be changed here
// too. The alpha lines work together: function 7 is D3DCMP_GREATEREQUAL and the reference is 1, so
// a pixel with alpha 0 is rejected and one with alpha 1 or more is drawn. Stage 0 multiplies (4,
// D3DTOP_MODULATE) the diffuse colour by the texture.
const Lines kFixedStates = {
    "SetRenderState(D3DRS_CULLMODE,2)",
    "SetRenderState(D3DRS_ZFUNC,2)",
    "SetRenderState(D3DRS_SPECULARENABLE,0)",
    "SetRenderState(D3DRS_AMBIENT,0x44444444)",
    "SetRenderState(D3DRS_LIGHTING,1)",
    "SetRenderState(D3DRS_NORMALIZENORMALS,0)",
    "SetRenderState(D3DRS_ALPHAREF,1)",
    "SetRenderState(D3DRS_ALPHATESTENABLE,1)",
    "SetRenderState(D3DRS_ALPHAFUNC,7)",
    "SetRenderState(D3DRS_SHADEMODE,2)",
    "SetTextureStageState(0,D3DTSS_COLOROP,4)",
    "SetTextureStageState(0,D3DTSS_COLORARG1,0)",
    "SetTextureStageState(0,D3DTSS_COLORARG2,2)",
};
// Stage 1 takes the texture (2) and the result of stage 0 (1, D3DTA_CURRENT) and multiplies them
// with doubled brightness (5, D3DTOP_MODULATE2X). It is expected only with environment mapping on,
// straight after the fixed states.
const Lines kReflectionStage = {
    "SetTextureStageState(1,D3DTSS_COLOROP,5)",
    "SetTextureStageState(1,D3DTSS_COLORARG1,2)",
    "SetTextureStageState(1,D3DTSS_COLORARG2,1)",
};
const Lines kStage0Coordinates = {"SetTextureStageState(0,D3DTSS_TEXCOORDINDEX,0x00000000)"};
// Direct3D gives each stage the coordinate set of its own number by default, so stage 1 needs this
// call to read set 0 as stage 0 does.
const Lines kStage1Coordinates = {"SetTextureStageState(1,D3DTSS_TEXCOORDINDEX,0x00000000)"};
// The value 2 is D3DZB_USEW, which selects the W-buffer rather than the Z-buffer (1).
const Lines kWBuffer = {"SetRenderState(D3DRS_ZENABLE,2)"};

// The filtering calls for one filter value, with or without the mip filter, and anisotropy.
Lines filtering(int filterValue, bool mip, int anisotropy) {
    // The values are D3DTEXTUREFILTERTYPE numbers: 0 none, 1 point, 2 linear, 3 anisotropic.
    const std::string f = std::to_string(filterValue);
    const std::string a = std::to_string(anisotropy);
    Lines lines = {
        "SetTextureStageState(0,D3DTSS_MAGFILTER," + f + ")",
        "SetTextureStageState(0,D3DTSS_MINFILTER," + f + ")",
        "SetTextureStageState(1,D3DTSS_MAGFILTER," + f + ")",
        "SetTextureStageState(1,D3DTSS_MINFILTER," + f + ")",
    };
    // Without mip-mapping no MIPFILTER call is expected at all, not even one that sets the filter
    // to none. With it, the two calls stand between the min/mag filters and the anisotropy, so
    // filtering(2, true, 1) gives eight lines and filtering(2, false, 1) gives six.
    if (mip) {
        lines.push_back("SetTextureStageState(0,D3DTSS_MIPFILTER," + f + ")");
        lines.push_back("SetTextureStageState(1,D3DTSS_MIPFILTER," + f + ")");
    }
    lines.push_back("SetTextureStageState(0,D3DTSS_MAXANISOTROPY," + a + ")");
    lines.push_back("SetTextureStageState(1,D3DTSS_MAXANISOTROPY," + a + ")");
    return lines;
}

// Builds the log line of one CreateDevice call on adapter 0 with device type 1 (D3DDEVTYPE_HAL).
// Only the behaviour flags differ between attempts. They are passed as text because they must
// match the eight hex digits the double writes.
std::string attempt(const char* flags) {
    return std::string("d3d1.CreateDevice(0,1,hwnd1,") + flags + ",pp)";
}

// gtest runs SetUp once before each test. The tests with a table of rows call it again for each
// row, so that object names such as d3d1, scripted results and settings do not carry over from one
// row to the next.
class GraphicsDevice : public ::testing::Test {
protected:
    void SetUp() override { game_setup::freshGameWithWindow(game_setup::typicalSettings()); }

    // A device and input devices as start-up leaves them, with an empty log.
    void startDevice() {
        // The order is that of start-up: the device must exist before any state, light or material
        // can be set on it. The log is emptied last, so a test that follows sees only the calls it
        // causes itself.
        ASSERT_EQ(createDevice(), nullptr);
        ASSERT_EQ(createInputDevices(), nullptr);
        setRenderStates();
        setLight();
        ASSERT_EQ(setMaterial(), nullptr);
        setTextureFiltering();
        fake::clearLog();
    }
};

TEST_F(GraphicsDevice, PresentationParametersComeFromTheSettings) {
    settings.adapter = 0;
    settings.width = 800;
    settings.height = 600;
    settings.refreshRate = 60;
    settings.backBufferFormat = D3DFMT_X8R8G8B8;
    settings.depthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(createDevice(), nullptr);
    const D3DPRESENT_PARAMETERS& p = fake::deviceState().presentParameters;
    EXPECT_EQ(p.BackBufferWidth, 800u);
    EXPECT_EQ(p.BackBufferHeight, 600u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    // Two back buffers go with the flip swap effect, which turns the buffers round instead of
    // copying them.
    EXPECT_EQ(p.BackBufferCount, 2u);
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_FLIP);
    EXPECT_EQ(p.hDeviceWindow, nullptr);
    // The refresh rate checked below has a meaning only because the device is full-screen;
    // Direct3D wants 0 there for a windowed one.
    EXPECT_EQ(p.Windowed, FALSE);
    EXPECT_EQ(p.EnableAutoDepthStencil, TRUE);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(p.Flags, 0u);
    EXPECT_EQ(p.FullScreen_RefreshRateInHz, 60u);
    EXPECT_EQ(p.FullScreen_PresentationInterval, 0u);
    // The comparison is with the whole flag word, so any further creation flag fails the test, not
    // only the one named in the message.
    EXPECT_EQ(fake::deviceState().behaviorFlags, DWORD{D3DCREATE_HARDWARE_VERTEXPROCESSING})
        << "no FPU_PRESERVE: the game's arithmetic stays single precision";
}

// Each row scripts the results of successive CreateDevice calls and expects the attempts that
// follow from them. With {E_FAIL, D3DERR_NOTAVAILABLE} and hardware asked for, attempts 1 and 2
// fail, attempt 3 has no scripted result and succeeds, and so createDevice returns null. When
// every attempt fails, only the last result picks the message: a lack of video memory reported by
// an earlier attempt is forgotten.
TEST_F(GraphicsDevice, CreationFallsBackAndTheLastAttemptDecides) {
    struct Row {
        const char* name;
        bool hardware;
        std::vector<HRESULT> results;  // of the attempts, in order; the rest succeed
        Lines attempts;
        const char* message;
    };
    // These are D3DCREATE_HARDWARE_, MIXED_ and SOFTWARE_VERTEXPROCESSING, in the order in which
    // they are tried. Without the hardware setting the chain starts at mixed, so it has two
    // attempts at most.
    const char* hw = "0x00000040";
    const char* mixed = "0x00000080";
    const char* sw = "0x00000020";
    const Row rows[] = {
        {"hardware asked for and given", true, {}, {attempt(hw)}, nullptr},
        {"no hardware asked for: mixed first", false, {}, {attempt(mixed)}, nullptr},
        {"hardware refused: mixed", true, {E_FAIL}, {attempt(hw), attempt(mixed)}, nullptr},
        {"hardware and mixed refused: software", true, {E_FAIL, D3DERR_NOTAVAILABLE},
         {attempt(hw), attempt(mixed), attempt(sw)}, nullptr},
        {"mixed refused without hardware: software", false, {D3DERR_INVALIDCALL},
         {attempt(mixed), attempt(sw)}, nullptr},
        {"all three refused", true, {E_FAIL, E_FAIL, D3DERR_NOTAVAILABLE},
         {attempt(hw), attempt(mixed), attempt(sw)}, "Create D3D Device Failed."},
        {"the last refusal is for video memory", true, {E_FAIL, D3DERR_INVALIDCALL, D3DERR_OUTOFVIDEOMEMORY},
         {attempt(hw), attempt(mixed), attempt(sw)}, "Insufficient Video Card Memory."},
        {"only an earlier refusal is for video memory", true,
         {D3DERR_OUTOFVIDEOMEMORY, D3DERR_OUTOFVIDEOMEMORY, E_FAIL},
         {attempt(hw), attempt(mixed), attempt(sw)}, "Create D3D Device Failed."},
        {"both attempts without hardware short of video memory", false,
         {D3DERR_OUTOFVIDEOMEMORY, D3DERR_OUTOFVIDEOMEMORY}, {attempt(mixed), attempt(sw)},
         "Insufficient Video Card Memory."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh double makes the row's first CreateDevice call number 1 again, which the
        // scripted results below count on. The setting has to follow it, since a fresh game starts
        // from the typical settings.
        SetUp();
        settings.hardwareVertexProcessing = row.hardware;
        for (std::size_t i = 0; i < row.results.size(); ++i)
            fake::setResult("CreateDevice", static_cast<int>(i) + 1, row.results[i]);
        const char* message = createDevice();
        // The streamed text is evaluated only when the check fails, and then message is not null,
        // so it can be printed.
        if (row.message == nullptr) {
            EXPECT_EQ(message, nullptr) << message;
            EXPECT_NE(device, nullptr);
        } else {
            // A failed creation must leave device null, yet the interface object exists by then.
            // The check of live objects after releaseDevice shows that it is freed in this case
            // too.
            EXPECT_STREQ(message, row.message);
            EXPECT_EQ(device, nullptr);
        }
        // The log is compared from its start, so the interface object must be made once for all
        // attempts, with no other call in between.
        EXPECT_EQ(fake::calls(), joined({{"Direct3DCreate8(220)"}, row.attempts}));
        releaseDevice();
        EXPECT_EQ(fake::liveObjects(), Lines{});
    }
}

// The single log line shows that createDevice stops before any CreateDevice attempt. releaseDevice
// must then cope with both the device and the interface object being null.
TEST_F(GraphicsDevice, NoInterfaceObjectMeansNoDevice) {
    fake::setResult("Direct3DCreate8", 1, E_FAIL);
    EXPECT_STREQ(createDevice(), "Failed to obtain pointer to D3D Interface.");
    EXPECT_EQ(fake::calls(), Lines{"Direct3DCreate8(220)"});
    fake::clearLog();
    releaseDevice();
    EXPECT_EQ(fake::calls(), Lines{}) << "nothing to release";
}

TEST_F(GraphicsDevice, FixedStatesInTheirOrder) {
    struct Row {
        const char* name;
        bool environmentMapping;
        bool wBuffering;
        Lines calls;
    };
    // The optional parts have fixed places: the reflection stage goes between the fixed states and
    // the texture coordinates, stage 1 coordinates follow those of stage 0, and the W-buffer call
    // ends the list.
    const Row rows[] = {
        {"plain", false, false, joined({kFixedStates, kStage0Coordinates})},
        {"environment mapping adds the reflection stage", true, false,
         joined({kFixedStates, kReflectionStage, kStage0Coordinates, kStage1Coordinates})},
        {"W-buffering comes last", false, true, joined({kFixedStates, kStage0Coordinates, kWBuffer})},
        {"both", true, true,
         joined({kFixedStates, kReflectionStage, kStage0Coordinates, kStage1Coordinates, kWBuffer})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        settings.environmentMapping = row.environmentMapping;
        settings.wBuffering = row.wBuffering;
        ASSERT_EQ(createDevice(), nullptr);
        // Creation has its own calls in the log; they are dropped so that the row compares
        // setRenderStates alone.
        fake::clearLog();
        setRenderStates();
        EXPECT_EQ(fake::calls(), row.calls);
    }
}

// Methods 0, 1 and 2 map to filter values 1, 2 and 3, and only method 2 raises the anisotropy from
// 1 to 2. The filter value outlives a call: a method outside that range leaves it as it was, which
// is 0 in a fresh game. The rows therefore each need their own SetUp.
TEST_F(GraphicsDevice, TextureFilteringByMethodAndMipMapping) {
    struct Row {
        const char* name;
        std::uint32_t filterMethod;
        bool mipMapping;
        Lines calls;
    };
    const Row rows[] = {
        {"point", 0, false, filtering(1, false, 1)},
        {"linear with mip-mapping", 1, true, filtering(2, true, 1)},
        {"anisotropic with mip-mapping: the mip filter is anisotropic too", 2, true,
         filtering(3, true, 2)},
        {"anisotropic without mip-mapping", 2, false, filtering(3, false, 2)},
        {"an unknown method before any other leaves the filter at none", 7, true,
         filtering(0, true, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        settings.filterMethod = row.filterMethod;
        settings.mipMapping = row.mipMapping;
        ASSERT_EQ(createDevice(), nullptr);
        fake::clearLog();
        setTextureFiltering();
        EXPECT_EQ(fake::calls(), row.calls);
    }

    // An unknown method keeps the filter of the call before.
    settings.filterMethod = 2;
    // This call is there to leave the filter at 3. No SetUp may come between it and the next call,
    // or the value to be kept would be gone.
    setTextureFiltering();
    settings.filterMethod = 5;
    settings.mipMapping = false;
    fake::clearLog();
    setTextureFiltering();
    // The filter stays 3 from method 2, but the anisotropy is worked out anew and falls back to 1.
    // The mip calls are missing because mip-mapping was turned off in between.
    EXPECT_EQ(fake::calls(), filtering(3, false, 1));
}

TEST_F(GraphicsDevice, LightAndMaterial) {
    ASSERT_EQ(createDevice(), nullptr);
    fake::clearLog();
    setLight();
    EXPECT_EQ(fake::calls(), (Lines{"SetLight(0,light)", "LightEnable(0,1)"}));
    const D3DLIGHT8& l = fake::deviceState().lights.at(0);
    EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
    // Colours are compared as vectors so that a failure prints all components at once. Exact
    // equality is right here, as the values are plain constants with no arithmetic behind them.
    EXPECT_EQ((std::vector<float>{l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a}),
              (std::vector<float>{1, 1, 1, 0}));
    EXPECT_EQ((std::vector<float>{l.Specular.r, l.Specular.g, l.Specular.b, l.Specular.a}),
              (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ((std::vector<float>{l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Ambient.a}),
              (std::vector<float>{0.2f, 0.2f, 0.2f, 0}));
    // Direct3D ignores position, range and attenuation for a directional light, so these and the
    // values below do not change the picture; they are checked to pin down the structure as it is
    // passed.
    EXPECT_EQ((std::vector<float>{l.Position.x, l.Position.y, l.Position.z}),
              (std::vector<float>{200, 100, 200}));
    EXPECT_EQ((std::vector<float>{l.Direction.x, l.Direction.y, l.Direction.z}),
              (std::vector<float>{0.2f, -0.7f, 0.5f}));
    EXPECT_EQ((std::vector<float>{l.Range, l.Falloff, l.Attenuation0, l.Attenuation1,
                                  l.Attenuation2, l.Theta, l.Phi}),
              (std::vector<float>{800, 0, 1, -0.068f, 0.005f, 0, 0}));
    EXPECT_EQ(fake::deviceState().lightEnabled.at(0), TRUE);

    fake::clearLog();
    EXPECT_EQ(setMaterial(), nullptr);
    EXPECT_EQ(fake::calls(), Lines{"SetMaterial(mat)"});
    const D3DMATERIAL8& m = fake::deviceState().material;
    EXPECT_EQ((std::vector<float>{m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a, m.Ambient.r,
                                  m.Ambient.g, m.Ambient.b, m.Ambient.a}),
              (std::vector<float>{1, 1, 1, 0, 1, 1, 1, 0}));
    EXPECT_EQ((std::vector<float>{m.Specular.r, m.Specular.g, m.Specular.b, m.Specular.a,
                                  m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a, m.Power}),
              std::vector<float>(9, 0.0f));

    // The successful call above was occurrence 1 of SetMaterial, so the number 2 makes the next
    // one fail.
    fake::setResult("SetMaterial", 2, D3DERR_INVALIDCALL);
    EXPECT_STREQ(setMaterial(), "Set Material Failed.");
}

// The calls of a reset that gets through, with the keyboard's scratch read and the cursor.
Lines fullReset(bool hardwareLights) {
    // After Reset the device has to be set up as at start-up: states, light, material, filtering.
    // The list assumes environment mapping and mip-mapping on, W-buffering off and filter method
    // 1, which gives filter 2 with anisotropy 1. Without hardware lights both light calls vanish,
    // while the material is still set.
    return joined({{"TestCooperativeLevel()", "Reset(pp)"}, kFixedStates, kReflectionStage,
                   kStage0Coordinates, kStage1Coordinates,
                   hardwareLights ? Lines{"SetLight(0,light)", "LightEnable(0,1)"} : Lines{},
                   {"SetMaterial(mat)"}, filtering(2, true, 1),
                   {"didev1.GetDeviceState(256)", "ShowCursor(0)", "SetCursorPos(200,200)"}});
}

// The shell's recovery of a lost device, its device part included.
TEST_F(GraphicsDevice, ResetOfALostDevice) {
    // Each row describes the situation before one call of recoverLostDevice and what must hold
    // after it. lostAfter is the game's own flag deviceLost, not the state of the double.
    struct Row {
        const char* name;
        bool focusBack;        // TestCooperativeLevel says not-reset rather than lost
        bool hardwareLights;
        const char* failing;   // a call made to fail, by name, at its next occurrence
        bool keyboardLost;     // the keyboard lost its input with the focus
        GameState before;
        Lines calls;
        const char* message;
        GameState after;
        bool lostAfter;
    };
    // These two calls close every recovery that gets as far as Reset, including those that end
    // with a message.
    const Lines cursor = {"ShowCursor(0)", "SetCursorPos(200,200)"};
    // Only Playing turns into Paused; Ready and Paused stay as they are. A step that fails ends
    // the device's setup: with Reset refused no state is set, and with the material refused no
    // filtering call follows. The pause, the cursor calls and the clearing of deviceLost are
    // expected all the same.
    const Row rows[] = {
        {"still lost: nothing but the test", false, true, nullptr, false, Playing,
         {"TestCooperativeLevel()"}, nullptr, Playing, true},
        {"reset while playing pauses the game", true, true, nullptr, false, Playing,
         fullReset(true), nullptr, Paused, false},
        {"reset while ready keeps the state", true, true, nullptr, false, Ready, fullReset(true),
         nullptr, Ready, false},
        {"no light without hardware lights", true, false, nullptr, false, Paused, fullReset(false),
         nullptr, Paused, false},
        {"the keyboard is acquired again", true, true, nullptr, true, Playing,
         [] {
             Lines lines = fullReset(true);
             // The list ends with GetDeviceState, ShowCursor, SetCursorPos, so end() - 2 points at
             // ShowCursor. Acquire thus lands right after the read that finds the keyboard lost.
             lines.insert(lines.end() - 2, "didev1.Acquire()");
             return lines;
         }(),
         nullptr, Paused, false},
        {"Reset refused", true, true, "Reset", false, Playing,
         joined({{"TestCooperativeLevel()", "Reset(pp)"}, cursor}), "Device Reset Failed.", Paused,
         false},
        {"material refused after the reset", true, true, "SetMaterial", false, Playing,
         joined({{"TestCooperativeLevel()", "Reset(pp)"}, kFixedStates, kReflectionStage,
                 kStage0Coordinates, kStage1Coordinates,
                 {"SetLight(0,light)", "LightEnable(0,1)", "SetMaterial(mat)"}, cursor}),
         "Set Material Failed.", Paused, false},
        {"keyboard refused after the reset", true, true, "Acquire", true, Playing,
         [] {
             Lines lines = fullReset(true);
             // The refused Acquire is logged like one that succeeds, so the calls equal those of
             // the row before and only the message differs.
             lines.insert(lines.end() - 2, "didev1.Acquire()");
             return lines;
         }(),
         "Re-aquire Keyboard Failed.", Paused, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        settings.hardwareLights = row.hardwareLights;
        settings.filterMethod = 1;
        // It comes after the settings, since the filtering it sets up depends on filterMethod.
        startDevice();
        gameState = row.before;
        deviceLost = true;
        // The double's device is lost separately from the game's flag above. The focus may return
        // only after the loss: that is what changes the answer of TestCooperativeLevel from lost
        // to not-reset.
        fake::loseDevice();
        if (row.keyboardLost) fake::loseInput();
        if (row.focusBack) fake::regainFocus();
        // Failures are scripted only now, because startDevice sets the material itself and would
        // fail in the row that refuses SetMaterial.
        if (row.failing != nullptr) fake::setResultAlways(row.failing, E_FAIL);
        fake::clearLog();

        const char* message = recoverLostDevice();
        if (row.message == nullptr)
            EXPECT_EQ(message, nullptr) << message;
        else
            EXPECT_STREQ(message, row.message);
        EXPECT_EQ(fake::calls(), row.calls);
        EXPECT_EQ(gameState, row.after);
        EXPECT_EQ(deviceLost, row.lostAfter);
        // Reset puts Direct3D's render states back to their defaults, so the cull mode is looked
        // up again to show that the states were really set anew. Rows that fail or stay lost are
        // left out, as their setup is not complete.
        if (row.message == nullptr && !row.lostAfter) {
            EXPECT_EQ(fake::deviceState().presentParameters.BackBufferWidth, settings.width);
            EXPECT_EQ(fake::deviceState().renderStates.at(D3DRS_CULLMODE), DWORD{D3DCULL_CW})
                << "the fixed states are in force again after the reset";
        }
    }
}

TEST_F(GraphicsDevice, StillLostPassAfterPassUntilTheFocusComesBack) {
    startDevice();
    gameState = Playing;
    deviceLost = true;
    fake::loseDevice();
    // Being still lost is no error: each pass returns null, so the caller can simply try again on
    // the next one.
    for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(recoverLostDevice(), nullptr);
    EXPECT_EQ(fake::callsMatching({"Reset"}), Lines{});
    EXPECT_TRUE(deviceLost);
    EXPECT_EQ(gameState, Playing);
    fake::regainFocus();
    EXPECT_EQ(recoverLostDevice(), nullptr);
    EXPECT_FALSE(deviceLost);
    EXPECT_EQ(gameState, Paused);
    // The log was not cleared after the three idle passes, so this counts over the whole test:
    // exactly one Reset, in the pass after the focus came back.
    EXPECT_EQ(fake::callsMatching({"Reset"}), Lines{"Reset(pp)"});
}

// The device's own part sets the device up again and no more: pausing the game, the keyboard
// and the cursor are the shell's, after it.
TEST_F(GraphicsDevice, ResetAloneLeavesTheGameAndTheKeyboardToTheShell) {
    startDevice();
    gameState = Playing;
    deviceLost = true;
    fake::loseDevice();
    // With the input lost as well, any attempt to look after the keyboard would show up among the
    // didev calls checked below.
    fake::loseInput();
    fake::regainFocus();
    fake::clearLog();
    EXPECT_EQ(resetDevice(), nullptr);
    EXPECT_FALSE(deviceLost);
    EXPECT_EQ(gameState, Playing);
    EXPECT_EQ(fake::callsMatching({"didev", "ShowCursor", "SetCursorPos"}), Lines{});
    EXPECT_EQ(fake::callsMatching({"Reset"}), Lines{"Reset(pp)"});
}

// Both functions read the setting at the time of the call and need no device. Software vertex
// processing adds its usage flag and moves the buffers to system memory, where the processor reads
// them; the two answers must change together.
TEST_F(GraphicsDevice, StaticBuffersFollowTheVertexProcessingSetting) {
    settings.hardwareVertexProcessing = true;
    EXPECT_EQ(staticBufferUsage(), DWORD{D3DUSAGE_WRITEONLY});
    EXPECT_EQ(staticBufferPool(), D3DPOOL_MANAGED);
    settings.hardwareVertexProcessing = false;
    EXPECT_EQ(staticBufferUsage(), DWORD{D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING});
    EXPECT_EQ(staticBufferPool(), D3DPOOL_SYSTEMMEM);
}

// The device was created from the interface object and so goes first. Both pointers are set to
// null, which is what makes a second release do nothing.
TEST_F(GraphicsDevice, ReleaseTakesTheDeviceThenTheInterfaceObject) {
    ASSERT_EQ(createDevice(), nullptr);
    fake::clearLog();
    releaseDevice();
    EXPECT_EQ(fake::calls(), (Lines{"dev1.Release()", "d3d1.Release()"}));
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(direct3D, nullptr);
    fake::clearLog();
    releaseDevice();
    EXPECT_EQ(fake::calls(), Lines{}) << "a second release finds nothing";
}

}  // namespace
