// The ball: set-up, flight, the probe bounces off bricks, the bat, the walls, loss, the water.
#include "game/state/game_state.h"

#include "tests/world/world_fixture.h"

namespace {

// Each test sets the global ball, bat and water by hand, runs a step of the ball and compares the
// globals that step wrote. Most expectations use exact float equality, so they repeat the
// arithmetic in the order the game does it; regrouping a product on either side can break a test
// by one rounding. The tables of rows reuse the same globals, so each pass sets again whatever the
// pass before may have changed.
class BallTest : public WorldFixture {
protected:
    // The base set-up has to run first, because it puts the game's variables back to their load
    // state. The bat's place then fixes the numbers used below: a seated ball is at x 300 + 20 =
    // 320 and y 420 - 3 = 417.
    void SetUp() override {
        WorldFixture::SetUp();
        bat.place(300.0f, 420.0f);
    }
    // A failed ASSERT here returns from this helper and not from the calling test, which goes on
    // with a wall that was not built. Clearing the log keeps the build's calls out of later
    // comparisons.
    void buildWall() {
        ASSERT_EQ(brickWall.build(), nullptr);
        fake::clearLog();
    }
    // Leaves height, vHeight and the global carried as they are, so a test that depends on those
    // sets them itself.
    static void putBall(float x, float y, float vx, float vy) {
        ball.x = x;
        ball.y = y;
        ball.vx = vx;
        ball.vy = vy;
        ball.launched = 1;
    }
};

TEST_F(BallTest, SetUpSeatsTheBallOnTheBatAndLoadsItsMesh) {
    struct Row {
        std::uint32_t detail;
        const char* file;
    };
    const Row rows[] = {{0, "models/ball_low.x"}, {1, "models/ball_medium.x"}, {2, "models/ball_high.x"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        settings.meshDetail = row.detail;
        // A leftover velocity, so that the zero expected below proves that setUp clears it.
        ball.vx = 7.0f;
        fake::clearLog();
        ASSERT_EQ(ball.setUp(), nullptr);
        EXPECT_EQ(ball.x, 320.0f);
        EXPECT_EQ(ball.y, 417.0f);
        EXPECT_EQ(ball.height, -3.0f);
        EXPECT_EQ(ball.vx, 0.0f);
        EXPECT_EQ(ball.vy, 0.0f);
        EXPECT_EQ(ball.vHeight, 0.0f);
        EXPECT_EQ(ball.launched, 0);
        // The double numbers meshes in order of loading and does not reuse a number after a
        // release. The rows run in detail order, so detail 0 gives mesh1 and detail 2 gives mesh3.
        const std::string mesh = "mesh" + std::to_string(row.detail + 1);
        const std::vector<std::string> expected = {
            std::string("D3DXLoadMeshFromX(\"") + row.file + "\",0x00000220)",
            mesh + ".OptimizeInplace(0x05000000)"};
        EXPECT_CALLS(expected);
        ball.release();
    }
}

TEST_F(BallTest, AMeshThatDoesNotLoadFailsTheSetUpAndLeavesNothingToRelease) {
    struct Row {
        const char* name;
        std::uint32_t detail;
    };
    // Two ways to the same message: detail 2 picks the file made missing below, while detail 7 has
    // no file name at all.
    const Row rows[] = {{"missing file", 2}, {"detail beyond the three files", 7}};
    fake::setMissingFile("models/ball_high.x");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.meshDetail = row.detail;
        const char* message = ball.setUp();
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, "Load Ball Mesh Failed.");
        EXPECT_EQ(ball.mesh, nullptr);
        // With the log emptied first, an empty log afterwards shows that release makes no call for
        // a null mesh.
        fake::clearLog();
        ball.release();
        EXPECT_CALLS(std::vector<std::string>{});
    }
}

TEST_F(BallTest, ALaunchedBallMovesByItsVelocityTimesSpeedScale) {
    putBall(320.0f, 417.0f, 0.05f, -0.05f);
    ball.advance();
    // The exact checks hold the result to one float addition per axis; the two after them state
    // the same positions as plain decimals, within a few units of rounding.
    EXPECT_EQ(ball.x, 320.0f + 0.05f);
    EXPECT_EQ(ball.y, 417.0f - 0.05f);
    EXPECT_FLOAT_EQ(ball.x, 320.05f);
    EXPECT_FLOAT_EQ(ball.y, 416.95f);

    speedScale = 2.0f;
    // With speedScale 2 the y step doubles to -0.05 * 2 = -0.1 while x stays, so both rules show
    // in one call.
    carried = true;
    ball.advance();
    EXPECT_EQ(ball.x, 320.0f + 0.05f) << "a carried ball moves along x only with the bat";
    EXPECT_EQ(ball.y, 417.0f - 0.05f - 0.1f);

    // carried is still true here, so it is launched = 0 that holds y.
    ball.launched = 0;
    ball.advance();
    EXPECT_EQ(ball.y, 417.0f - 0.05f - 0.1f) << "a resting ball does not move by itself";
}

// Each row puts the ball near brick 77 (row 5, column 2: x 100 to 140, y 280 to 300), the
// only standing brick unless the row names a second one.
TEST_F(BallTest, ProbesInsideBricksDecideOneBounce) {
    struct Row {
        const char* name;
        float x, y, vx, vy;
        bool flipX, flipY;
        int second;  // another standing brick, or -1
        int hits;    // bricks hit, each speeding the ball up by 1.008
    };
    // The first row, at y 300.4 against a face at y 300, needs a probe reach of at least 0.4. The
    // leading corner P(+x,-y) is inside that brick too, yet vx is kept and one hit is counted: a
    // side probe that finds a brick settles the bounce, and corners do not add to it.
    const Row rows[] = {
        {"P(-y) in the bottom face: vy turns", 120.0f, 300.4f, 0.05f, -0.05f, false, true, -1, 1},
        {"P(+x) in the left face: vx turns", 99.6f, 290.0f, 0.05f, -0.05f, true, false, -1, 1},
        {"both side probes inside: both turn", 100.2f, 299.8f, 0.05f, -0.05f, true, true, -1, 1},
        {"only the leading corner P(+x,-y): both turn", 99.7f, 300.3f, 0.05f, -0.05f, true, true, -1, 1},
        {"only P(-x,-y): vy turns", 140.3f, 300.3f, 0.05f, -0.05f, false, true, -1, 1},
        {"only P(+x,+y): vx turns", 99.7f, 279.7f, 0.05f, -0.05f, true, false, -1, 1},
        {"only P(-x,+y), the trailing corner: a hit without a bounce", 140.3f, 279.7f, 0.05f,
         -0.05f, false, false, -1, 1},
        {"a trailing face: P(+y) is ignored, its corner P(+x,+y) turns vx", 120.0f, 279.6f, 0.05f,
         -0.05f, true, false, -1, 1},
        {"vx 0 leads toward -x: a brick at +x turns only vy, through P(+x,-y)", 99.6f, 290.0f,
         0.0f, -0.05f, false, true, -1, 1},
        {"vy 0 leads toward +y: a brick at -y turns only vx, through P(+x,-y)", 120.0f, 300.4f,
         0.05f, 0.0f, true, false, -1, 1},
        {"two bricks across their shared line: two hits, one bounce", 100.0f, 300.4f, 0.05f,
         -0.05f, false, true, 76, 2},
        {"nothing near: no hit, no change", 120.0f, 320.0f, 0.05f, -0.05f, false, false, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a new wall and full counters, as hits from the row before would
        // otherwise shift the count checked at the end.
        brickWall = BrickWall{};
        bricksRemaining = kBrickCount;
        score = 0;
        buildWall();
        // The other bricks are taken out by writing their state, not by hitting them, so
        // bricksRemaining still reads 90 when the ball arrives.
        for (int i = 0; i < kBrickCount; ++i) {
            if (i != 77 && i != row.second) brickWall.bricks[i].state = Sunk;
        }
        putBall(row.x, row.y, row.vx, row.vy);
        ball.collideBricks();
        float wantVx = row.vx;
        float wantVy = row.vy;
        // Multiplied once per hit, so the rounding matches the game's: two hits take 0.05 to 0.05
        // * 1.008 * 1.008, about 0.0508. The signs can wait until after the loop, since negation
        // does not round.
        for (int i = 0; i < row.hits; ++i) {
            wantVx *= 1.008f;
            wantVy *= 1.008f;
        }
        if (row.flipX) wantVx = -wantVx;
        if (row.flipY) wantVy = -wantVy;
        EXPECT_EQ(ball.vx, wantVx);
        EXPECT_EQ(ball.vy, wantVy);
        EXPECT_EQ(ball.x, row.x) << "the position is not corrected";
        EXPECT_EQ(ball.y, row.y);
        EXPECT_EQ(bricksRemaining, 90 - row.hits) << "row 5 bricks sink on their first hit";
    }
}

// Two corners that flip the same component cancel on it. The layout's touching columns never
// allow this, so two bricks are placed by hand: A (x 59.8 to 99.8) holds only P(-x,-y), B
// (x 100.2 to 140.2) only P(+x,-y); the probe P(-y) at x 100 falls between them.
TEST_F(BallTest, TwoCornersThatFlipTheSameComponentCancel) {
    buildWall();
    for (Brick& brick : brickWall.bricks) brick.state = Sunk;
    // place stands a brick up again, so it must follow the loop that sank them all. Both bricks
    // end at y 179.6 + 20 = 199.6, within reach of a ball at y 200.
    brickWall.bricks[80].place(59.8f, 179.6f, 0);
    brickWall.bricks[81].place(100.2f, 179.6f, 0);
    putBall(100.0f, 200.0f, 0.05f, -0.05f);
    ball.collideBricks();
    // P(-x,-y) turns vy, and the leading corner P(+x,-y) turns both components. So vx turns once
    // and vy twice, while the two hits still speed the ball up twice and take the count from 90 to
    // 88.
    EXPECT_EQ(ball.vx, -(0.05f * 1.008f * 1.008f)) << "flipped once, by P(+x,-y)";
    EXPECT_EQ(ball.vy, -0.05f * 1.008f * 1.008f) << "flipped by both corners: unchanged";
    EXPECT_EQ(bricksRemaining, 88);
}

TEST_F(BallTest, TheBatThrowsBackCarriesOrTurnsTheBall) {
    struct Row {
        const char* name;
        float x, y, vx, vy;
        // As the rows use it: 0 is no move, 1 a move toward +x, 2 a move toward -x.
        int moveDir;
        bool carriedBefore;
        float wantX, wantY, wantVx, wantVy;
        bool wantCarried;
    };
    // The smaller depth picks the face. At (320, 421) the ball is 1 deep from the front and 20
    // from the end, so the front throws it back to y 419.9. At (300.3, 422) it is 0.3 from the end
    // and 2 from the front, so the end decides. At (302, 422) both are 2.
    const Row rows[] = {
        {"front face half-way along: thrown back", 320.0f, 421.0f, 0.05f, 0.05f, 2, false,
         320.0f, 420.0f - 0.1f, 0.05f, -0.05f, false},
        {"near an end while the bat moves: carried", 300.3f, 422.0f, 0.05f, 0.05f, 1, false,
         300.3f, 422.0f, 0.05f, 0.05f, true},
        {"near an end while the bat stands: vx turns", 300.3f, 422.0f, 0.05f, 0.05f, 0, false,
         300.3f, 422.0f, -0.05f, 0.05f, false},
        {"a tie of front and end goes to the front", 302.0f, 422.0f, 0.05f, 0.05f, 1, false,
         302.0f, 420.0f - 0.1f, 0.05f, -0.05f, false},
        {"on the bat's edge is no overlap", 300.0f, 425.0f, 0.05f, 0.05f, 1, false, 300.0f,
         425.0f, 0.05f, 0.05f, false},
        {"coming free after a move toward -x: vx made negative", 290.0f, 425.0f, 0.05f, 0.05f, 2,
         true, 290.0f, 425.0f, -0.05f, 0.05f, false},
        {"coming free after a move toward +x keeps a positive vx", 350.0f, 425.0f, 0.05f, 0.05f,
         1, true, 350.0f, 425.0f, 0.05f, 0.05f, false},
        {"coming free with no move keeps vx", 350.0f, 425.0f, -0.05f, 0.05f, 0, true, 350.0f,
         425.0f, -0.05f, 0.05f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        putBall(row.x, row.y, row.vx, row.vy);
        batMoveDir = row.moveDir;
        // Set on each pass because collideBat both reads and writes it; the last three rows need
        // it true while the ball is already clear of the bat.
        carried = row.carriedBefore;
        ball.collideBat();
        EXPECT_EQ(ball.x, row.wantX);
        EXPECT_EQ(ball.y, row.wantY);
        EXPECT_EQ(ball.vx, row.wantVx);
        EXPECT_EQ(ball.vy, row.wantVy);
        EXPECT_EQ(carried, row.wantCarried);
    }
}

// The side walls turn a ball found beyond them whatever its direction; the far wall only one
// moving out, so that a ball left behind it by a long pass comes back into the pool.
TEST_F(BallTest, SideWallsTurnTheBallWhateverItsDirectionTheFarWallOnlyOnTheWayOut) {
    struct Row {
        const char* name;
        float x, y, vx, vy;
        float wantX, wantY, wantVx, wantVy;
    };
    // A side wall also moves x to 20.1 or 619.9, but the far wall leaves y alone. Its direction
    // test is therefore what stops a ball still behind it from being turned again on the next
    // call: at y 18.5 with vy 0.05 nothing changes.
    const Row rows[] = {
        {"left wall", 20.05f, 200.0f, -0.05f, 0.05f, 20.1f, 200.0f, 0.05f, 0.05f},
        {"right wall", 619.95f, 200.0f, 0.05f, 0.05f, 619.9f, 200.0f, -0.05f, 0.05f},
        {"beyond the left wall moving away is turned back anyway", 20.0f, 200.0f, 0.05f, 0.05f,
         20.1f, 200.0f, -0.05f, 0.05f},
        {"far wall: vy turns, y stays", 300.0f, 20.98f, 0.05f, -0.05f, 300.0f, 20.98f, 0.05f, 0.05f},
        {"behind the far wall moving back in keeps going", 300.0f, 18.5f, 0.05f, 0.05f, 300.0f,
         18.5f, 0.05f, 0.05f},
        {"behind the far wall moving out is turned", 300.0f, 18.5f, -0.05f, -0.05f, 300.0f, 18.5f,
         -0.05f, 0.05f},
        {"inside the walls nothing changes", 300.0f, 300.0f, 0.05f, -0.05f, 300.0f, 300.0f, 0.05f, -0.05f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        putBall(row.x, row.y, row.vx, row.vy);
        ball.collideWalls();
        EXPECT_EQ(ball.x, row.wantX);
        EXPECT_EQ(ball.y, row.wantY);
        EXPECT_EQ(ball.vx, row.wantVx);
        EXPECT_EQ(ball.vy, row.wantVy);
        EXPECT_EQ(lives, 5);
    }
}

TEST_F(BallTest, ALostBallCostsALifeAndTheLastOneStartsANewGame) {
    ASSERT_EQ(brickWall.build(), nullptr);
    // Away from 300, so that a ball seated at 500 + 20 can be told from one seated by a new game
    // at 320.
    bat.place(500.0f, 420.0f);
    // State, score and a sinking brick serve as markers: an ordinary loss keeps the state and the
    // score, and a new game sets all three back.
    gameState = Playing;
    score = 120;
    brickWall.bricks[0].state = Sinking;
    putBall(510.0f, 459.95f, 0.05f, 0.05f);
    ball.collideWalls();
    EXPECT_EQ(lives, 4);
    EXPECT_EQ(gameState, Playing);
    EXPECT_EQ(score, 120);
    EXPECT_EQ(ball.launched, 0);
    EXPECT_EQ(ball.x, 520.0f) << "seated on the bat where it stands";
    EXPECT_EQ(ball.y, 417.0f);
    EXPECT_EQ(ball.vx, 0.0f);
    EXPECT_EQ(ball.vy, 0.0f);
    EXPECT_EQ(ball.height, -3.0f);

    // At 0 the ball in play is the last one. Losing it does not count down to -1 but starts over
    // with 5 lives.
    lives = 0;
    putBall(510.0f, 460.0f, 0.05f, 0.05f);
    ball.collideWalls();
    EXPECT_EQ(lives, 5);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(gameState, Ready);
    EXPECT_EQ(brickWall.bricks[0].state, Standing);
    EXPECT_EQ(bat.minX, 300.0f) << "the new game put the bat back";
    EXPECT_EQ(ball.x, 320.0f);
    EXPECT_EQ(ball.y, 417.0f);
    EXPECT_EQ(ball.height, -3.0f) << "the loss sets the height after the new game";
}

TEST_F(BallTest, TheBallRidesTheWaterAndPressesItsCell) {
    water.clear();
    ball.x = 320.0f;  // cell (31, 40)
    ball.y = 417.0f;
    ball.updateWorld();
    // The ball's y becomes the world's z, and the middle coordinate is the height. The press of
    // -0.05 comes after the read, so this first height is exactly -3.
    EXPECT_EQ(ball.world.m, matrixTranslation(320.0f, -3.0f, 417.0f).m) << "flat water";
    EXPECT_EQ(cell(31, 40), -0.05f);

    // A different value in each neighbour makes a skipped or doubled sample show. With the centre
    // at -0.05 from the first call the sum is 14.95 and the height 1.495 - 3 = -1.505; the cell
    // two columns away would add 10 if it were read.
    cell(30, 40) = 1.0f;
    cell(32, 40) = 2.0f;
    cell(31, 39) = 4.0f;
    cell(31, 41) = 8.0f;
    cell(31, 42) = 100.0f;  // not a neighbour
    ball.updateWorld();
    const float sum = -0.05f + 1.0f + 2.0f + 4.0f + 8.0f;
    EXPECT_EQ(ball.world[13], 0.1f * sum - 3.0f) << "heights read before the press";
    EXPECT_EQ(cell(31, 40), -0.1f);
}

TEST_F(BallTest, ABallOutsideTheGridReadsAndPressesItsNearestCells) {
    water.clear();
    cell(0, 0) = 1.0f;
    ball.x = -50.0f;
    ball.y = -50.0f;
    ball.updateWorld();
    EXPECT_EQ(cell(0, 0), 1.0f - 0.05f);
    // Centre and four neighbours are all clamped to cell (0, 0), so the value 1 counts five times:
    // 0.5 - 3 = -2.5.
    EXPECT_EQ(ball.world[13], 0.1f * 5.0f - 3.0f) << "every sample lands on the corner cell";
}

TEST_F(BallTest, DrawLightsTheBallNearWhiteAndRestoresTheAmbient) {
    ASSERT_EQ(ball.setUp(), nullptr);
    ball.updateWorld();
    fake::clearLog();
    ball.draw();
    const std::vector<std::string> expected = {
        "SetTransform(D3DTS_WORLD,m)", "SetTexture(0,tex7)",
        "SetRenderState(D3DRS_AMBIENT,0xEEEEEEEE)", "mesh1.DrawSubset(0)",
        "SetRenderState(D3DRS_AMBIENT,0x44444444)"};
    EXPECT_CALLS(expected);
    // _42 is the height element, the one read as world[13] above. It is -3 because the water was
    // still flat when updateWorld read it.
    EXPECT_EQ(fake::deviceState().transforms.at(D3DTS_WORLD)._42, -3.0f)
        << "drawn at the height of the last updateWorld";
}

TEST_F(BallTest, ReleaseFreesTheMeshOnce) {
    ASSERT_EQ(ball.setUp(), nullptr);
    fake::clearLog();
    ball.release();
    // This call adds nothing to the log, which shows that the first one cleared the mesh pointer.
    ball.release();
    EXPECT_CALLS(std::vector<std::string>{"mesh1.Release()"});
}

}  // namespace
