// The frame step on the double: what every pass does, what only every 30th pass draws and in
// which order, each device failure with its message, draw failures, device loss at Present,
// and the level-clear test.
#include "game/shell/frame_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/graphics/device.h"
#include "game/scenery/water_surface.h"
#include "game/shell/app.h"
#include "game/shell/controls.h"
#include "game/shell/frame_timing.h"
#include "game/shell/input_devices.h"
#include "game/state/game_state.h"
#include "platform/fake/fake.h"
#include "tests/shell/game_setup.h"
#include "tests/support/test_folder.h"

namespace {

using game_setup::joined;
using game_setup::Lines;

// Timing and the two snapshots: the whole device traffic of a pass that does not draw.
const Lines kEveryPass = {"timeGetTime()", "didev1.GetDeviceState(256)", "didev2.GetDeviceState(16)"};
const Lines kHudAndEnd = {
    "SetRenderState(D3DRS_ALPHABLENDENABLE,1)",
    "SetRenderState(D3DRS_ALPHABLENDENABLE,0)",
    "EndScene()",
};
// The streams of the drawn pass: bat, pool floor, water, banner (while Ready) and HUD.
const Lines kStreams = {"SetStreamSource(0,vb4,32)", "SetStreamSource(0,vb2,32)", "SetStreamSource(0,vb3,32)",
                        "SetStreamSource(0,vb5,24)", "SetStreamSource(0,vb1,24)"};
const Lines kPresent = {"Present(null,null,null,null)"};

Lines bannerStates(bool destSrcColor, bool destColor) {
    Lines lines = {"SetRenderState(D3DRS_ALPHATESTENABLE,1)", "SetRenderState(D3DRS_ALPHABLENDENABLE,1)"};
    if (destSrcColor) lines.push_back("SetRenderState(D3DRS_DESTBLEND,3)");
    lines.push_back("SetRenderState(D3DRS_ALPHATESTENABLE,0)");
    lines.push_back("SetRenderState(D3DRS_ALPHABLENDENABLE,0)");
    if (destColor) lines.push_back("SetRenderState(D3DRS_DESTBLEND,9)");
    return lines;
}

// The log after the last line that starts with `prefix`.
Lines after(const std::string& prefix) {
    const Lines& calls = fake::calls();
    auto last = std::find_if(calls.rbegin(), calls.rend(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return Lines(last.base(), calls.end());
}

// The game as start-up leaves it: device, input, textures, states, HUD, arena, pool floor,
// water, bricks, bat, ball, banner and cameras.
class FrameStep : public ::testing::Test {
protected:
    void SetUp() override {
        game_setup::freshGameWithWindow(game_setup::typicalSettings());
        ASSERT_EQ(writeSettings(game_setup::typicalSettings()), nullptr);
        runStartup();
        ASSERT_EQ(errorText, nullptr) << errorText;
        fake::clearLog();
    }

    TestFolder folder_{"zandor-frame"};
};

// Start-up made the HUD's buffer vb1, the arena mesh1, the pool floor's buffer vb2, the
// water's vb3, the bricks' mesh2, the bat's vb4, the ball's mesh3 and the banner's vb5.
TEST_F(FrameStep, DrawnPassRunsItsStepsInOrder) {
    EXPECT_EQ(frameStep(), nullptr);
    // The frame step's own calls, with one landmark for each object it has drawn or uploaded.
    const Lines skeleton = fake::callsMatching(
        {"timeGetTime", "didev", "SetTransform(D3DTS_VIEW", "SetTransform(D3DTS_PROJECTION",
         "vb3.Lock", "Clear", "BeginScene", "SetRenderState(D3DRS_CULLMODE", "mesh2.DrawSubset",
         "mesh3.DrawSubset", "mesh1.DrawSubset(0)", "SetStreamSource", "vb1.Lock",
         "SetRenderState(D3DRS_ALPHATESTENABLE", "EndScene", "Present"});
    EXPECT_EQ(skeleton,
              joined({kEveryPass,
                      {"SetTransform(D3DTS_VIEW,m)", "SetTransform(D3DTS_PROJECTION,m)",
                       "vb3.Lock(0,529920,0x00002000)", "Clear(0,null,0x00000003,0x0099B2FF,1,0)",
                       "BeginScene()", "SetRenderState(D3DRS_CULLMODE,3)"},
                      Lines(kBrickCount, "mesh2.DrawSubset(0)"),
                      {"mesh3.DrawSubset(0)",            // the ball
                       "SetRenderState(D3DRS_CULLMODE,2)",
                       "SetStreamSource(0,vb4,32)",      // the bat
                       "SetRenderState(D3DRS_CULLMODE,3)",  // the arena, under its own culling
                       "mesh1.DrawSubset(0)",
                       "SetRenderState(D3DRS_CULLMODE,2)",
                       "SetRenderState(D3DRS_CULLMODE,3)",
                       "SetStreamSource(0,vb2,32)",      // the pool floor
                       "SetRenderState(D3DRS_CULLMODE,2)",
                       "SetStreamSource(0,vb3,32)",      // the water
                       "SetRenderState(D3DRS_ALPHATESTENABLE,1)",
                       "SetStreamSource(0,vb5,24)",      // the title banner
                       "SetRenderState(D3DRS_ALPHATESTENABLE,0)",
                       "vb1.Lock(0,2160,0x00000000)",    // the HUD's upload
                       "SetStreamSource(0,vb1,24)",      // and its draw
                       "EndScene()"},
                      kPresent}));
    EXPECT_EQ(fake::callsFrom("SetTransform(D3DTS_PROJECTION")[1], "SetVertexShader(0x00000112)");
    EXPECT_EQ(fake::deviceState().renderStates.at(D3DRS_CULLMODE), DWORD{D3DCULL_CW})
        << "the cull mode is clockwise at the end of every drawn pass";
    const D3DMATRIX& view = fake::deviceState().transforms.at(D3DTS_VIEW);
    const D3DMATRIX& projection = fake::deviceState().transforms.at(D3DTS_PROJECTION);
    EXPECT_EQ(std::vector<float>(&view._11, &view._11 + 16),
              std::vector<float>(viewMatrix.m.begin(), viewMatrix.m.end()));
    EXPECT_EQ(std::vector<float>(&projection._11, &projection._11 + 16),
              std::vector<float>(projectionMatrix.m.begin(), projectionMatrix.m.end()));
    EXPECT_EQ(projectionMatrix[11], 1.0f) << "the projection was built in this pass";
}

TEST_F(FrameStep, FirstPassDrawsAndTheNextTwentyNineDoNot) {
    EXPECT_EQ(frameStep(), nullptr);
    EXPECT_EQ(fake::callsMatching({"Present"}), kPresent);
    EXPECT_EQ(passCount, 1u);
    EXPECT_EQ(framesDrawn, 1u);

    for (std::uint32_t pass = 1; pass < 30; ++pass) {
        fake::clearLog();
        EXPECT_EQ(frameStep(), nullptr);
        EXPECT_EQ(fake::calls(), kEveryPass) << "pass " << pass;
    }
    EXPECT_EQ(framesDrawn, 1u);

    fake::clearLog();
    EXPECT_EQ(frameStep(), nullptr);
    EXPECT_EQ(fake::callsMatching({"Present"}), kPresent) << "pass 30 draws again";
    EXPECT_EQ(passCount, 31u);
    EXPECT_EQ(framesDrawn, 2u);
}

TEST_F(FrameStep, TitleBannerStatesOnlyWhileReadyWithTheLogoShown) {
    struct Row {
        const char* name;
        std::int32_t logo;
        GameState state;
        bool destSrcColor;
        bool destColor;
        Lines banner;
    };
    const Row rows[] = {
        {"ready with the logo, both blends", 1, Ready, true, true, bannerStates(true, true)},
        {"ready with the logo, no colour blends", 1, Ready, false, false, bannerStates(false, false)},
        {"ready with the logo, only the destination colour", 1, Ready, false, true,
         bannerStates(false, true)},
        {"logo hidden", 0, Ready, true, true, {}},
        {"playing", 1, Playing, true, true, {}},
        {"paused", 1, Paused, true, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        showLogo = row.logo;
        gameState = row.state;
        settings.blendDestSrcColor = row.destSrcColor;
        settings.blendDestColor = row.destColor;
        EXPECT_EQ(frameStep(), nullptr);
        // After the water's draw: its blend switched off, then the banner and the HUD.
        const Lines tail = after("DrawPrimitive(D3DPT_TRIANGLELIST,0,5520)");
        Lines states;
        for (const std::string& line : tail)
            if (line.rfind("SetRenderState(", 0) == 0 || line == "EndScene()" || line.rfind("Present", 0) == 0)
                states.push_back(line);
        EXPECT_EQ(states, joined({{"SetRenderState(D3DRS_ALPHABLENDENABLE,0)"}, row.banner, kHudAndEnd,
                                  kPresent}));
        EXPECT_EQ(fake::callsMatching({"SetStreamSource(0,vb5"}).size(), row.banner.empty() ? 0u : 1u)
            << "the banner is drawn exactly when its states are set";
    }
}

TEST_F(FrameStep, DeviceFailuresEndThePassWithTheirMessage) {
    struct Row {
        const char* call;
        HRESULT result;
        const char* message;
        const char* lastCall;  // the pass makes no device call after this one
        std::uint32_t framesAfter;
        std::uint32_t passesAfter;
        bool lostAfter;
    };
    const Row rows[] = {
        {"SetVertexShader", D3DERR_INVALIDCALL, "Set Vertex Shader Failed.", "SetVertexShader(0x00000112)",
         0, 0, false},
        {"Clear", D3DERR_INVALIDCALL, "Clear Target Surface Failed.",
         "Clear(0,null,0x00000003,0x0099B2FF,1,0)", 0, 0, false},
        {"BeginScene", D3DERR_INVALIDCALL, "Begin Scene Failed.", "BeginScene()", 0, 0, false},
        {"EndScene", D3DERR_INVALIDCALL, "End Scene Failed.", "EndScene()", 0, 0, false},
        {"Present", E_FAIL, "Present Failed.", "Present(null,null,null,null)", 0, 0, false},
        {"Present", D3DERR_DRIVERINTERNALERROR, "Present Failed.", "Present(null,null,null,null)", 0,
         0, false},
        {"Present", D3DERR_DEVICELOST, nullptr, "Present(null,null,null,null)", 1, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.call) + " " + std::to_string(row.result));
        SetUp();
        bricksRemaining = 0;  // a level-clear test that runs only if the pass completes
        fake::setResult(row.call, 1, row.result);
        const char* message = frameStep();
        if (row.message == nullptr)
            EXPECT_EQ(message, nullptr) << message;
        else
            EXPECT_STREQ(message, row.message);
        EXPECT_EQ(fake::calls().back(), row.lastCall);
        EXPECT_EQ(framesDrawn, row.framesAfter);
        EXPECT_EQ(passCount, row.passesAfter);
        EXPECT_EQ(deviceLost, row.lostAfter);
        EXPECT_EQ(bricksRemaining, row.message == nullptr ? 90 : 0)
            << "a new game starts only at the end of a completed pass";
    }
}

TEST_F(FrameStep, FirstDrawFailureIsKeptTheOtherDrawsRunAndNothingIsPresented) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, int>> failing;  // call name, occurrence
        const char* message;
    };
    // Draw calls in a drawn pass: the bat's, the pool floor's, the water's, the banner's.
    const Row rows[] = {
        {"the bat's draw fails", {{"DrawPrimitive", 1}}, "Draw Primitive Failed."},
        {"the bat's stream fails, then the water's draw",
         {{"SetStreamSource", 1}, {"DrawPrimitive", 2}}, "Set Stream Source Failed."},
        {"only the water's draw fails", {{"DrawPrimitive", 3}}, "Draw Primitive Failed."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        for (const auto& [call, occurrence] : row.failing) fake::setResult(call, occurrence, E_FAIL);
        EXPECT_STREQ(frameStep(), row.message);
        EXPECT_STREQ(errorText, row.message);
        EXPECT_EQ(fake::callsMatching({"SetStreamSource"}), kStreams) << "every later draw still runs";
        EXPECT_EQ(fake::calls().back(), "EndScene()") << "the scene ends and nothing is presented";
        EXPECT_EQ(framesDrawn, 0u);
        EXPECT_EQ(passCount, 0u);
    }
}

TEST_F(FrameStep, RippleStepEveryAverageFrameRatePasses) {
    water.clear();
    water.press(30, 20);  // a dent the ripple step spreads to the cells around it
    const float before = water.height(31, 20);
    averageFrameRate = 0;
    for (int pass = 0; pass < 5; ++pass) frameStep();
    EXPECT_EQ(water.height(31, 20), before) << "no ripple before the first 1,000-pass mean";

    averageFrameRate = 4;
    passCount = 5;  // not a multiple of 4: no step
    frameStep();
    EXPECT_EQ(water.height(31, 20), before);
    passCount = 8;
    frameStep();
    EXPECT_NE(water.height(31, 20), before) << "a pass whose count averageFrameRate divides ripples";
}

TEST_F(FrameStep, ClearingTheLastBrickStartsANewGameAtTheEndOfThePass) {
    for (int pass = 0; pass < 2; ++pass) {
        gameState = Playing;
        bricksRemaining = 0;
        lives = 2;
        score = 1234;
        EXPECT_EQ(frameStep(), nullptr);
        EXPECT_EQ(gameState, Ready) << "pass " << pass;
        EXPECT_EQ(bricksRemaining, 90);
        EXPECT_EQ(lives, 5);
        EXPECT_EQ(score, 0);
    }
    EXPECT_EQ(passCount, 2u) << "a new game leaves the pass counter alone";
    EXPECT_EQ(framesDrawn, 1u);
}

}  // namespace
