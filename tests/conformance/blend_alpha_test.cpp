// Alpha blending with the factors the game uses and alpha testing with the logo's colour key.
#include "tests/conformance/conformance.h"

#include <algorithm>
#include <cmath>

namespace conformance {
namespace {

// Draws quads over a cleared target with different blend and alpha-test states and compares the
// pixels with what Direct3D's equations give. The tests are driven by tables: each row sets its
// states inside the function given to frame(), which leaves the picture in shot_ for
// expectProbes(). Blend results are computed from two grey levels and allow a difference of 1 per
// channel, while alpha-test results are exact, since a pixel is either drawn or left as the clear.
class BlendAlpha : public DeviceTest {};

// Channel values as fractions; the expected colour is computed from Direct3D's equations.
constexpr float kSource = 128.0f / 255.0f;       // the quad, grey 0x80 with alpha 0x80
constexpr float kDestination = 153.0f / 255.0f;  // the clear, grey 0x99

// Clamps, then rounds to the nearest of the 256 levels: 0.612 becomes 156.05 and so 0x9C. The
// alpha that D3DCOLOR_XRGB adds has no effect, because colorNear() leaves alpha out.
D3DCOLOR grey(float f) {
    int c = int(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    return D3DCOLOR_XRGB(c, c, c);
}

struct BlendRow {
    const char* name;
    DWORD source, destination;
    float want;  // per channel
};
// Each want is source * its factor + destination * its factor. The quad's alpha is 0x80 like its
// colour, so kSource serves as both in the SRCALPHA row. For ONE/ONE the sum is 0.502 + 0.6 =
// 1.102, which the target cuts to 1.
const BlendRow kBlendRows[] = {
    {"ONE/ZERO replaces", D3DBLEND_ONE, D3DBLEND_ZERO, kSource},
    {"water: SRCCOLOR/DESTCOLOR squares both", D3DBLEND_SRCCOLOR, D3DBLEND_DESTCOLOR,
     kSource * kSource + kDestination * kDestination},
    {"logo: SRCCOLOR/SRCCOLOR", D3DBLEND_SRCCOLOR, D3DBLEND_SRCCOLOR, kSource * kSource + kDestination * kSource},
    {"ONE/DESTCOLOR (water with one flag)", D3DBLEND_ONE, D3DBLEND_DESTCOLOR, kSource + kDestination * kDestination},
    {"SRCALPHA/INVSRCALPHA mixes by alpha", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
     kSource * kSource + kDestination * (1.0f - kSource)},
    {"ONE/ONE saturates", D3DBLEND_ONE, D3DBLEND_ONE, 1.0f},
};

TEST_F(BlendAlpha, BlendFactorsFollowDirect3DsEquations) {
    SKIP_WITHOUT_DEVICE();
    for (const BlendRow& row : kBlendRows) {
        SCOPED_TRACE(row.name);
        frame(0x00999999, [&] {
            // All the states a row depends on are set again for each row. A failed ASSERT leaves
            // only this lambda, so frame() still ends the scene and reads the picture.
            ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, row.source), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, row.destination), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, colourQuad(100, 100, 540, 380, 0.5f, 0x80808080), kColourFvf);
        });
        // (50, 50) lies outside the quad and must keep the clear colour.
        expectProbes(shot_, {{320, 240, grey(row.want)}, {50, 50, 0x999999}}, 1, row.name);
    }
}

TEST_F(BlendAlpha, BlendStaysAsSetAcrossDraws) {
    SKIP_WITHOUT_DEVICE();
    // The HUD blends with whatever factors the water left behind.
    frame(0x00999999, [&] {
        // The factors are set once, before blending is switched on. The left half is drawn with
        // blending on, the top right with it off and the bottom right with it on again, so the
        // last quad shows whether the switch disturbed the factors.
        ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, colourQuad(0, 0, 320, 480, 0.5f, 0xFF808080), kColourFvf);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, colourQuad(320, 0, 640, 240, 0.5f, 0xFF808080), kColourFvf);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, colourQuad(320, 240, 640, 480, 0.5f, 0xFF808080), kColourFvf);
    });
    // 0.502 * 0.502 + 0.6 * 0.6 = 0.612, or 0x9C, which is far enough from the unblended 0x80 to
    // tell the two apart at tolerance 1.
    D3DCOLOR blended = grey(kSource * kSource + kDestination * kDestination);
    expectProbes(shot_, {{160, 240, blended}, {480, 120, 0x808080}, {480, 360, blended}}, 1,
                 "blend off and on again");
}

TEST_F(BlendAlpha, AlphaTestCutsTheColourKeyedTexels) {
    SKIP_WITHOUT_DEVICE();
    // The logo's texture after keying: opaque black became transparent black, alpha 0.
    IDirect3DTexture8* logo = imageTexture(4, 1, {0x00000000, 0xFFFF0000, 0x01FFFFFF, 0x00FFFFFF});
    ASSERT_NE(logo, nullptr);
    struct TestRow {
        const char* name;
        DWORD enable, func, reference;
        std::vector<D3DCOLOR> columns;  // what each texel's quarter shows over the blue clear
    };
    // The texels' alphas are 0, 255, 1 and 0. The third one separates GREATEREQUAL 1 from GREATER
    // 1. In the last row 0x101 must act as 1; compared whole, as 257, it would cut every texel.
    const TestRow rows[] = {
        {"the game's test: GREATEREQUAL 1 cuts alpha 0 only", TRUE, D3DCMP_GREATEREQUAL, 1,
         {0x0000FF, 0xFF0000, 0xFFFFFF, 0x0000FF}},
        {"alpha test off draws every texel", FALSE, D3DCMP_GREATEREQUAL, 1, {0x000000, 0xFF0000, 0xFFFFFF, 0xFFFFFF}},
        {"GREATER 1 cuts alpha 1/255 too", TRUE, D3DCMP_GREATER, 1, {0x0000FF, 0xFF0000, 0x0000FF, 0x0000FF}},
        {"the reference uses its low byte", TRUE, D3DCMP_GREATEREQUAL, 0x101, {0x0000FF, 0xFF0000, 0xFFFFFF, 0x0000FF}},
    };
    for (const TestRow& row : rows) {
        SCOPED_TRACE(row.name);
        frame(0x000000FF, [&] {
            ASSERT_EQ(device_->SetTexture(0, logo), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHATESTENABLE, row.enable), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAFUNC, row.func), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, row.reference), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, texturedQuad(0, 0, 640, 480, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1), kTexturedFvf);
        });
        const Readback& shot = shot_;
        std::vector<Probe> probes;
        // The middle of each texel's quarter, x = 80, 240, 400 and 560, lies 80 pixels from the
        // nearest texel border.
        for (int k = 0; k < 4; ++k) probes.push_back({80 + 160 * k, 240, row.columns[k]});
        expectProbes(shot, probes, 0, row.name);
    }
}

// The test judges the alpha that leaves the stages, whatever supplies it: an opaque texture
// passes or fails as a whole, and alpha taken from elsewhere is judged pixel by pixel.
TEST_F(BlendAlpha, AlphaTestJudgesTheAlphaThatLeavesTheStages) {
    SKIP_WITHOUT_DEVICE();
    // X8R8G8B8 has no alpha channel, so sampling it gives full alpha.
    IDirect3DTexture8* opaque = solidTexture(4, 4, D3DFMT_X8R8G8B8, {0xFF00FF00});
    ASSERT_NE(opaque, nullptr);
    // alphaArg picks the source of the alpha, and vertex and factor give the alpha of two of those
    // sources. drawn tells whether the quad's green or the blue clear should show.
    struct Row {
        const char* name;
        DWORD func, reference, alphaArg;
        D3DCOLOR vertex, factor;
        bool drawn;
    };
    const Row rows[] = {
        {"opaque texture, GREATEREQUAL 1: every pixel", D3DCMP_GREATEREQUAL, 1, D3DTA_TEXTURE, 0xFFFFFFFF, 0xFFFFFFFF, true},
        {"opaque texture, GREATER 255: no pixel", D3DCMP_GREATER, 255, D3DTA_TEXTURE, 0xFFFFFFFF, 0xFFFFFFFF, false},
        {"opaque texture, LESS 1: no pixel", D3DCMP_LESS, 1, D3DTA_TEXTURE, 0xFFFFFFFF, 0xFFFFFFFF, false},
        {"complemented opaque texture, GREATEREQUAL 1: no pixel", D3DCMP_GREATEREQUAL, 1,
         D3DTA_TEXTURE | D3DTA_COMPLEMENT, 0xFFFFFFFF, 0xFFFFFFFF, false},
        {"alpha 0 from the vertices over an opaque texture", D3DCMP_GREATEREQUAL, 1, D3DTA_DIFFUSE, 0x00FFFFFF,
         0xFFFFFFFF, false},
        {"alpha 0 from the texture factor", D3DCMP_GREATEREQUAL, 1, D3DTA_TFACTOR, 0xFFFFFFFF, 0x00FFFFFF, false},
        {"opaque texture factor", D3DCMP_GREATEREQUAL, 1, D3DTA_TFACTOR, 0xFFFFFFFF, 0xFFFFFFFF, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame(0x000000FF, [&] {
            ASSERT_EQ(device_->SetTexture(0, opaque), D3D_OK);
            // Direct3D's default alpha operation for stage 0 is SELECTARG1, which passes this
            // argument on unchanged. With D3DTA_COMPLEMENT the opaque texture's 255 becomes 0 and
            // fails GREATEREQUAL 1.
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, row.alphaArg), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_TEXTUREFACTOR, row.factor), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAFUNC, row.func), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, row.reference), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, texturedQuad(0, 0, 640, 480, 0.5f, row.vertex, 0, 0, 1, 1), kTexturedFvf);
        });
        // One probe is enough, because texture and vertex colour are uniform and the quad passes
        // or fails as a whole.
        expectProbes(shot_, {{320, 240, row.drawn ? 0x00FF00u : 0x0000FFu}}, 0, row.name);
    }
}

}  // namespace
}  // namespace conformance
