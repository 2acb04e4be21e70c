// The world inside the whole game on the recording double: its failures end the run in the
// right box, and shut-down then leaves nothing alive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings.h"
#include "game/scenery/water_surface.h"
#include "game/shell/app.h"
#include "game/state/game_state.h"
#include "game/world/bat.h"
#include "platform/fake/fake.h"
#include "tests/support/test_folder.h"

namespace {

// Each test runs the whole game from start to return and judges it afterwards from what the double
// recorded: message boxes, call log and live objects. A failure is planted before the run, either
// a missing mesh file or a device call that fails every time. Buffers are recognised by their
// length in bytes, as their handles depend on the order of creation.
class WorldInGame : public ::testing::Test {
protected:
    // The settings go through writeSettings because the game reads them itself at start-up. Detail
    // 2 makes it ask for the _high mesh files that the tests declare missing.
    void SetUp() override {
        fake::reset();
        resetGameForLoad();
        Settings written;
        written.width = 1024;
        written.height = 768;
        written.refreshRate = 60;
        written.backBufferFormat = D3DFMT_X8R8G8B8;
        written.depthStencilFormat = D3DFMT_D24X8;
        written.filterMethod = 1;
        written.meshDetail = 2;
        ASSERT_EQ(writeSettings(written), nullptr);
    }
    void TearDown() override { fake::reset(); }

    // The game from WinMain to its return; the fake's messages and objects tell the rest.
    static void runTheGame() { runGame(GetModuleHandleA(nullptr)); }

    // True once the load was tried, even if it failed, since the call is logged either way. The
    // closing quote in the pattern makes the whole file name count.
    static bool loaded(const std::string& file) {
        return !fake::callsMatching({"D3DXLoadMeshFromX(\"" + file + "\""}).empty();
    }
    // The handle of the vertex buffer created with this length: buffers are numbered in the
    // order of their CreateVertexBuffer calls.
    static std::string bufferOfLength(int bytes) {
        const std::vector<std::string> creates = fake::callsMatching({"CreateVertexBuffer("});
        for (std::size_t i = 0; i < creates.size(); ++i) {
            // The comma after the number keeps 960 from matching a longer length that starts with
            // the same digits. If two buffers share a length, the first one created is returned.
            if (creates[i].starts_with("CreateVertexBuffer(" + std::to_string(bytes) + ",")) {
                return "vb" + std::to_string(i + 1);
            }
        }
        // Marks the test as failed but lets it go on, with an empty handle that names no buffer.
        ADD_FAILURE() << "no buffer of " << bytes << " bytes";
        return "";
    }

    // A member, so it is constructed before SetUp writes the settings and destroyed after
    // TearDown.
    TestFolder folder_{"zandor-world"};
};

TEST_F(WorldInGame, AMeshThatDoesNotLoadEndsStartUpInAFatalErrorBox) {
    struct Row {
        const char* missing;
        const char* message;
        bool ballLoadTried;
    };
    const Row rows[] = {
        {"models/block_high.x", "Load Block Mesh Failed.", false},
        {"models/ball_high.x", "Load Ball Mesh Failed.", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.missing);
        // Each row is a complete run of its own. The reset also forgets the missing file of the
        // row before; otherwise the second row would stop at the bricks again.
        fake::reset();
        resetGameForLoad();
        fake::setMissingFile(row.missing);
        runTheGame();
        ASSERT_EQ(fake::messageBoxes().size(), 1u);
        const fake::MessageBoxCall& box = fake::messageBoxes()[0];
        EXPECT_EQ(box.text, row.message);
        EXPECT_EQ(box.caption, "Fatal Error!");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(box.owner, appWindow);
        EXPECT_EQ(loaded("models/ball_high.x"), row.ballLoadTried)
            << "the ball loads only while no failure is held";
        EXPECT_TRUE(fake::callsMatching({"PeekMessageA"}).empty()) << "the main loop is skipped";
        EXPECT_EQ(fake::liveObjects(), std::vector<std::string>{}) << "shut-down released everything";
        EXPECT_EQ(ball.mesh, nullptr);
        EXPECT_EQ(bat.vertexBuffer, nullptr);
        EXPECT_EQ(water.vertexBuffer, nullptr);
        EXPECT_EQ(water.vertices, nullptr);
    }
}

TEST_F(WorldInGame, ShutDownReleasesTheWorldInItsOrder) {
    // The bricks load before the ball, so the wall's mesh exists as mesh1 by the time the run
    // fails.
    fake::setMissingFile("models/ball_high.x");  // the run ends after start-up
    runTheGame();
    // The lengths stand for the water (529920) and the bat (960). This local string hides the
    // global water for the rest of the test.
    const std::string water = bufferOfLength(529920) + ".Release()";
    const std::string batBox = bufferOfLength(960) + ".Release()";
    // Matches come back in the order of the log, not of the patterns, so comparing the whole list
    // checks the order of release.
    const std::vector<std::string> releases =
        fake::callsMatching({"mesh1.Release()", water, batBox});
    EXPECT_EQ(releases, (std::vector<std::string>{"mesh1.Release()", batBox, water}))
        << "the bricks' one mesh, then the bat, then the water";
}

TEST_F(WorldInGame, AFailedSceneDrawEndsTheRunInARunTimeErrorBox) {
    struct Row {
        const char* failing;
        const char* message;
    };
    const Row rows[] = {
        {"SetStreamSource", "Set Stream Source Failed."},
        {"DrawPrimitive", "Draw Primitive Failed."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        fake::reset();
        resetGameForLoad();
        // Every call of this function fails, not just the first, yet one box is expected: the run
        // ends after a single frame.
        fake::setResultAlways(row.failing, E_FAIL);
        runTheGame();
        ASSERT_EQ(fake::messageBoxes().size(), 1u);
        const fake::MessageBoxCall& box = fake::messageBoxes()[0];
        EXPECT_EQ(box.text, row.message);
        EXPECT_EQ(box.caption, "Run-Time Error");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR));
        const std::vector<std::string> ends = fake::callsMatching({"EndScene", "Present"});
        // One EndScene and no Present: a failed draw does not skip closing the scene, but the
        // frame is not shown.
        EXPECT_EQ(ends, std::vector<std::string>{"EndScene()"}) << "the scene ends, nothing is presented";
        EXPECT_EQ(fake::callsMatching({"SetStreamSource(0," + bufferOfLength(529920) + ",32)"}).size(), 1u)
            << "the draws after the bat's failing one still run, the water last";
        EXPECT_EQ(fake::liveObjects(), std::vector<std::string>{});
    }
}

}  // namespace
