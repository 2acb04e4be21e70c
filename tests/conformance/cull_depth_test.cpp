// Culling by on-screen winding, the z test with its functions, and W-buffering, which tells
// apart depths that a 16-bit z-buffer cannot.
#include "tests/conformance/conformance.h"

#include <algorithm>

namespace conformance {
namespace {

// Draws overlapping or reversed shapes through the fixture's device and checks chosen back buffer
// pixels for the colour that culling or the depth test should leave. A table-driven test renders
// one frame per row: frame() clears, runs the drawing lambda and reads shot_, and expectProbes
// then compares it. Rows share one device and render states outlive a frame, so the lambdas set
// again whatever varies from row to row. The W-buffer tests also depend on a 16-bit depth format,
// chosen before the device is created, and on the projection's near and far planes.
class CullDepth : public DeviceTest {
protected:
    // The same rectangle wound the other way round: counter-clockwise on screen.
    static std::vector<ColourVertex> reversed(std::vector<ColourVertex> quad) {
        // Swapping two corners of a triangle flips its winding but covers the same pixels. The
        // indices assume the six vertices of a two-triangle quad, and the copy taken by value
        // leaves the caller's quad alone.
        std::swap(quad[1], quad[2]);
        std::swap(quad[4], quad[5]);
        return quad;
    }
};

struct CullRow {
    const char* name;
    DWORD mode;
    // Written as 0xRRGGBB without alpha, since the comparison looks at red, green and blue alone.
    // 0x000000 is the clear colour and means the quad was culled.
    D3DCOLOR left, right;  // clockwise quad on the left, counter-clockwise on the right
};
const CullRow kCullRows[] = {
    {"CULL_NONE draws both", D3DCULL_NONE, 0xFF0000, 0x00FF00},
    {"CULL_CW removes the clockwise quad", D3DCULL_CW, 0x000000, 0x00FF00},
    {"CULL_CCW removes the counter-clockwise quad", D3DCULL_CCW, 0xFF0000, 0x000000},
};

TEST_F(CullDepth, CullModesJudgeWindingOnScreen) {
    SKIP_WITHOUT_DEVICE();
    for (const CullRow& row : kCullRows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, row.mode), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, colourQuad(40, 40, 300, 440, 0.5f, 0xFFFF0000), kColourFvf);
            drawUp(D3DPT_TRIANGLELIST, reversed(colourQuad(340, 40, 600, 440, 0.5f, 0xFF00FF00)), kColourFvf);
        });
        // The probes are the quads' centres, (40+300)/2 = 170 and (340+600)/2 = 470, far from any
        // edge, so the colours can be required to match exactly.
        expectProbes(shot_, {{170, 240, row.left}, {470, 240, row.right}}, 0, row.name);
    }
}

struct DepthRow {
    const char* name;
    // With zWrite FALSE the red quad at 0.2 leaves the cleared depth in place, so green at 0.8
    // passes LESS; had red written its depth, 0.8 < 0.2 would fail and the middle would stay red.
    // The z-off row uses the same depths and function, so green can win there only because no test
    // is made.
    DWORD zEnable, zFunc, zWrite;
    float firstZ, secondZ;  // red first, then green, overlapping in the middle
    D3DCOLOR middle;
};
const DepthRow kDepthRows[] = {
    {"LESSEQUAL keeps the nearer, drawn first", D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, 0.2f, 0.8f, 0xFF0000},
    {"LESSEQUAL lets the nearer over, drawn second", D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, 0.8f, 0.2f, 0x00FF00},
    {"LESS refuses an equal depth", D3DZB_TRUE, D3DCMP_LESS, TRUE, 0.5f, 0.5f, 0xFF0000},
    {"LESSEQUAL accepts an equal depth", D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, 0.5f, 0.5f, 0x00FF00},
    {"NOTEQUAL refuses an equal depth", D3DZB_TRUE, D3DCMP_NOTEQUAL, TRUE, 0.5f, 0.5f, 0xFF0000},
    {"NOTEQUAL accepts any other", D3DZB_TRUE, D3DCMP_NOTEQUAL, TRUE, 0.2f, 0.8f, 0x00FF00},
    {"z off: the last drawn wins", D3DZB_FALSE, D3DCMP_LESS, TRUE, 0.2f, 0.8f, 0x00FF00},
    {"no z writes: the first leaves no depth", D3DZB_TRUE, D3DCMP_LESS, FALSE, 0.2f, 0.8f, 0x00FF00},
};

TEST_F(CullDepth, ZTestOrdersOverlappingQuads) {
    SKIP_WITHOUT_DEVICE();
    for (const DepthRow& row : kDepthRows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] {
            // All three states are set for every row because the previous row's values are still
            // in force, such as the disabled test just before the last row.
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, row.zEnable), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZFUNC, row.zFunc), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZWRITEENABLE, row.zWrite), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, colourQuad(100, 100, 400, 400, row.firstZ, 0xFFFF0000), kColourFvf);
            drawUp(D3DPT_TRIANGLELIST, colourQuad(250, 250, 550, 450, row.secondZ, 0xFF00FF00), kColourFvf);
        });
        // The quads overlap from 250 to 400 in both directions, so (300, 300) shows which one won.
        // The other two probes lie in one quad each and show that both were drawn at all, so a
        // missing quad cannot pass for a depth result.
        expectProbes(shot_, {{300, 300, row.middle}, {150, 150, 0xFF0000}, {500, 420, 0x00FF00}}, 0,
                     row.name);
    }
}

// The game's projection (near 30, far 50000) on a 16-bit depth buffer.
class WBuffer : public DeviceTest {
protected:
    // Must happen in the constructor, because SetUp creates the device from parameters_. With a
    // deeper format the two depths of the z-buffer row might no longer fall together.
    WBuffer() { parameters_.AutoDepthStencilFormat = D3DFMT_D16; }

    // A camera-space square facing the camera at depth z, covering the middle of the screen.
    static std::vector<SceneVertex> square(float z) {
        // The half size grows with z, so the perspective divide gives the same screen size at
        // every depth: with the 60 degree projection about 104 pixels each way from the centre,
        // roughly x 216 to 424 and y 136 to 344. The corners run clockwise as the camera sees
        // them, which keeps the square under default culling.
        float h = z * 0.25f;
        return {{-h, h, z, 0, 0, -1, 0, 0}, {h, h, z, 0, 0, -1, 0, 0},  {h, -h, z, 0, 0, -1, 0, 0},
                {-h, h, z, 0, 0, -1, 0, 0}, {h, -h, z, 0, 0, -1, 0, 0}, {-h, -h, z, 0, 0, -1, 0, 0}};
    }
    // SceneVertex carries no colour, so the colour travels in the texture factor. It shows only if
    // the caller has already made stage 0 select D3DTA_TFACTOR.
    void draw(float z, D3DCOLOR colour) {
        ASSERT_EQ(device_->SetRenderState(D3DRS_TEXTUREFACTOR, colour), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, square(z), kSceneFvf);
    }
};

struct WRow {
    const char* name;
    DWORD zEnable;
    D3DCOLOR middle;
};
// Depths 40000 and 40010 round to the same 16-bit z/w but not to the same 16-bit linear w.
const WRow kWRows[] = {
    {"z-buffer: both round to one depth, the farther drawn last wins", D3DZB_TRUE, 0xFF0000},
    {"W-buffer: the nearer stays in front", D3DZB_USEW, 0x00FF00},
};

TEST_F(WBuffer, LinearDepthResolvesWhatZCannot) {
    SKIP_WITHOUT_DEVICE();
    if (!(caps_.RasterCaps & D3DPRASTERCAPS_WBUFFER)) GTEST_SKIP() << "no D3DPRASTERCAPS_WBUFFER";
    // The field of view is 60 degrees in radians. W-buffering takes its depth range from this
    // matrix, so near and far decide the depths stored as well as the picture.
    D3DMATRIX projection = perspective(1.0471976f, 4.0f / 3.0f, 30.0f, 50000.0f);
    for (const WRow& row : kWRows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, row.zEnable), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR), D3D_OK);
            // The nearer square goes first; in the opposite order red would be covered in both
            // modes and the rows could not differ.
            draw(40000.0f, 0xFF00FF00);
            draw(40010.0f, 0xFFFF0000);
        });
        expectProbes(shot_, {{320, 240, row.middle}}, 0, row.name);
    }
}

struct WClearRow {
    const char* name;
    float clearZ;  // a W-buffer depth: 0 at the near plane (w 30), 1 at the far one (w 50000)
    // The projection copies camera z into w, so this is also the z the square is drawn at. Against
    // a clear of 0.5, 24000 lies at (24000 - 30) / 49970 = 0.48 and shows, while 26000 lies at
    // 0.52 and is hidden.
    float squareW;
    D3DCOLOR middle;
};
// Clear's z is a linear depth too: 0.5 is w 25015.
const WClearRow kWClearRows[] = {
    {"cleared far, a square near the far plane shows", 1.0f, 49000.0f, 0x00FF00},
    {"cleared half way, a square nearer shows", 0.5f, 24000.0f, 0x00FF00},
    {"cleared half way, a square farther stays hidden", 0.5f, 26000.0f, 0x000000},
    {"cleared near, a square just past the near plane stays hidden", 0.0f, 31.0f, 0x000000},
};

TEST_F(WBuffer, ClearedDepthIsALinearDepth) {
    SKIP_WITHOUT_DEVICE();
    if (!(caps_.RasterCaps & D3DPRASTERCAPS_WBUFFER)) GTEST_SKIP() << "no D3DPRASTERCAPS_WBUFFER";
    D3DMATRIX projection = perspective(1.0471976f, 4.0f / 3.0f, 30.0f, 50000.0f);
    for (const WClearRow& row : kWClearRows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW), D3D_OK);
            // Clears depth alone, after W-buffering is switched on, so the row's value replaces
            // the depth frame() cleared to and is taken as a linear one. The colour stays black
            // for the hidden rows.
            ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, row.clearZ, 0), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR), D3D_OK);
            draw(row.squareW, 0xFF00FF00);
        });
        expectProbes(shot_, {{320, 240, row.middle}}, 0, row.name);
    }
}

struct SwitchClearRow {
    const char* name;
    DWORD clearedUnder, drawnAfter;  // the z mode while Clear runs, and the one drawn in after it
    bool wholeScreen;                // else a rectangle around the middle
};
// Each z mode has its own buffer: a Clear made under one reaches the other as well.
const SwitchClearRow kSwitchClearRows[] = {
    {"whole clear under W, then z", D3DZB_USEW, D3DZB_TRUE, true},
    {"whole clear under z, then W", D3DZB_TRUE, D3DZB_USEW, true},
    {"rectangle cleared under W, then z", D3DZB_USEW, D3DZB_TRUE, false},
    {"rectangle cleared under z, then W", D3DZB_TRUE, D3DZB_USEW, false},
};

TEST_F(WBuffer, ClearReachesTheDepthOfTheOtherMode) {
    SKIP_WITHOUT_DEVICE();
    if (!(caps_.RasterCaps & D3DPRASTERCAPS_WBUFFER)) GTEST_SKIP() << "no D3DPRASTERCAPS_WBUFFER";
    D3DMATRIX projection = perspective(1.0471976f, 4.0f / 3.0f, 30.0f, 50000.0f);
    const D3DRECT middle = {200, 140, 440, 340};
    for (const SwitchClearRow& row : kSwitchClearRows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR), D3D_OK);
            // A near square in the mode drawn in last, then a draw in the other mode.
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, row.drawnAfter), D3D_OK);
            draw(31.0f, 0xFFFF0000);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, row.clearedUnder), D3D_OK);
            draw(45000.0f, 0xFF0000FF);
            ASSERT_EQ(device_->Clear(row.wholeScreen ? 0 : 1, row.wholeScreen ? nullptr : &middle,
                                     D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
            // Hidden by the near square unless its depth was cleared.
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, row.drawnAfter), D3D_OK);
            draw(40000.0f, 0xFF00FF00);
        });
        expectProbes(shot_, {{320, 240, 0x00FF00}}, 0, row.name);
    }
}

struct FirstZRow {
    const char* name;
    DWORD clearedUnder;  // the z mode while the Clear to 0.5 runs; a W-buffered square comes first
};
// A device whose z-buffer is drawn into only after W-buffered draws still holds in it the last
// whole Clear, whichever mode that Clear ran under.
const FirstZRow kFirstZRows[] = {
    {"cleared under z before anything was drawn", D3DZB_TRUE},
    {"cleared under W after a W-buffered square", D3DZB_USEW},
};

TEST_F(WBuffer, ZBufferFirstDrawnAfterWBufferingHoldsTheLastClear) {
    SKIP_WITHOUT_DEVICE();
    if (!(caps_.RasterCaps & D3DPRASTERCAPS_WBUFFER)) GTEST_SKIP() << "no D3DPRASTERCAPS_WBUFFER";
    D3DMATRIX projection = perspective(1.0471976f, 4.0f / 3.0f, 30.0f, 50000.0f);
    for (const FirstZRow& row : kFirstZRows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(device_->Reset(&parameters_), D3D_OK) << "back buffers made anew";
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR), D3D_OK);
            if (row.clearedUnder == D3DZB_TRUE) {
                ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
            }
            // In the middle, nearer than a W-buffer's 0.5 (w 25015).
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW), D3D_OK);
            draw(20000.0f, 0xFF0000FF);
            if (row.clearedUnder == D3DZB_USEW) {
                ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
            }
            // Beside the square: behind the cleared depth, then in front of it.
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, colourQuad(20, 20, 120, 120, 0.6f, 0xFF00FF00), kColourFvf);
            drawUp(D3DPT_TRIANGLELIST, colourQuad(500, 20, 600, 120, 0.4f, 0xFFFF0000), kColourFvf);
        });
        expectProbes(shot_, {{320, 240, 0x0000FF}, {70, 70, 0x000000}, {550, 70, 0xFF0000}}, 0, row.name);
    }
}

TEST_F(WBuffer, PretransformedQuadAtZeroPassesOverTheScene) {
    SKIP_WITHOUT_DEVICE();
    // The HUD: rhw 1 puts w below the near plane, which clamps to the nearest depth.
    D3DMATRIX projection = perspective(1.0471976f, 4.0f / 3.0f, 30.0f, 50000.0f);
    frame(0x00000000, [&] {
        ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW), D3D_OK);
        // LESS is strict, so the quad must end up truly nearer than the scene; a tie would leave
        // the scene's red in the middle.
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR), D3D_OK);
        // One unit past the near plane is only about 1.3 steps of the 16-bit range, which leaves
        // the quad hardly any room in front of it.
        draw(31.0f, 0xFFFF0000);
        // The quad brings its colour in its vertices. Without this switch stage 0 would still
        // select the texture factor, and the quad would come out red like the scene.
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, colourQuad(300, 220, 340, 260, 0.0f, 0xFF00FF00), kColourFvf);
    });
    // (320, 240) lies inside the small quad; (250, 240) lies outside it but inside the square, and
    // proves that the scene was there to be covered.
    expectProbes(shot_, {{320, 240, 0x00FF00}, {250, 240, 0xFF0000}}, 0, "HUD over the scene");
}

}  // namespace
}  // namespace conformance
