// What a texture level holds between locks: a level locked again, whole or in part, hands out
// the texels written before, in every texture format, and drawing uses what was written last;
// a level never written holds zeros, read or drawn.
#include "tests/conformance/conformance.h"

#include <cstring>

namespace conformance {
namespace {

class TextureLock : public DeviceTest {};

struct FormatRow {
    const char* name;
    D3DFORMAT format;
    UINT bytes;      // per texel
    DWORD keepMask;  // the bits a texel keeps: an X channel may read back as anything
};
const FormatRow kFormats[] = {
    {"A8R8G8B8", D3DFMT_A8R8G8B8, 4, 0xFFFFFFFF}, {"X8R8G8B8", D3DFMT_X8R8G8B8, 4, 0x00FFFFFF},
    {"R5G6B5", D3DFMT_R5G6B5, 2, 0xFFFF},         {"X1R5G5B5", D3DFMT_X1R5G5B5, 2, 0x7FFF},
    {"A1R5G5B5", D3DFMT_A1R5G5B5, 2, 0xFFFF},     {"A4R4G4B4", D3DFMT_A4R4G4B4, 2, 0xFFFF},
};

// A texel value that differs from its neighbours in every channel.
DWORD pattern(UINT level, UINT x, UINT y) { return 0x9E3779B9u * (level * 4099 + y * 131 + x + 1); }

DWORD texel(const BYTE* row, UINT x, UINT bytes) {
    DWORD value = 0;
    std::memcpy(&value, row + x * bytes, bytes);
    return value;
}

TEST_F(TextureLock, ALevelLockedAgainHoldsWhatWasWritten) {
    SKIP_WITHOUT_DEVICE();
    constexpr UINT kWidth = 13, kHeight = 6;  // odd sizes: rows padded, levels 13x6, 6x3, ...
    for (const FormatRow& row : kFormats) {
        SCOPED_TRACE(row.name);
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(device_->CreateTexture(kWidth, kHeight, 0, 0, row.format, D3DPOOL_MANAGED, &texture), D3D_OK);
        keep(texture);
        for (UINT level = 0; level < 2; ++level) {
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
            D3DSURFACE_DESC desc{};
            ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
            for (UINT y = 0; y < desc.Height; ++y)
                for (UINT x = 0; x < desc.Width; ++x) {
                    DWORD value = pattern(level, x, y);
                    std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch + x * row.bytes, &value, row.bytes);
                }
            ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
        }
        const DWORD mask = row.keepMask & (row.bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu);
        for (UINT level = 0; level < 2; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            D3DSURFACE_DESC desc{};
            ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
            D3DLOCKED_RECT whole{};
            ASSERT_EQ(texture->LockRect(level, &whole, nullptr, D3DLOCK_READONLY), D3D_OK);
            int wrong = 0;
            for (UINT y = 0; y < desc.Height; ++y)
                for (UINT x = 0; x < desc.Width; ++x)
                    if ((texel(static_cast<const BYTE*>(whole.pBits) + y * whole.Pitch, x, row.bytes) ^
                         pattern(level, x, y)) & mask)
                        ++wrong;
            EXPECT_EQ(wrong, 0) << "texels that changed between locks";
            ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
            // A rectangle of it: its first texel is the rectangle's corner.
            RECT part{2, 1, LONG(desc.Width), LONG(desc.Height)};
            D3DLOCKED_RECT partial{};
            ASSERT_EQ(texture->LockRect(level, &partial, &part, D3DLOCK_READONLY), D3D_OK);
            EXPECT_EQ((texel(static_cast<const BYTE*>(partial.pBits), 0, row.bytes) ^ pattern(level, 2, 1)) & mask, 0u);
            ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
        }
    }
}

TEST_F(TextureLock, ARewrittenTexelShowsAndTheRestStays) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DTexture8* texture = solidTexture(2, 1, D3DFMT_X8R8G8B8, {0xFFFF0000}, 1);
    ASSERT_NE(texture, nullptr);
    // Only the right texel changes; the left one must come back from the first upload.
    RECT right{1, 0, 2, 1};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, &right, 0), D3D_OK);
    const DWORD green = 0xFF00FF00;
    std::memcpy(locked.pBits, &green, 4);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    frame(0x000000FF, [&] {
        ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, texturedQuad(0, 0, 640, 480, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1), kTexturedFvf);
    });
    expectProbes(shot_, {{160, 240, 0xFF0000}, {480, 240, 0x00FF00}}, 0, "left as first written, right rewritten");
}

// A texture whose top level is written white and whose level below is never written.
IDirect3DTexture8* halfWritten(IDirect3DDevice8* device, const FormatRow& row) {
    IDirect3DTexture8* texture = nullptr;
    if (device->CreateTexture(2, 2, 2, 0, row.format, D3DPOOL_MANAGED, &texture) != D3D_OK) return nullptr;
    D3DLOCKED_RECT top{};
    if (texture->LockRect(0, &top, nullptr, 0) == D3D_OK) {
        for (UINT y = 0; y < 2; ++y) std::memset(static_cast<BYTE*>(top.pBits) + y * top.Pitch, 0xFF, 2 * row.bytes);
        texture->UnlockRect(0);
    }
    return texture;
}

void expectLowerLevelZeros(IDirect3DTexture8* texture, const FormatRow& row) {
    D3DLOCKED_RECT below{};
    ASSERT_EQ(texture->LockRect(1, &below, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(texel(static_cast<const BYTE*>(below.pBits), 0, row.bytes) & row.keepMask, 0u);
    ASSERT_EQ(texture->UnlockRect(1), D3D_OK);
}

TEST_F(TextureLock, ALevelNeverWrittenReadsAsZeros) {
    SKIP_WITHOUT_DEVICE();
    for (const FormatRow& row : kFormats) {
        SCOPED_TRACE(row.name);
        IDirect3DTexture8* texture = halfWritten(device_, row);
        ASSERT_NE(texture, nullptr);
        keep(texture);
        expectLowerLevelZeros(texture, row);
    }
}

// Drawn before it is written, the lower level shows zeros, and reads as zeros after the draw.
TEST_F(TextureLock, ALevelNeverWrittenDrawsAsZeros) {
    SKIP_WITHOUT_DEVICE();
    for (const FormatRow& row : kFormats) {
        SCOPED_TRACE(row.name);
        IDirect3DTexture8* texture = halfWritten(device_, row);
        ASSERT_NE(texture, nullptr);
        keep(texture);
        // A one-pixel quad samples the lower level, a quad fifty times the texture's size the top one.
        frame(0x00FFFFFF, [&] {
            ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT), D3D_OK);
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, texturedQuad(0, 0, 1, 1, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1), kTexturedFvf);
            drawUp(D3DPT_TRIANGLELIST, texturedQuad(100, 100, 200, 200, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1), kTexturedFvf);
        });
        expectProbes(shot_, {{0, 0, 0x000000}, {150, 150, 0xFFFFFF}, {400, 300, 0xFFFFFF}}, 0,
                     "the lower level black, the top level white, the clear around");
        expectLowerLevelZeros(texture, row);
    }
}

}  // namespace
}  // namespace conformance
