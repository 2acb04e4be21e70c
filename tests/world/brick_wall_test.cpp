// The brick wall: layout, the shared mesh, hits and scoring, floating, tilting and sinking.
#include "game/state/game_state.h"

#include "tests/world/world_fixture.h"

namespace {

// These tests build the global wall, bring single bricks or the water into a chosen state, then
// call hit, update, reset or drawAll and compare state, score, depth and matrix. Water cells are
// addressed as (row, column), where x picks the row and y the column. Tilt and height come from
// sums over the water at a brick's two ends, named SL for the minX end and SR for the maxX end.
class BrickWallTest : public WorldFixture {
protected:
    // The water is cleared after the build, so every test starts from a flat field and sees only
    // the changes it makes itself.
    void buildWall() {
        ASSERT_EQ(brickWall.build(), nullptr);
        water.clear();
        fake::clearLog();
    }
    // Compares without a tolerance, so an expected matrix has to be made by the same
    // multiplications in the same order as the brick's own.
    static bool sameMatrix(const Matrix& a, const Matrix& b) { return a.m == b.m; }
};

TEST_F(BrickWallTest, AFreshWallHasSixRowsOfFifteenByKind) {
    buildWall();
    // hitsLeft counts the hits a brick absorbs before the one that sinks it: kind 0 sinks on the
    // first hit, kind 5 on the fourth.
    const std::int32_t hitsByKind[6] = {0, 0, 1, 1, 2, 3};
    const std::int32_t pointsByKind[6] = {5, 10, 20, 30, 50, 100};
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 15; ++column) {
            const Brick& brick = brickWall.bricks[15 * row + column];
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            // Kinds run against the rows: row 0 holds kind 5, worth 100 points, and row 5 holds
            // kind 0, worth 5.
            const int kind = 5 - row;
            EXPECT_EQ(brick.state, Standing);
            EXPECT_EQ(brick.kind, kind);
            // Columns are 40 wide and touch, while rows are 20 deep with a gap of 20. Brick 77, in
            // row 5 and column 2, gets x 100 to 140 and y 280 to 300.
            EXPECT_EQ(brick.minX, 20.0f + 40.0f * column);
            EXPECT_EQ(brick.maxX, 60.0f + 40.0f * column);
            EXPECT_EQ(brick.minY, 80.0f + 40.0f * row);
            EXPECT_EQ(brick.maxY, 100.0f + 40.0f * row);
            EXPECT_EQ(brick.hitsLeft, hitsByKind[kind]);
            EXPECT_EQ(brick.points, pointsByKind[kind]);
            EXPECT_EQ(brick.texture, textures.block[kind]);
            EXPECT_EQ(brick.mesh, brickWall.bricks[0].mesh);
        }
    }
    EXPECT_EQ(bricksRemaining, 90);
}

TEST_F(BrickWallTest, TheMeshFileFollowsTheDetailSettingAndIsSharedByAll) {
    struct Row {
        std::uint32_t detail;
        const char* file;
    };
    const Row rows[] = {{0, "models/block_low.x"}, {1, "models/block_medium.x"}, {2, "models/block_high.x"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // Starts each pass from a wall that holds no mesh, so the file chosen depends on the
        // detail setting alone.
        brickWall = BrickWall{};
        settings.meshDetail = row.detail;
        fake::clearLog();
        ASSERT_EQ(brickWall.build(), nullptr);
        const std::string mesh = "mesh" + std::to_string(row.detail + 1);
        std::vector<std::string> expected = {std::string("D3DXLoadMeshFromX(\"") + row.file + "\",0x00000220)"};
        // One load, but one OptimizeInplace for each of the 90 bricks, all on the same mesh.
        expected.insert(expected.end(), 90, mesh + ".OptimizeInplace(0x05000000)");
        EXPECT_CALLS(expected);
        brickWall.release();
    }
}

TEST_F(BrickWallTest, AMeshThatDoesNotLoadStopsTheBuildAndLeavesNothingToRelease) {
    struct Row {
        const char* name;
        std::uint32_t detail;
    };
    // Detail 1 picks the file made missing below; detail 3 is past the last file name, so no file
    // needs to be missing for it to fail.
    const Row rows[] = {{"missing file", 1}, {"detail beyond the three files", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        brickWall = BrickWall{};
        fake::setMissingFile("models/block_medium.x");
        settings.meshDetail = row.detail;
        fake::clearLog();
        const char* message = brickWall.build();
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, "Load Block Mesh Failed.");
        // Handles are logged in lower case, so this finds calls made on a mesh, not the attempt to
        // load one: after a failed load no brick goes on to optimise.
        EXPECT_TRUE(fake::callsMatching({"mesh"}).empty());
        for (const Brick& brick : brickWall.bricks) EXPECT_EQ(brick.mesh, nullptr);
        fake::clearLog();
        brickWall.release();
        EXPECT_CALLS(std::vector<std::string>{});
    }
}

TEST_F(BrickWallTest, ReleaseFreesTheSharedMeshExactlyOnce) {
    buildWall();
    const std::vector<std::string> before = fake::liveObjects();
    brickWall.release();
    // All 90 bricks hold this pointer, so releasing it brick by brick would free it 90 times.
    EXPECT_EQ(fake::callsMatching({"mesh"}), std::vector<std::string>{"mesh1.Release()"});
    for (const std::string& handle : fake::liveObjects()) EXPECT_NE(handle, "mesh1");
    for (const Brick& brick : brickWall.bricks) EXPECT_EQ(brick.mesh, nullptr);
    brickWall.release();
    // The log was not cleared in between, so a size of 1 means the second release added no call on
    // a mesh.
    EXPECT_EQ(fake::callsMatching({"mesh"}).size(), 1u) << "a second release frees nothing";
}

TEST_F(BrickWallTest, ContainsIsClosedAndOnlyForStandingBricks) {
    buildWall();
    struct Row {
        const char* name;
        int brick;
        float px;
        float py;
        bool inside;
    };
    // Both ends count as inside, so a point at x 60 lies in brick 0 and in brick 1. A probe on
    // such a shared line therefore hits two bricks at once.
    const Row rows[] = {
        {"centre", 0, 40.0f, 90.0f, true},
        {"on maxX", 0, 60.0f, 90.0f, true},
        {"the shared line belongs to the right neighbour too", 1, 60.0f, 90.0f, true},
        {"on minY", 0, 30.0f, 80.0f, true},
        {"on maxY", 0, 30.0f, 100.0f, true},
        {"just past maxY, in the gap between rows", 0, 30.0f, 100.01f, false},
        {"just before minX", 0, 19.99f, 90.0f, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(brickWall.bricks[row.brick].contains(row.px, row.py), row.inside) << row.name;
    }
    brickWall.bricks[0].state = Sinking;
    EXPECT_FALSE(brickWall.bricks[0].contains(40.0f, 90.0f)) << "sinking";
    brickWall.bricks[0].state = Sunk;
    EXPECT_FALSE(brickWall.bricks[0].contains(40.0f, 90.0f)) << "sunk";
}

TEST_F(BrickWallTest, AFarRowBrickSinksOnItsFourthHitAndDentsTheWater) {
    buildWall();
    settings.waveHeight = 2.0f;
    Brick& brick = brickWall.bricks[3];  // row 0, kind 5: x 140 to 180, y 80 to 100
    // A copy of the whole field, so a change to any cell outside the expected dent fails the
    // comparison as well.
    const std::vector<float> calm = waterCells();
    // hitsLeft goes 2, 1, 0 and the brick still stands at 0; the next hit finds nothing left to
    // absorb and sinks it.
    for (int hit = 1; hit <= 3; ++hit) {
        brick.hit();
        EXPECT_EQ(brick.hitsLeft, 3 - hit);
        EXPECT_EQ(brick.state, Standing);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(bricksRemaining, 90);
    }
    EXPECT_EQ(waterCells(), calm) << "absorbed hits leave the water alone";
    brick.hit();
    EXPECT_EQ(brick.state, Sinking);
    EXPECT_EQ(score, 100);
    EXPECT_EQ(bricksRemaining, 89);
    std::vector<float> dented = calm;
    // Rows 13 to 16 lie along x 140 to 180 and columns 7 and 8 along y 80 to 100. The cells at the
    // far ends, row 17 and column 9, stay flat, which leaves eight dented cells.
    for (int row = 13; row <= 16; ++row) {
        for (int column = 7; column <= 8; ++column) dented[row * kWaterColumns + column] = -30.0f;
    }
    EXPECT_EQ(waterCells(), dented);
}

TEST_F(BrickWallTest, KnockingOutTheWholeWallScoresItsFullWorth) {
    buildWall();
    for (Brick& brick : brickWall.bricks) {
        while (brick.state == Standing) brick.hit();
    }
    // Fifteen bricks of each kind: 15 * (5 + 10 + 20 + 30 + 50 + 100) = 15 * 215 = 3225.
    EXPECT_EQ(score, 3225);
    EXPECT_EQ(bricksRemaining, 0);
}

TEST_F(BrickWallTest, AStandingBrickFloatsAndTiltsTowardTheHigherWater) {
    buildWall();
    Brick& brick = brickWall.bricks[0];  // x 20 to 60, y 80 to 100: rows 1, 2 and 4, 5; columns 7, 8, 9
    struct Row {
        const char* name;
        float left;   // added to one sample of the minX end
        float right;  // added to one sample of the maxX end
        int angle;
        float height;
    };
    // The height is 0.05 * (SL + SR) and the tilt index is 5 * (SL - SR), cut toward zero. A
    // difference of -0.1 gives -0.5 and so 0; a difference of -1 gives -5, which wraps to 18000 -
    // 5 = 17995; a difference of 2 gives 10.
    const Row rows[] = {
        {"flat water: level at height 0", 0.0f, 0.0f, 0, 0.0f},
        {"SL - SR = -0.1 truncates to no tilt", 0.0f, 0.1f, 0, 0.05f * 0.1f},
        {"SL - SR = -1 tilts by index 18000 - 5", 0.0f, 1.0f, 17995, 0.05f},
        {"SL - SR = 2 raises the minX end", 2.0f, 0.0f, 10, 0.1f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        water.clear();
        // The outermost sample of each end is used, so the test also pins how far the sampled area
        // reaches.
        cell(1, 7) += row.left;
        cell(5, 9) += row.right;
        brick.update();
        const Matrix expected = matrixMultiply(matrixTranslation(40.0f, row.height, 90.0f),
                                               matrixMultiply(matrixRotationZ(row.angle), matrixIdentity()));
        EXPECT_TRUE(sameMatrix(brick.world, expected));
        // The height element is untouched by the tilt: the brick turns about its own centre, (40,
        // 90) for x 20 to 60 and y 80 to 100.
        EXPECT_EQ(brick.world[13], row.height);
        // Floating goes into the matrix alone; sinkDepth stays at 0 while the brick stands.
        EXPECT_EQ(brick.sinkDepth, 0.0f);
    }
}

TEST_F(BrickWallTest, ASinkingBrickGoesDownThenLiesUntiltedWhenSunk) {
    buildWall();
    Brick& brick = brickWall.bricks[20];  // row 1, column 5: centre (240, 130)
    brick.state = Sinking;
    // Just short of -93, so one step passes it: -92.9 - 0.4 + 0.01 = -93.29. The depth is tested
    // before the step, which is why the brick is still Sinking after this update.
    brick.sinkDepth = -92.9f;
    water.clear();
    const int leftRow = waterCell(brick.minX);
    const int leftColumn = waterCell(brick.minY);
    cell(leftRow, leftColumn) = 4.0f;  // SL = 4, SR = 0: F = 0.2, tilt 20
    brick.update();
    EXPECT_EQ(brick.state, Sinking);
    EXPECT_FLOAT_EQ(brick.sinkDepth, -92.9f - 0.4f + 0.05f * 0.2f);
    EXPECT_TRUE(sameMatrix(brick.world, matrixMultiply(matrixTranslation(240.0f, brick.sinkDepth, 130.0f),
                                                       matrixMultiply(matrixRotationZ(20), matrixIdentity()))))
        << "still tilted while sinking";
    const float depth = brick.sinkDepth;
    brick.update();
    EXPECT_EQ(brick.state, Sunk) << "turns sunk on the frame after it passed -93";
    EXPECT_EQ(brick.sinkDepth, depth) << "and goes no deeper";
    EXPECT_TRUE(sameMatrix(brick.world, matrixMultiply(matrixTranslation(240.0f, depth, 130.0f),
                                                       matrixMultiply(matrixRotationZ(20), matrixIdentity()))))
        << "the tilt is decided before the state changes";
    brick.update();
    EXPECT_EQ(brick.sinkDepth, depth);
    EXPECT_TRUE(sameMatrix(brick.world, matrixMultiply(matrixTranslation(240.0f, depth, 130.0f), matrixIdentity())))
        << "sunk: no tilt";
}

TEST_F(BrickWallTest, SinkingFollowsSpeedScale) {
    buildWall();
    Brick& brick = brickWall.bricks[44];
    brick.state = Sinking;
    speedScale = 2.5f;
    brick.update();
    // Flat water adds nothing, so one update at speedScale 2.5 goes down by 0.4 * 2.5 = 1. The
    // zero term stays in to mirror the full sum.
    EXPECT_EQ(brick.sinkDepth, 0.0f - 0.4f * 2.5f + 0.05f * 0.0f);
}

TEST_F(BrickWallTest, ANewWallStandsAgainWithItsKindsHitsAndRisesOnTheNextFrame) {
    buildWall();
    // Leaves a mix for reset to undo: kinds 0 to 3 are sinking, while kinds 4 and 5 still stand
    // with 0 and 1 hits left.
    for (Brick& brick : brickWall.bricks) {
        brick.hit();
        if (brick.state == Standing) brick.hit();
    }
    brickWall.bricks[7].state = Sunk;
    brickWall.bricks[7].sinkDepth = -95.0f;
    brickWall.reset();
    const std::int32_t hitsByKind[6] = {0, 0, 1, 1, 2, 3};
    for (int i = 0; i < kBrickCount; ++i) {
        const Brick& brick = brickWall.bricks[i];
        const int kind = 5 - i / 15;
        EXPECT_EQ(brick.state, Standing) << "brick " << i;
        EXPECT_EQ(brick.kind, kind) << "brick " << i;
        EXPECT_EQ(brick.hitsLeft, hitsByKind[kind]) << "brick " << i;
        EXPECT_EQ(brick.minX, 20.0f + 40.0f * (i % 15)) << "brick " << i;
    }
    EXPECT_EQ(brickWall.bricks[7].sinkDepth, -95.0f) << "reset leaves the depth to the next frame";
    // drawAll updates each brick before drawing it, and that update brings a standing brick's
    // depth back to 0.
    brickWall.drawAll();
    EXPECT_EQ(brickWall.bricks[7].sinkDepth, 0.0f);
    EXPECT_EQ(brickWall.bricks[7].world[13], 0.0f);
}

TEST_F(BrickWallTest, DrawAllDrawsEveryBrickWithItsMatrixAndTexture) {
    buildWall();
    // A sunk brick, to show that it is drawn like the others: the log has three calls for each of
    // the 90 bricks, 270 in all.
    brickWall.bricks[1].state = Sunk;
    brickWall.bricks[1].sinkDepth = -100.0f;
    brickWall.drawAll();
    std::vector<std::string> expected;
    for (int i = 0; i < kBrickCount; ++i) {
        const int kind = 5 - i / 15;
        expected.push_back("SetTransform(D3DTS_WORLD,m)");
        expected.push_back("SetTexture(0,tex" + std::to_string(kind + 1) + ")");
        expected.push_back("mesh1.DrawSubset(0)");
    }
    EXPECT_CALLS(expected);
    const D3DMATRIX& last = fake::deviceState().transforms.at(D3DTS_WORLD);
    // The device keeps the last transform set, so this is brick 89, and _41 and _43 are the centre
    // of its x and y ranges.
    EXPECT_EQ(last._41, 600.0f);  // brick 89: x 580 to 620, y 280 to 300
    EXPECT_EQ(last._43, 290.0f);
}

}  // namespace
