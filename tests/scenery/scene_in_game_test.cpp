// The scene inside the running game: its loads and buffers in the start-up chain with their
// boxes and what shut-down then frees, and its draws in the drawn pass of each state.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "game/scenery/arena.h"
#include "game/scenery/hud.h"
#include "game/shell/controls.h"
#include "game/shell/frame_step.h"
#include "tests/graphics/scene_device.h"
#include "tests/support/test_folder.h"

namespace {

using Calls = std::vector<std::string>;

// Null when `wanted` appears in `log` in this order (other calls may come between), else a
// note on the first line that does not.
std::string missingInOrder(const Calls& log, const Calls& wanted) {
    // The position in the log only moves forward. Extra calls are passed over, but a call that
    // comes too early cannot satisfy a later entry.
    size_t at = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        while (at < log.size() && log[at] != wanted[i]) ++at;
        if (at == log.size())
            return "expected line " + std::to_string(i) + " \"" + wanted[i] +
                   "\" not found in order in the pass's " + std::to_string(log.size()) + " calls";
        // Steps past the match, so one log line cannot count twice: a wanted list with the same
        // call two times needs two such calls in the log.
        ++at;
    }
    // An empty string means that everything was found, and the tests compare the result with "" so
    // that a failure prints the note.
    return {};
}

// Searching backwards from position 0 can match only at the start of the line, so this is a prefix
// test, and each match adds 1. A prefix such as "CreateVertexBuffer(192," counts the buffers of
// that size alone.
size_t count(const Calls& log, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& line : log) n += line.rfind(prefix, 0) == 0;
    return n;
}

Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test runs the game's own start-up in an empty folder of its own holding "d3d.ini".
class SceneInGame : public ::testing::Test {
protected:
    // Opens the window and writes the settings; the caller scripts failures, then runs start-up.
    void prepare(const Settings& s = sceneSettings()) {
        ASSERT_EQ(openGameWindow(s), nullptr);
        ASSERT_EQ(writeSettings(s), nullptr);
    }
    // For tests that need a start-up without failures. The box's text is read only when the
    // assertion fails, so the index is not used on an empty list. Clearing the log leaves just the
    // calls of the frame step that follows.
    void startGame() {
        ASSERT_NO_FATAL_FAILURE(prepare());
        runStartup();
        ASSERT_TRUE(fake::messageBoxes().empty()) << fake::messageBoxes()[0].text;
        fake::clearLog();
    }

    TestFolder folder_{"zandor-scene"};
};

TEST_F(SceneInGame, AStartUpFailureOfTheSceneIsBoxedAndShutDownFreesWhatWasMade) {
    struct Row {
        const char* name;
        const char* failing;  // a call made to fail at its given occurrence, or a missing file
        // Zero marks a missing file. Any other value is the number of the failing device call,
        // counted from 1.
        int occurrence;
        const char* message;
        bool arenaTried;
    };
    // The rows follow the order of the start-up chain: textures, the HUD's buffer, the arena mesh,
    // the pool floor. The HUD's buffer is therefore the first one created and the first one
    // locked, and the floor's lock is the second.
    const Row rows[] = {
        {"a texture after eight loaded", "textures/WATER2.bmp", 0,
         "Create Texture from File WATER2.bmp Failed.  Check textures are present.", false},
        {"the camera strip", "textures/CAMERAS.bmp", 0,
         "Create Texture from File CMAERAS.bmp Failed.  Check textures are present.", false},
        {"the HUD's buffer: the arena is not loaded", "CreateVertexBuffer", 1,
         "Create HUD Vertex Buffer Failed.", false},
        {"the arena mesh", "models/Arena.x", 0, "Load Arena Mesh Failed.", true},
        {"the pool floor's buffer cannot be locked", "Lock", 2,
         "Lock Pool Floor Vertex Buffer Failed.", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(prepare());
        if (row.occurrence == 0)
            fake::setMissingFile(row.failing);
        else
            fake::setResult(row.failing, row.occurrence, D3DERR_OUTOFVIDEOMEMORY);

        runStartup();

        // Fatal, because the checks below read box 0. The exact count also shows that one failure
        // gives one box, with no further boxes from later steps.
        ASSERT_EQ(fake::messageBoxes().size(), 1u);
        EXPECT_EQ(fake::messageBoxes()[0].owner, appWindow);
        EXPECT_EQ(fake::messageBoxes()[0].text, row.message);
        EXPECT_EQ(fake::messageBoxes()[0].caption, "Fatal Error!");
        EXPECT_EQ(fake::messageBoxes()[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(count(fake::calls(), "D3DXLoadMeshFromX(\"models/Arena.x\""), row.arenaTried ? 1u : 0u);
        if (row.arenaTried) {
            // A missing mesh has occurrence 0 and expects no floor buffer. The lock failure has
            // occurrence 2 and expects one, since a buffer must be created before it can be
            // locked. The size is six vertices of 32 bytes, 6 * 32 = 192.
            EXPECT_EQ(count(fake::calls(), "CreateVertexBuffer(192,"), row.occurrence ? 1u : 0u)
                << "the floor's buffer is made only while no failure is held";
        }

        runShutdown();
        EXPECT_EQ(fake::liveObjects(), std::vector<std::string>{})
            << "shut-down frees everything start-up made";
    }
}

TEST_F(SceneInGame, ATextureFailureStopsTheChainAndShutDownReleasesTheLoadedOnesFirst) {
    ASSERT_NO_FATAL_FAILURE(prepare());
    fake::setMissingFile("textures/WATER2.bmp");
    runStartup();
    // A start-up that gets past the textures sets render states, so a count of zero shows that the
    // chain stopped at the failed load.
    EXPECT_EQ(count(fake::calls(), "SetRenderState"), 0u) << "nothing after the textures runs";

    fake::clearLog();
    runShutdown();
    Calls releases = fake::callsMatching({"tex", "dev1.Release", "d3d1.Release"});
    // The ninth load failed, so there is no tex9 to release. The eight loaded textures go in
    // reverse order, then the device, and last the Direct3D object that made it.
    const Calls expected = {"tex8.Release()", "tex7.Release()", "tex6.Release()",
                            "tex5.Release()", "tex4.Release()", "tex3.Release()",
                            "tex2.Release()", "tex1.Release()", "dev1.Release()",
                            "d3d1.Release()"};
    EXPECT_EQ(releases, expected);
}

TEST_F(SceneInGame, TheDrawnPassDrawsTheSceneInItsPlaceForEachState) {
    // Landmarks of the pass in their order; the world's draws come between them.
    const Calls arenaEnd = {"SetRenderState(D3DRS_CULLMODE,2)"};
    // The floor changes the cull mode from 2 to 3 and puts it back. The arena's own change to 2
    // comes first, so the restoring call here has to be a second, later one.
    const Calls floor = {"SetRenderState(D3DRS_CULLMODE,3)", "SetTexture(0,tex7)",
                         "DrawPrimitive(D3DPT_TRIANGLELIST,0,2)", "SetRenderState(D3DRS_CULLMODE,2)"};
    // The pass turns alpha testing and blending on before the banner and off again after it, since
    // drawLogoOverlay makes no such calls itself. Its DrawPrimitive reads the same as the floor's,
    // and only the order tells them apart.
    const Calls logo = {"SetRenderState(D3DRS_ALPHATESTENABLE,1)",
                        "SetRenderState(D3DRS_ALPHABLENDENABLE,1)",
                        "SetVertexShader(0x00000104)",
                        "SetTexture(0,tex5)",
                        "DrawPrimitive(D3DPT_TRIANGLELIST,0,2)",
                        "SetVertexShader(0x00000112)",
                        "SetRenderState(D3DRS_ALPHATESTENABLE,0)",
                        "SetRenderState(D3DRS_ALPHABLENDENABLE,0)"};
    // The HUD is uploaded before it is drawn in the same pass, so the values shown are those of
    // the current frame.
    const Calls hudOpen = {"vb1.Lock(0,2160,0x00000000)", "vb1.Unlock()",
                           "SetRenderState(D3DRS_ALPHABLENDENABLE,1)", "SetVertexShader(0x00000104)",
                           "SetStreamSource(0,vb1,24)"};
    const Calls hudClose = {"SetVertexShader(0x00000112)", "SetRenderState(D3DRS_ALPHABLENDENABLE,0)",
                            "EndScene()", "Present(null,null,null,null)"};
    struct Row {
        const char* name;
        GameState state;
        size_t subsets;
        Calls landmarks;
        bool logoDrawn;
    };
    const Row rows[] = {
        {"Ready: the whole arena, the banner, an empty HUD", Ready, 30,
         arenaEnd + floor + logo + hudOpen + hudClose, true},
        {"Playing: eleven subsets, score, camera and lives", Playing, 11,
         arenaEnd + floor + hudOpen +
             Calls{"SetTexture(0,tex4)", "DrawPrimitive(D3DPT_TRIANGLELIST,24,8)",
                   "SetTexture(0,tex3)", "DrawPrimitive(D3DPT_TRIANGLELIST,48,2)",
                   "SetTexture(0,tex2)", "DrawPrimitive(D3DPT_TRIANGLELIST,54,10)"} +
             hudClose,
         false},
        {"Paused: eleven subsets and the paused sign", Paused, 11,
         arenaEnd + floor + hudOpen +
             Calls{"SetTexture(0,tex1)", "DrawPrimitive(D3DPT_TRIANGLELIST,84,2)"} + hudClose,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(startGame());
        gameState = row.state;

        EXPECT_EQ(frameStep(), nullptr);

        const Calls pass = fake::callsFrom("BeginScene()");
        EXPECT_EQ(count(pass, "mesh1.DrawSubset("), row.subsets);
        // Starts at the arena's first subset, so that a cull mode set earlier in the pass is not
        // mistaken for the one that ends the arena.
        const Calls fromArena = fake::callsFrom("mesh1.DrawSubset(0)");
        EXPECT_EQ(missingInOrder(fromArena, row.landmarks), "");
        // An in-order search passes over extra calls and cannot show that something is absent, so
        // the banner's texture is counted separately over the whole pass.
        EXPECT_EQ(count(pass, "SetTexture(0,tex5)"), row.logoDrawn ? 1u : 0u);
        runShutdown();
    }
}

TEST_F(SceneInGame, AFailingSceneDrawEndsThePassAfterEndSceneWithNothingPresented) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    // Every SetStreamSource fails, the floor's and the HUD's alike. Both give the same message, so
    // the text does not tell which of the two is returned.
    fake::setResultAlways("SetStreamSource", D3DERR_INVALIDCALL);
    EXPECT_STREQ(frameStep(), "Set Stream Source Failed.");
    const Calls pass = fake::callsFrom("BeginScene()");
    // vb2 with 32-byte vertices is the floor and vb1 with 24-byte vertices is the HUD. The pass
    // goes on from one to the other, and the scene that BeginScene opened is still closed.
    EXPECT_EQ(missingInOrder(pass, {"SetStreamSource(0,vb2,32)", "SetStreamSource(0,vb1,24)",
                                    "EndScene()"}),
              "")
        << "the HUD is still drawn after the floor failed";
    EXPECT_EQ(count(pass, "Present("), 0u);
    runShutdown();
}

}  // namespace
