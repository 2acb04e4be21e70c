// The texture-stage cascade: MODULATE, MODULATE2X, SELECTARG and DISABLE, a stage without a
// texture, and the 16-bit texture formats.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

// Checks the colour that leaves the texture stages by drawing solid textures and probing the
// result. stage() sets the colour operation and arguments of one stage, and drawQuad() then covers
// the screen with a mid-grey diffuse, so that a product with the diffuse differs from the plain
// texel. The cascade test resets the device after each row, because stage settings and textures
// would otherwise carry over into the next. The other tests look at one stage only: how 16-bit
// texels widen, and how their alpha reaches the alpha test.
class TextureStages : public DeviceTest {
protected:
    // Only the colour side is set here; the stage's alpha operation stays as it was.
    void stage(DWORD s, DWORD op, DWORD arg1, DWORD arg2) {
        ASSERT_EQ(device_->SetTextureStageState(s, D3DTSS_COLOROP, op), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(s, D3DTSS_COLORARG1, arg1), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(s, D3DTSS_COLORARG2, arg2), D3D_OK);
    }
    // A full-screen quad with diffuse 0x808080 and texture coordinates for both stages.
    void drawQuad() {
        drawUp(D3DPT_TRIANGLELIST, texturedQuad(0, 0, 640, 480, 0.5f, 0xFF808080, 0, 0, 1, 1), kTexturedFvf);
    }
};

TEST_F(TextureStages, CascadesOfTheGame) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DTexture8* orange = solidTexture(8, 8, D3DFMT_X8R8G8B8, {0xFFFF8040});
    IDirect3DTexture8* sky = solidTexture(8, 8, D3DFMT_X8R8G8B8, {0xFF40C0FF});
    IDirect3DTexture8* white = solidTexture(8, 8, D3DFMT_X8R8G8B8, {0xFFFFFFFF});
    ASSERT_TRUE(orange && sky && white);
    struct CascadeRow {
        const char* name;
        // Runs inside the frame callback after orange is bound to stage 0 and before the quad is
        // drawn, so a row binds a texture only when it needs one on stage 1.
        std::function<void()> setup;
        // Worked out by hand from the colours below; COMPLEMENT, for example, is FF minus each
        // channel, which turns (FF, 80, 40) into (00, 7F, BF).
        D3DCOLOR want;
    };
    // Diffuse d = 0x80, stage 0 texture t0 = (FF, 80, 40), stage 1 texture t1 = (40, C0, FF).
    const CascadeRow rows[] = {
        {"MODULATE diffuse by texture", [&] { stage(0, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE); }, 0x804020},
        {"SELECTARG1 texture", [&] { stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE); }, 0xFF8040},
        {"SELECTARG2 diffuse", [&] { stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE); }, 0x808080},
        {"DISABLE on stage 0 leaves the diffuse colour", [&] { stage(0, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT); },
         0x808080},
        {"environment map: MODULATE then MODULATE2X by the sky",
         [&] {
             stage(0, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE);
             // CURRENT is stage 0's result (80, 40, 20). For green, 2 x 40 x C0 / FF gives 60.
             stage(1, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
             ASSERT_EQ(device_->SetTexture(1, sky), D3D_OK);
         },
         0x406040},  // 2 x (80,40,20) x (40,C0,FF)/FF
        {"MODULATE2X saturates",
         [&] {
             stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
             // White leaves the doubling as the only effect: FF and 80 both pass the top and clamp
             // to FF, while 40 becomes 80.
             stage(1, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
             ASSERT_EQ(device_->SetTexture(1, white), D3D_OK);
         },
         0xFFFF80},  // 2 x (FF,80,40), clamped
        {"stage 1 MODULATE2X without a texture acts as disabled",
         [&] {
             stage(0, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE);
             // Nothing is bound to stage 1, since the Reset after the previous row dropped its
             // white texture. Were stage 1 still to double, the result would be (FF, 80, 40).
             stage(1, D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_CURRENT);
         },
         0x804020},
        {"a disabled stage ends the cascade",
         [&] {
             stage(0, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE);
             stage(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
             // Stage 2 would replace the colour with the texture factor if it were reached; the
             // expected value is stage 0's product, untouched.
             stage(2, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
         },
         0x804020},
        {"COMPLEMENT of the texture", [&] { stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE); },
         0x007FBF},
    };
    for (const CascadeRow& row : rows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTexture(0, orange), D3D_OK);
            row.setup();
            drawQuad();
        });
        expectProbes(shot_, {{320, 240, row.want}, {100, 400, row.want}}, 2, row.name);
        ASSERT_EQ(device_->Reset(&parameters_), D3D_OK);  // back to the default stages
    }
}

TEST_F(TextureStages, SixteenBitTexelsExpandByReplicatingTheirTopBits) {
    SKIP_WITHOUT_DEVICE();
    struct FormatRow {
        D3DFORMAT format;
        // With 5 bits, 80 is stored as 16 and widens to 16 << 3 | 16 >> 2 = 84; with 4 bits it is
        // stored as 8 and widens to 88.
        D3DCOLOR written, want;
    };
    // (FF, 80, 40) in 5/6/5 is (31, 32, 8) and reads back as (FF, 82, 42).
    const FormatRow rows[] = {
        {D3DFMT_R5G6B5, 0xFFFF8040, 0xFF8242},
        {D3DFMT_X1R5G5B5, 0xFFFF8040, 0xFF8442},
        {D3DFMT_A1R5G5B5, 0xFFFF8040, 0xFF8442},
        {D3DFMT_A4R4G4B4, 0xFFFF8040, 0xFF8844},
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE("format " + std::to_string(row.format));
        IDirect3DTexture8* texture = solidTexture(4, 4, row.format, {row.written});
        ASSERT_NE(texture, nullptr);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
            // Selecting the texture keeps the grey diffuse out, so the probe sees the widened
            // texel alone.
            stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
            drawQuad();
        });
        // A tolerance of 1 still tells replication from a plain shift, which would give F8 for FF
        // and 80 for 82.
        expectProbes(shot_, {{320, 240, row.want}}, 1, "16-bit texel");
    }
}

TEST_F(TextureStages, AlphaOfAOneBitTextureFeedsTheAlphaTest) {
    SKIP_WITHOUT_DEVICE();
    // Both textures are given the same white with alpha 0, so only the format can make the halves
    // differ: A1 stores the zero bit, X1 has no alpha to store.
    IDirect3DTexture8* cut = solidTexture(4, 4, D3DFMT_A1R5G5B5, {0x00FFFFFF});
    IDirect3DTexture8* kept = solidTexture(4, 4, D3DFMT_X1R5G5B5, {0x00FFFFFF});
    ASSERT_TRUE(cut && kept);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, 1), D3D_OK);
    // With a reference of 1 this rejects alpha 0 and nothing else.
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL), D3D_OK);
    frame(0x000000FF, [&] {
        // stage() is not called here: the default stage 0 takes its alpha from the texture and
        // multiplies its colour by the white diffuse.
        ASSERT_EQ(device_->SetTexture(0, cut), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, texturedQuad(0, 0, 320, 480, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1), kTexturedFvf);
        ASSERT_EQ(device_->SetTexture(0, kept), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, texturedQuad(320, 0, 640, 480, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1), kTexturedFvf);
    });
    // Blue on the left is the clear colour showing through the rejected pixels.
    expectProbes(shot_, {{160, 240, 0x0000FF}, {480, 240, 0xFFFFFF}}, 0,
                 "A1 alpha 0 is cut, X1 reads opaque");
}

}  // namespace
}  // namespace conformance
