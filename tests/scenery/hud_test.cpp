// The HUD and the title banner: their geometry at two resolutions, the rebuild on every drawn
// pass, the draws by state, and every failure with its message.
#include "game/scenery/hud.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/graphics/texture_set.h"
#include "game/shell/cameras.h"
#include "game/shell/controls.h"
#include "game/shell/frame_timing.h"
#include "tests/graphics/scene_device.h"

namespace {

using Calls = std::vector<std::string>;

// Takes the left list by value, so a chain such as header + rate + footer extends its own copy and
// leaves the named lists unchanged for the next table row.
Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The sides come before the rows: x0, x1, then y0, y1, then the horizontal texture range. No v
// range is kept, because expectQuad expects v to run from 0 at y0 to 1 at y1.
struct Quad {
    float x0, x1, y0, y1, u0, u1;
};

// The six vertices of a quad in their order: two triangles of a list, v over the whole texture.
void expectQuad(const ScreenVertex* q, const Quad& want, const std::string& where) {
    struct Corner {
        float x, y, u, v;
    };
    // Corners 0 and 3 repeat the top left and corners 1 and 5 the bottom right, so the two
    // triangles share that diagonal. The check goes by position in the list: the same picture
    // built in another vertex order fails.
    const Corner corners[6] = {{want.x0, want.y0, want.u0, 0}, {want.x1, want.y1, want.u1, 1},
                               {want.x1, want.y0, want.u1, 0}, {want.x0, want.y0, want.u0, 0},
                               {want.x0, want.y1, want.u0, 1}, {want.x1, want.y1, want.u1, 1}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(where + ", vertex " + std::to_string(i));
        // Positions and u come from scaled sizes such as 12.8, so they are compared with a few
        // units of rounding allowed. z, rhw and v are plain 0 or 1 and must match exactly.
        EXPECT_FLOAT_EQ(q[i].x, corners[i].x);
        EXPECT_FLOAT_EQ(q[i].y, corners[i].y);
        EXPECT_EQ(q[i].z, 0.0f);
        EXPECT_EQ(q[i].rhw, 1.0f);
        EXPECT_FLOAT_EQ(q[i].u, corners[i].u);
        EXPECT_EQ(q[i].v, corners[i].v);
    }
}

// The vertices as the device holds them in a buffer.
std::vector<ScreenVertex> bufferVertices(const std::string& handle) {
    const std::vector<BYTE> bytes = fake::bufferContents(handle);
    // The count follows from the buffer's size: 2160 bytes at 24 per vertex give 90 vertices, and
    // the logo's 144 give 6. Callers assert the count before they index into the result.
    std::vector<ScreenVertex> vertices(bytes.size() / sizeof(ScreenVertex));
    std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(ScreenVertex));
    return vertices;
}

// Texture handles: the set is loaded first, so they are numbered in load order.
const std::string kPausedTexture = "tex1";
const std::string kLifeTexture = "tex2";
const std::string kCamerasTexture = "tex3";
const std::string kDigitsTexture = "tex4";
const std::string kLogoTexture = "tex5";

// `first` counts vertices while `triangles` counts primitives. draw(kDigitsTexture, 24, 8)
// therefore covers 8 * 3 = 24 vertices, 24 to 47, which are the four score quads.
Calls draw(const std::string& texture, int first, int triangles) {
    return {"SetTexture(0," + texture + ")", "DrawPrimitive(D3DPT_TRIANGLELIST," +
                                                 std::to_string(first) + "," +
                                                 std::to_string(triangles) + ")"};
}

class HudTest : public ::testing::Test {
protected:
    // A failed ASSERT only returns from the helper that holds it, so callers wrap these helpers in
    // ASSERT_NO_FATAL_FAILURE to stop as well. Table tests call this once per row and expect the
    // first buffer to be vb1 again each time.
    void start(const Settings& s) { ASSERT_EQ(startSceneWithTextures(s), nullptr); }
    // The quads are built before the buffer is made, because createHudBuffer also fills it. The
    // log is cleared last, so the tests compare only the calls made after this set-up, without the
    // buffer's creation or BeginScene.
    void startWithHud(const Settings& s) {
        ASSERT_NO_FATAL_FAILURE(start(s));
        buildHud();
        ASSERT_EQ(createHudBuffer(), nullptr);  // vb1
        // A draw step runs inside the frame's scene; the test opens one as the frame does.
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        fake::clearLog();
    }
    static Settings at(std::uint32_t width, std::uint32_t height) {
        Settings s = sceneSettings();
        s.width = width;
        s.height = height;
        return s;
    }
};

// The block holds 90 vertices, six per quad: rate digits from 0, score digits from 24, the camera
// from 48, five lives from 54 and the paused sign from 84. A digit cell is width / 50 by height /
// 40, so 800x600 gives 16 by 15 and 640x480 gives 12.8 by 12.
TEST_F(HudTest, QuadsAtTwoResolutionsWithTheirDigitsCameraLivesAndPausedSign) {
    struct Row {
        const char* name;
        std::uint32_t width, height;
        // The score's four cells are centred: 400 - 2 * 16 = 368 is the first left edge. The
        // camera cell is width / 20 wide against the right edge, the lives stand on the bottom
        // row, and the paused sign is width / 10 by height / 20 around the centre.
        Quad rate0, rate3, score[4], camera, life0, life4, paused;
    };
    // frame-rate digits 1 0 7 5, score 1234, camera 3.
    const Row rows[] = {
        {"800x600: cells 16 wide, rows 15 high",
         800, 600,
         {0, 16, 0, 15, 0.1f, 0.2f},
         {48, 64, 0, 15, 0.5f, 0.6f},
         {{368, 384, 0, 15, 0.1f, 0.2f},
          {384, 400, 0, 15, 0.2f, 0.3f},
          {400, 416, 0, 15, 0.3f, 0.4f},
          {416, 432, 0, 15, 0.4f, 0.5f}},
         {760, 800, 0, 15, 0.75f, 1.0f},
         {0, 16, 585, 600, 0, 1},
         {64, 80, 585, 600, 0, 1},
         {360, 440, 285, 315, 0, 1}},
        {"640x480: cells 12.8 wide, rows 12 high",
         640, 480,
         {0, 12.8f, 0, 12, 0.1f, 0.2f},
         {38.4f, 51.2f, 0, 12, 0.5f, 0.6f},
         {{294.4f, 307.2f, 0, 12, 0.1f, 0.2f},
          {307.2f, 320, 0, 12, 0.2f, 0.3f},
          {320, 332.8f, 0, 12, 0.3f, 0.4f},
          {332.8f, 345.6f, 0, 12, 0.4f, 0.5f}},
         {608, 640, 0, 12, 0.75f, 1.0f},
         {0, 12.8f, 468, 480, 0, 1},
         {51.2f, 64, 468, 480, 0, 1},
         {288, 352, 228, 252, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(start(at(row.width, row.height)));
        // These globals are read by buildHud, so they are set before it runs. A digit picks a
        // tenth of its strip and the camera a quarter: digit 5 takes u 0.5 to 0.6, and camera 3
        // takes 0.75 to 1.0.
        frameRateDigits = {1, 0, 7, 5};
        score = 1234;
        cameraIndex = 3;
        buildHud();
        ASSERT_EQ(createHudBuffer(), nullptr);

        const std::vector<ScreenVertex> v = bufferVertices("vb1");
        // Fatal on purpose: the checks below index as far as vertex 89 and would read past the
        // vector if the buffer were shorter.
        ASSERT_EQ(v.size(), static_cast<size_t>(kHudVertexCount));
        expectQuad(&v[0], row.rate0, "rate digit 0");
        // The second rate digit is 0, so its u range is 0 to 0.1, and its cell starts where the
        // first one ends: 16 to 32 at 800 wide.
        expectQuad(&v[6], {row.rate0.x1, row.rate0.x1 * 2, 0, row.rate0.y1, 0.0f, 0.1f},
                   "rate digit 1");
        expectQuad(&v[18], row.rate3, "rate digit 3");
        for (int j = 0; j < 4; ++j)
            expectQuad(&v[24 + 6 * j], row.score[j], "score digit " + std::to_string(j));
        expectQuad(&v[48], row.camera, "camera");
        expectQuad(&v[54], row.life0, "life 0");
        expectQuad(&v[78], row.life4, "life 4");
        expectQuad(&v[84], row.paused, "paused");
        // The digits are kept with the thousands first, in the same order as the cells from left
        // to right.
        EXPECT_EQ(hud.scoreDigits, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    }
}

// Reads hud.vertices straight after buildHud. No vertex buffer is made here, so this covers the
// computed quads alone, without the upload.
TEST_F(HudTest, ScoreDigitsAndCameraCells) {
    struct Row {
        const char* name;
        std::int32_t score;
        std::int32_t camera;
        std::array<std::int32_t, 4> digits;
        float cameraU0;
    };
    // The thousands are not reduced to a single digit: 10375 / 1000 = 10, which gives u 1.0 to
    // 1.1, past the end of the strip. The remaining digits still come out as 3, 7 and 5.
    const Row rows[] = {
        {"score 0 shows four zero cells", 0, 0, {0, 0, 0, 0}, 0.0f},
        {"score 90 0 9 0", 90, 1, {0, 0, 9, 0}, 0.25f},
        {"five digits run off the strip: thousands 10", 10375, 2, {10, 3, 7, 5}, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(start(at(800, 600)));
        score = row.score;
        cameraIndex = row.camera;
        buildHud();
        EXPECT_EQ(hud.scoreDigits, row.digits);
        for (int j = 0; j < 4; ++j) {
            const float u0 = 0.1f * static_cast<float>(row.digits[j]);
            const float x0 = 368.0f + 16.0f * static_cast<float>(j);
            expectQuad(&hud.vertices[24 + 6 * j], {x0, x0 + 16, 0, 15, u0, u0 + 0.1f},
                       "score digit " + std::to_string(j));
        }
        expectQuad(&hud.vertices[48], {760, 800, 0, 15, row.cameraU0, row.cameraU0 + 0.25f},
                   "camera");
    }
}

// The buffer was first filled by startWithHud. The values change afterwards, so the new digits can
// reach the device only through the second buildHud and the uploadHud after it.
TEST_F(HudTest, EveryDrawnPassRebuildsAndUploadsTheWholeBlock) {
    ASSERT_NO_FATAL_FAILURE(startWithHud(at(800, 600)));
    score = 56;
    cameraIndex = 1;
    frameRateDigits = {0, 0, 6, 0};
    buildHud();
    uploadHud();
    // One lock covers all 90 vertices, 90 * 24 = 2160 bytes from offset 0, however few of the
    // digits have changed.
    EXPECT_EQ(fake::calls(), (Calls{"vb1.Lock(0,2160,0x00000000)", "vb1.Unlock()"}));
    const std::vector<ScreenVertex> v = bufferVertices("vb1");
    ASSERT_EQ(v.size(), static_cast<size_t>(kHudVertexCount));
    // Score 56 becomes 0 0 5 6. The tens are the third score quad, at vertex 24 + 2 * 6 = 36 and x
    // 368 + 2 * 16 = 400, and digit 5 starts at u 0.5.
    expectQuad(&v[36], {400, 416, 0, 15, 0.5f, 0.6f}, "score tens");
    expectQuad(&v[48], {760, 800, 0, 15, 0.25f, 0.5f}, "camera");
    expectQuad(&v[12], {32, 48, 0, 15, 0.6f, 0.7f}, "rate tens");
}

TEST_F(HudTest, DrawsOnlyTheQuadsOfTheState) {
    // The header and footer are expected in every state, even when no quad is drawn between them.
    // The header selects the 24-byte screen vertices, and the footer selects 0x112, the format
    // with which the water's buffer is created.
    const Calls header = {"SetVertexShader(0x00000104)", "SetTransform(D3DTS_WORLD,m)",
                          "SetStreamSource(0,vb1,24)"};
    const Calls footer = {"SetVertexShader(0x00000112)"};
    const Calls rate = draw(kDigitsTexture, 0, 8);
    const Calls scoreAndCamera = draw(kDigitsTexture, 24, 8) + draw(kCamerasTexture, 48, 2);
    struct Row {
        const char* name;
        GameState state;
        bool showRate;
        std::int32_t lives;
        Calls calls;
    };
    // The order is fixed: the rate, then score, camera and lives while playing, or the sign while
    // paused. Each life is two triangles, so three lives draw 6, and no lives means no call at all
    // rather than a draw of zero triangles.
    const Row rows[] = {
        {"Ready: nothing but the rate when shown", Ready, false, 5, header + footer},
        {"Ready with the rate", Ready, true, 5, header + rate + footer},
        {"Playing, five lives: ten life triangles", Playing, false, 5,
         header + scoreAndCamera + draw(kLifeTexture, 54, 10) + footer},
        {"Playing, three lives, rate shown", Playing, true, 3,
         header + rate + scoreAndCamera + draw(kLifeTexture, 54, 6) + footer},
        {"Playing, no life left: no life draw", Playing, false, 0,
         header + scoreAndCamera + footer},
        {"Paused: the sign only", Paused, false, 5, header + draw(kPausedTexture, 84, 2) + footer},
        {"Paused with the rate", Paused, true, 2,
         header + rate + draw(kPausedTexture, 84, 2) + footer},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(startWithHud(at(800, 600)));
        // The state changes after the quads were built and uploaded, with no rebuild before the
        // draw. This works because the buffer holds the quads of every state, and drawHud picks
        // its ranges from these globals when it is called.
        gameState = row.state;
        showFrameRate = row.showRate;
        lives = row.lives;
        EXPECT_EQ(drawHud(), nullptr);
        EXPECT_EQ(fake::calls(), row.calls);
    }
}

TEST_F(HudTest, HudDrawStopsAtTheFirstFailingCall) {
    struct Row {
        const char* name;
        const char* failing;
        // Counts calls of the failing function. While playing with the rate hidden, the first
        // DrawPrimitive is the score and the second is the camera.
        int occurrence;
        const char* message;
        const char* lastCall;
    };
    const Row rows[] = {
        {"stream source", "SetStreamSource", 1, "Set Stream Source Failed.",
         "SetStreamSource(0,vb1,24)"},
        {"the camera cell: the lives are skipped", "DrawPrimitive", 2, "Draw Primitive Failed.",
         "DrawPrimitive(D3DPT_TRIANGLELIST,48,2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(startWithHud(at(800, 600)));
        gameState = Playing;
        fake::setResult(row.failing, row.occurrence, D3DERR_INVALIDCALL);
        EXPECT_STREQ(drawHud(), row.message);
        ASSERT_FALSE(fake::calls().empty());
        // Nothing may follow the failing call, so neither the later draws nor the closing
        // SetVertexShader appear in the log.
        EXPECT_EQ(fake::calls().back(), row.lastCall);
    }
}

// The side margin is height / 10, so at 800x600 the quad runs from 60 to 800 - 60 = 740. The top
// is width / 20 and the bottom three times that, 40 and 120. At 640x480 the same rule gives 48 to
// 592 and 32 to 96.
TEST_F(HudTest, LogoQuadTakesItsSidesFromTheHeightAndItsRowsFromTheWidth) {
    struct Row {
        std::uint32_t width, height;
        Quad logo;
    };
    const Row rows[] = {
        {800, 600, {60, 740, 40, 120, 0, 1}},
        {640, 480, {48, 592, 32, 96, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        ASSERT_NO_FATAL_FAILURE(start(at(row.width, row.height)));
        // Builds the quad and makes its buffer in one call. No HUD buffer exists in this test, so
        // the logo's gets the handle vb1.
        ASSERT_EQ(buildLogoOverlay(), nullptr);
        const std::vector<ScreenVertex> v = bufferVertices("vb1");
        ASSERT_EQ(v.size(), static_cast<size_t>(kQuadVertexCount));
        expectQuad(v.data(), row.logo, "logo");
    }
}

TEST_F(HudTest, LogoDrawsOneQuadAndPutsTheSceneFormatBack) {
    ASSERT_NO_FATAL_FAILURE(start(at(800, 600)));
    ASSERT_EQ(buildLogoOverlay(), nullptr);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    fake::clearLog();
    EXPECT_EQ(drawLogoOverlay(), nullptr);
    const Calls logoCalls = Calls{"SetVertexShader(0x00000104)", "SetTransform(D3DTS_WORLD,m)",
                                  "SetStreamSource(0,vb1,24)"} +
                            draw(kLogoTexture, 0, 2) + Calls{"SetVertexShader(0x00000112)"};
    EXPECT_EQ(fake::calls(), logoCalls);

    struct Row {
        const char* failing;
        const char* message;
    };
    for (const Row& row : {Row{"SetStreamSource", "Set Stream Source Failed."},
                           Row{"DrawPrimitive", "Draw Primitive Failed."}}) {
        SCOPED_TRACE(row.failing);
        // The failure holds until it is lifted at the end of the pass through the loop. Without
        // that reset, SetStreamSource would still fail in the second row and DrawPrimitive would
        // not be reached.
        fake::setResultAlways(row.failing, D3DERR_INVALIDCALL);
        EXPECT_STREQ(drawLogoOverlay(), row.message);
        fake::setResultAlways(row.failing, D3D_OK);
    }
}

TEST_F(HudTest, OverlayBuffersFollowVertexProcessing) {
    struct Row {
        const char* name;
        bool hardwareVertexProcessing;
        Calls creates;
    };
    // The sizes are 90 and 6 vertices of 24 bytes. Software processing adds 0x10 to the usage
    // flags and changes the last argument, the memory pool, from 1 to 2.
    const Row rows[] = {
        {"hardware: write-only, managed", true,
         {"CreateVertexBuffer(2160,0x00000008,0x00000104,1)", "CreateVertexBuffer(144,0x00000008,0x00000104,1)"}},
        {"software: write-only software processing, system memory", false,
         {"CreateVertexBuffer(2160,0x00000018,0x00000104,2)", "CreateVertexBuffer(144,0x00000018,0x00000104,2)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = at(800, 600);
        s.hardwareVertexProcessing = row.hardwareVertexProcessing;
        ASSERT_NO_FATAL_FAILURE(start(s));
        buildHud();
        ASSERT_EQ(createHudBuffer(), nullptr);
        ASSERT_EQ(buildLogoOverlay(), nullptr);
        EXPECT_EQ(fake::callsMatching({"CreateVertexBuffer"}), row.creates);

        fake::clearLog();
        releaseOverlayBuffers();
        // The release runs in the reverse order of creation: the logo's vb2 goes before the HUD's
        // vb1.
        EXPECT_EQ(fake::calls(), (Calls{"vb2.Release()", "vb1.Release()"}));
    }
}

TEST_F(HudTest, AnOverlayBufferThatCannotBeMadeGivesItsMessageAndIsNeverUsed) {
    struct Row {
        const char* name;
        std::function<const char*()> build;
        const char* failing;
        const char* message;
    };
    // Joins the HUD's two steps into one callable that returns a message, the same shape as
    // buildLogoOverlay, so that one table can run both.
    const auto hudBuffer = [] {
        buildHud();
        return createHudBuffer();
    };
    const Row rows[] = {
        {"HUD, create", hudBuffer, "CreateVertexBuffer", "Create HUD Vertex Buffer Failed."},
        {"HUD, lock", hudBuffer, "Lock", "Lock HUD Vertex Buffer Failed."},
        {"logo, create", buildLogoOverlay, "CreateVertexBuffer",
         "Create Logo Vertex Buffer Failed."},
        {"logo, lock", buildLogoOverlay, "Lock", "Lock Logo Vertex Buffer Failed."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(start(at(800, 600)));
        fake::setResult(row.failing, 1, D3DERR_OUTOFVIDEOMEMORY);

        EXPECT_STREQ(row.build(), row.message);
        // When the lock fails, the buffer has already been created. It must then be released and
        // its pointer left null, which is why the live objects are searched for vb1 as well.
        EXPECT_EQ(hud.vertexBuffer, nullptr);
        EXPECT_EQ(logoOverlay.vertexBuffer, nullptr);
        EXPECT_TRUE(fake::callsMatching({"vb1.Unlock"}).empty()) << "nothing was written";
        for (const std::string& live : fake::liveObjects()) EXPECT_NE(live, "vb1");

        // After a failed build the overlay functions must do nothing and report no error. Playing
        // is the state in which drawHud would otherwise draw the most, so an empty log shows that
        // even its header is skipped.
        fake::clearLog();
        gameState = Playing;
        buildHud();
        uploadHud();
        EXPECT_EQ(drawHud(), nullptr);
        EXPECT_EQ(drawLogoOverlay(), nullptr);
        releaseOverlayBuffers();
        EXPECT_TRUE(fake::calls().empty()) << "the failed buffer is neither filled, drawn nor released";
    }
}

}  // namespace
