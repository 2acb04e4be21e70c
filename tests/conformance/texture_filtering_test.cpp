// Magnification and minification filters, mip level selection and the address modes, all set
// per stage as Direct3D keeps them.
#include "tests/conformance/conformance.h"

#include <cmath>

namespace conformance {
namespace {

// Draws small textures on screen-space quads with different stage 0 sampler states and compares a
// few pixels with colours worked out by hand. Each test walks a table of rows: the callback given
// to frame() binds the texture, sets the states and draws, and expectProbes then reads shot_.
// States must be set before drawUp, since a draw uses those in force when it is issued. The texel
// colours and quad sizes are chosen so that a wrong filter, level or address mode changes the
// probed colour.
class TextureFiltering : public DeviceTest {
protected:
    // A failed ASSERT returns from this helper only; the calling callback still goes on to its
    // draw.
    void filters(DWORD mag, DWORD min, DWORD mip) {
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MAGFILTER, mag), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MINFILTER, min), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MIPFILTER, mip), D3D_OK);
    }
};

TEST_F(TextureFiltering, MagnificationPointAndLinear) {
    SKIP_WITHOUT_DEVICE();
    // Two texels, black and white, stretched over 400 pixels: texel centres at 1/4 and 3/4.
    IDirect3DTexture8* texture = imageTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    ASSERT_NE(texture, nullptr);
    struct Row {
        const char* name;
        DWORD mag;
        std::vector<Probe> probes;
    };
    // Linear at x 250: u = 150/400 = 0.375, or 0.375 * 2 - 0.5 = 0.25 of the way from the black
    // centre to the white one, so 0x40. POINT switches at u 0.5, x 300, and its probes stay 50
    // pixels clear of that.
    const Row rows[] = {
        {"POINT", D3DTEXF_POINT, {{150, 240, 0x000000}, {250, 240, 0x000000}, {350, 240, 0xFFFFFF}}},
        // Linear: black at the first centre (x 200), a quarter white half way to the second.
        {"LINEAR", D3DTEXF_LINEAR, {{200, 240, 0x000000}, {250, 240, 0x404040}, {300, 240, 0x808080}, {400, 240, 0xFFFFFF}}},
        {"ANISOTROPIC magnifies as LINEAR", D3DTEXF_ANISOTROPIC, {{250, 240, 0x404040}, {300, 240, 0x808080}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Anisotropic magnification is an optional capability, so the row is passed over where the
        // device does not report it.
        if (row.mag == D3DTEXF_ANISOTROPIC && !(caps_.TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC)) continue;
        frame(0x00FF0000, [&] {
            ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
            // Under WRAP, linear filtering outside the two texel centres would blend in the texel
            // from the opposite edge.
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MAXANISOTROPY, 2), D3D_OK);
            filters(row.mag, D3DTEXF_POINT, D3DTEXF_NONE);
            drawUp(D3DPT_TRIANGLELIST, texturedQuad(100, 0, 500, 480, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1), kTexturedFvf);
        });
        // The linear ramp climbs 255/200, about 1.3 per pixel, so a tolerance of 3 absorbs
        // rounding and a shift of up to two pixels.
        expectProbes(shot_, row.probes, 3, row.name);
    }
}

TEST_F(TextureFiltering, MipLevelFollowsMinificationAndTheMipFilter) {
    SKIP_WITHOUT_DEVICE();
    // 64x64 with every level its own colour: red, green, blue, yellow, ...
    IDirect3DTexture8* texture =
        solidTexture(64, 64, D3DFMT_X8R8G8B8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF});
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetLevelCount(), 7u) << "64x64 down to 1x1";
    struct Row {
        const char* name;
        DWORD min, mip, maxLevel;
        float size;  // the quad's side in pixels: 64 / size is the minification
        D3DCOLOR want;
    };
    // The level is log2(64 / size): 16 pixels give level 2, 32 give level 1, 64 give level 0.
    // Sizes are powers of two so that a LINEAR mip filter lands on one level instead of mixing two
    // colours.
    const Row rows[] = {
        {"no mip filter samples level 0", D3DTEXF_POINT, D3DTEXF_NONE, 0, 16, 0xFF0000},
        {"POINT mip at a quarter: level 2", D3DTEXF_POINT, D3DTEXF_POINT, 0, 16, 0x0000FF},
        {"LINEAR mip at a half: level 1", D3DTEXF_LINEAR, D3DTEXF_LINEAR, 0, 32, 0x00FF00},
        // The game sets ANISOTROPIC as the mip filter too; it acts as LINEAR.
        {"ANISOTROPIC mip filter acts as LINEAR", D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC, 0, 32, 0x00FF00},
        {"MAXMIPLEVEL 1 keeps level 0 out", D3DTEXF_POINT, D3DTEXF_POINT, 1, 64, 0x00FF00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
            filters(D3DTEXF_POINT, row.min, row.mip);
            // This is the largest level the sampler may use: 0 allows the whole chain, while 1
            // makes the 64 pixel quad take level 1 although its size asks for level 0.
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MAXMIPLEVEL, row.maxLevel), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, texturedQuad(200, 200, 200 + row.size, 200 + row.size, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1),
                   kTexturedFvf);
        });
        int middle = 200 + int(row.size / 2);
        expectProbes(shot_, {{middle, middle, row.want}}, 2, row.name);
    }
}

TEST_F(TextureFiltering, LinearMipFilterBlendsTheTwoNearestLevelsByTheFraction) {
    SKIP_WITHOUT_DEVICE();
    // Level 1 green, level 2 blue. A filter that takes one level near whole levels (a
    // "brilinear" approximation) shows pure green at 1.25, 64 steps off. The tolerance leaves
    // room for a level computed with an approximate log2: llvmpipe's is piecewise linear, up to
    // 0.09 of a level (22 steps) off.
    IDirect3DTexture8* texture =
        solidTexture(64, 64, D3DFMT_X8R8G8B8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF});
    ASSERT_NE(texture, nullptr);
    struct Row {
        float level;
        D3DCOLOR want;
    };
    const Row rows[] = {{1.25f, 0x00BF40}, {1.5f, 0x008080}, {1.75f, 0x0040BF}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        const float size = 64.0f / std::exp2(row.level);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
            filters(D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
            drawUp(D3DPT_TRIANGLELIST, texturedQuad(200, 200, 200 + size, 200 + size, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1),
                   kTexturedFvf);
        });
        expectProbes(shot_, {{210, 210, row.want}}, 24, "the middle of the quad");
    }
}

TEST_F(TextureFiltering, AddressModesRepeatMirrorAndClamp) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DTexture8* texture = imageTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    ASSERT_NE(texture, nullptr);
    struct Row {
        const char* name;
        DWORD address;
        std::vector<D3DCOLOR> quarters;  // u 0..2 over 400 pixels: half a unit per 100 pixels
    };
    // The quarters are centred on u 0.25, 0.75, 1.25 and 1.75. WRAP takes 1.25 back to 0.25,
    // black; MIRROR folds it to 0.75, white, and 1.75 to 0.25, black; CLAMP holds both at the
    // white right-hand texel.
    const Row rows[] = {
        {"WRAP repeats (the floor's u 0..5)", D3DTADDRESS_WRAP, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}},
        {"MIRROR reflects", D3DTADDRESS_MIRROR, {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}},
        {"CLAMP holds the edge", D3DTADDRESS_CLAMP, {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame(0x00FF0000, [&] {
            ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ADDRESSU, row.address), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, texturedQuad(100, 0, 500, 480, 0.5f, 0xFFFFFFFF, 0, 0, 2, 1), kTexturedFvf);
        });
        std::vector<Probe> probes;
        // Probes at x 150, 250, 350 and 450 sit on texel centres, where point and linear filtering
        // agree, so the tolerance can be 0.
        for (int k = 0; k < 4; ++k) probes.push_back({150 + 100 * k, 240, row.quarters[k]});
        expectProbes(shot_, probes, 0, row.name);
    }
}

}  // namespace
}  // namespace conformance
