// The bat: its box and buffer, moves within the limits with the ball and the wake, its draw.
#include "game/world/bat.h"

#include <cstring>

#include "tests/world/world_fixture.h"

namespace {

// Drives the global bat through its life on a recording device: building its vertices, setting up
// the buffer, placing, moving, drawing and releasing. Results are read back from the shared
// globals the bat works on, among them the ball, the water field, batMoveDir and carried, and from
// the fake's call log. Logs are compared whole, so a test clears the log right before the calls it
// checks. buildBatVertices has to run before a setUp that is to fill the buffer. Tests with
// several rows keep one fixture, so handle numbers run on from row to row.
class BatTest : public WorldFixture {};

TEST_F(BatTest, SetUpPlacesTheBatAndFillsItsBufferByTheVertexProcessingSetting) {
    struct Row {
        bool hardware;
        const char* buffer;
        std::vector<std::string> calls;
    };
    // The size is 30 vertices of 8 floats, 30 * 32 = 960 bytes. The setting changes the second and
    // the last argument of the create call, while the lock covers the full buffer in both cases.
    const Row rows[] = {
        {true, "vb1",
         {"CreateVertexBuffer(960,0x00000008,0x00000112,1)", "vb1.Lock(0,960,0x00000000)",
          "vb1.Unlock()"}},
        {false, "vb2",
         {"CreateVertexBuffer(960,0x00000018,0x00000112,2)",
          "vb2.Lock(0,960,0x00000000)", "vb2.Unlock()"}},
    };
    // Built once for both rows: bat.release() gives back the device buffer but keeps these
    // vertices, so the second setUp can copy them again.
    buildBatVertices();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buffer);
        settings.hardwareVertexProcessing = row.hardware;
        fake::clearLog();
        bat.setUp(300.0f, 420.0f);
        EXPECT_CALLS(row.calls);
        EXPECT_EQ(bat.minX, 300.0f);
        EXPECT_EQ(bat.maxX, 340.0f);
        EXPECT_EQ(bat.minY, 420.0f);
        EXPECT_EQ(bat.maxY, 430.0f);
        // The box is modelled from 0 to 10 in y and placed at -5, so it reaches from -5 to 5 in
        // the world. minX and minY become the x and z of the translation.
        EXPECT_EQ(bat.world.m, matrixTranslation(300.0f, -5.0f, 420.0f).m);

        const std::vector<BYTE> bytes = fake::bufferContents(row.buffer);
        ASSERT_EQ(bytes.size(), 960u);
        SceneVertex box[30];
        std::memcpy(box, bytes.data(), sizeof box);
        // A few corners of the table: the far face's first, the right face's, the top's last.
        const SceneVertex samples[][2] = {
            {box[0], {0, 0, 0, 0, 0, -1, 1, 1}},
            {box[7], {40, 0, 10, 1, 0, 0, 0, 1}},
            {box[16], {40, 0, 10, 0, 0, 1, 1, 1}},
            {box[22], {0, 10, 0, -1, 0, 0, 0, 0}},
            {box[29], {0, 10, 10, 0, 1, 0, 0, 1}},
        };
        for (const auto& sample : samples) {
            // The comparison is by bytes, so a coordinate of -0.0f would fail here although it
            // equals 0.0f.
            EXPECT_EQ(std::memcmp(&sample[0], &sample[1], sizeof(SceneVertex)), 0);
        }
        bat.release();
    }
}

// Every face is wound counter-clockwise seen from outside: its normal points along the
// cross product of its edges.
TEST_F(BatTest, EveryTriangleOfTheBoxFacesOutward) {
    buildBatVertices();
    bat.setUp(300.0f, 420.0f);
    const std::vector<BYTE> bytes = fake::bufferContents("vb1");
    ASSERT_EQ(bytes.size(), 960u);
    SceneVertex box[30];
    std::memcpy(box, bytes.data(), sizeof box);
    // Three vertices in a row make one triangle, so triangle 4 is box[12] to box[14]. No index
    // buffer is involved.
    for (int t = 0; t < 10; ++t) {
        const SceneVertex& a = box[3 * t];
        const SceneVertex& b = box[3 * t + 1];
        const SceneVertex& c = box[3 * t + 2];
        const float e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const float e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        // Left-handed axes: counter-clockwise seen from outside means e2 x e1 points outward.
        const float n[3] = {e2[1] * e1[2] - e2[2] * e1[1], e2[2] * e1[0] - e2[0] * e1[2],
                            e2[0] * e1[1] - e2[1] * e1[0]};
        // Testing the first corner's normal is enough to tell the side. The strict comparison also
        // rejects a triangle with no area, whose cross product is zero.
        EXPECT_GT(n[0] * a.nx + n[1] * a.ny + n[2] * a.nz, 0.0f) << "triangle " << t;
    }
}

TEST_F(BatTest, AFailedBufferLeavesABatThatIsNeverLockedOrDrawn) {
    struct Row {
        const char* failing;
        std::vector<std::string> calls;
    };
    // A failed create uses up no handle, so the buffer of the second row is still vb1. Its Release
    // belongs to setUp, which has already cleared vertexBuffer when it returns; the later
    // bat.release() adds no call.
    const Row rows[] = {
        {"CreateVertexBuffer", {"CreateVertexBuffer(960,0x00000018,0x00000112,2)"}},
        {"Lock", {"CreateVertexBuffer(960,0x00000018,0x00000112,2)",
                  "vb1.Lock(0,960,0x00000000)", "vb1.Release()"}},
    };
    buildBatVertices();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        fake::setResult(row.failing, 1, E_FAIL);
        fake::clearLog();
        bat.setUp(300.0f, 420.0f);
        EXPECT_EQ(bat.vertexBuffer, nullptr);
        // nullptr is also what a successful draw returns, so a bat without a buffer counts as
        // nothing to draw and not as an error.
        EXPECT_EQ(bat.draw(), nullptr);
        bat.release();
        EXPECT_CALLS(row.calls);
    }
}

TEST_F(BatTest, MovesStayWithinTheLimitsCarryTheBallAndRaiseTheWake) {
    struct Row {
        const char* name;
        bool plus;  // movePlusX, else moveMinusX
        float startMinX;
        float d;
        bool launched;
        bool isCarried;
        float wantMinX;
        float wantBallX;  // from a ball at startMinX + 20
        int wakeRow;      // the two wake cells are (wakeRow, 41) and (wakeRow, 42)
    };
    // movePlusX takes a negative d and moves by -d: 578 + 5 = 583 is cut to 580. With a carried
    // ball the bat is not cut back but stays put while the ball takes the full step, 598 + 5 =
    // 603. Toward -x that happens before the limit of 20 is reached: 23 - 2 = 21 stays at 23, but
    // 24 - 2 moves to 22.
    const Row rows[] = {
        {"+x by 5 from 578 is cut back to 580", true, 578.0f, -5.0f, false, false, 580.0f, 600.0f, 61},
        {"+x from exactly 580 does not move", true, 580.0f, -5.0f, false, false, 580.0f, 600.0f, 61},
        {"+x carrying from 578 stays but moves the ball", true, 578.0f, -5.0f, true, true, 578.0f, 603.0f, 60},
        {"+x leaves a launched ball alone", true, 300.0f, -2.0f, true, false, 302.0f, 320.0f, 33},
        {"+x ending at 300 raises row 33", true, 298.0f, -2.0f, false, false, 300.0f, 320.0f, 33},
        {"-x by 0 stays and raises the wake at minX", false, 300.0f, 0.0f, false, false, 300.0f, 320.0f, 29},
        {"-x by 5 from 22 is cut back to 20", false, 22.0f, 5.0f, false, false, 20.0f, 40.0f, 1},
        {"-x carrying from 23 stays but moves the ball", false, 23.0f, 2.0f, true, true, 23.0f, 41.0f, 1},
        {"-x carrying from 24 moves both", false, 24.0f, 2.0f, true, true, 22.0f, 42.0f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The whole field is compared below, so the wake of the previous row must be gone.
        water.clear();
        bat.place(row.startMinX, 420.0f);
        ball.x = row.startMinX + 20.0f;
        ball.y = 417.0f;
        ball.launched = row.launched ? 1 : 0;
        carried = row.isCarried;
        batMoveDir = 0;
        if (row.plus) {
            bat.movePlusX(row.d);
        } else {
            bat.moveMinusX(row.d);
        }
        EXPECT_EQ(bat.minX, row.wantMinX);
        EXPECT_EQ(bat.maxX, row.wantMinX + 40.0f);
        EXPECT_EQ(ball.x, row.wantBallX);
        EXPECT_EQ(ball.y, 417.0f);
        // The direction is recorded even when the bat cannot move, as in the row that starts at
        // exactly 580.
        EXPECT_EQ(batMoveDir, row.plus ? 1 : 2);
        EXPECT_EQ(bat.world.m, matrixTranslation(row.wantMinX, -5.0f, 420.0f).m);
        std::vector<float> expected(kWaterCells, 0.0f);
        // The wake rises at the leading edge after the move: maxX for +x, minX for -x. A
        // coordinate maps to its tens less one, so a bat ending at 302 has maxX 342 and row 33,
        // and y 420 and 430 give columns 41 and 42.
        expected[row.wakeRow * kWaterColumns + 41] = 0.1f;
        expected[row.wakeRow * kWaterColumns + 42] = 0.1f;
        EXPECT_EQ(waterCells(), expected);
    }
}

// Mouse counts are a distance: the same motion moves the bat, the resting ball on it and a
// carried ball as far whatever the frame rate (speedScale is 85 / drawn frames per second).
TEST_F(BatTest, TheMouseMovesTheBatAsFarAtEveryFrameRate) {
    struct Row {
        const char* name;
        float speedScale;
    };
    const Row rows[] = {
        {"850 frames/s", 0.1f},
        {"85 frames/s", 1.0f},
        {"25 frames/s", 3.4f},
    };
    // About 21.43 units. speedScale must not enter this product, or the bat would travel further
    // at low frame rates.
    const float step = 30.0f * 0.71428573f;  // what 30 counts are worth, in single precision
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        speedScale = row.speedScale;
        gameState = Playing;
        DIMOUSESTATE motion{};

        bat.place(300.0f, 420.0f);
        bat.seatBall();
        ball.launched = 0;
        carried = false;
        // Negative counts move toward +x, the same sign rule as the d of movePlusX.
        motion.lX = -30;
        applyMouseControls(motion);
        EXPECT_EQ(bat.minX, 300.0f + step) << "toward +x";
        EXPECT_EQ(ball.x, 320.0f + step) << "the resting ball rides along";
        motion.lX = 30;
        applyMouseControls(motion);
        // Written as + step - step because single precision rounds after each operation; a plain
        // 300 need not compare equal.
        EXPECT_EQ(bat.minX, 300.0f + step - step) << "and back toward -x";

        ball.launched = 1;
        carried = true;
        ball.x = 200.0f;
        // motion still holds lX = 30, so the push is toward -x.
        applyMouseControls(motion);
        EXPECT_EQ(ball.x, 200.0f - step) << "a carried ball is pushed as far";
    }
}

TEST_F(BatTest, SeatBallPutsTheBallJustInFrontOfTheBatCentre) {
    bat.place(123.0f, 420.0f);
    ball.height = 5.0f;
    bat.seatBall();
    // Half the bat's width of 40 gives 123 + 20 = 143, and the ball rests 3 in front of minY, 420
    // - 3 = 417.
    EXPECT_EQ(ball.x, 143.0f);
    EXPECT_EQ(ball.y, 417.0f);
    EXPECT_EQ(ball.height, 5.0f) << "nothing else changes";
}

TEST_F(BatTest, DrawBindsTheBoxAndDrawsTenTriangles) {
    buildBatVertices();
    bat.setUp(300.0f, 420.0f);
    ASSERT_EQ(device->BeginScene(), D3D_OK);  // the draw runs inside the frame's scene
    fake::clearLog();
    EXPECT_EQ(bat.draw(), nullptr);
    // The list is exact: draw sets no vertex format, so the caller has to have set one that fits
    // the 32-byte vertices.
    const std::vector<std::string> expected = {
        "SetTransform(D3DTS_WORLD,m)", "SetTexture(0,tex8)", "SetStreamSource(0,vb1,32)",
        "DrawPrimitive(D3DPT_TRIANGLELIST,0,10)"};
    EXPECT_CALLS(expected);
    EXPECT_EQ(fake::deviceState().transforms.at(D3DTS_WORLD)._41, 300.0f);
}

TEST_F(BatTest, AFailedDrawReturnsItsMessage) {
    struct Row {
        const char* failing;
        const char* message;
        std::size_t calls;
    };
    // The count includes the failing call, which shows that draw stops there. A forced failure is
    // spent after one call, so SetStreamSource works again in the second row.
    const Row rows[] = {{"SetStreamSource", "Set Stream Source Failed.", 3},
                        {"DrawPrimitive", "Draw Primitive Failed.", 4}};
    buildBatVertices();
    bat.setUp(300.0f, 420.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        fake::setResult(row.failing, 1, E_FAIL);
        fake::clearLog();
        const char* message = bat.draw();
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, row.message);
        EXPECT_EQ(fake::calls().size(), row.calls) << joinLines(fake::calls());
    }
}

TEST_F(BatTest, ReleaseFreesTheBufferOnce) {
    buildBatVertices();
    bat.setUp(300.0f, 420.0f);
    fake::clearLog();
    bat.release();
    bat.release();
    freeBatVertices();
    // The second release finds a null pointer and does nothing, and freeing the vertices makes no
    // device call.
    EXPECT_CALLS(std::vector<std::string>{"vb1.Release()"});
    EXPECT_EQ(bat.vertexBuffer, nullptr);
}

}  // namespace
