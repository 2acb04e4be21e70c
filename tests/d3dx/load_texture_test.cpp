// D3DXCreateTextureFromFileExA on the recording double: sizes, levels, formats, colour key.
#include <d3dx8.h>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "tests/d3dx/bmp_builder.h"
#include "tests/d3dx/fake_device.h"
#include "tests/support/test_folder.h"

namespace {

// A 24-bit bitmap of the given size, every texel `bgr`, written to `file`.
std::string writeBitmap(const std::string& file, int width, int height, std::vector<uint8_t> texels) {
    BmpBuilder b;
    b.width = width;
    b.height = height;
    // Rounds the row up to a multiple of four: one texel takes 4 bytes instead of 3, and 100
    // texels take 300 as they are.
    const int stride = (width * 3 + 3) & ~3;
    b.pixels.assign(static_cast<size_t>(stride) * height, 0);
    // The texel list repeats over the image, so three values give a flat colour, and four texels
    // in an image four wide give four columns. The list must not be empty and its length must be a
    // multiple of three, or the index would run past its end.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) b.pixels[y * stride + x * 3 + c] = texels[(static_cast<size_t>(y) * width + x) * 3 % texels.size() + c];
    const std::vector<uint8_t> bytes = b.bytes();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closed before the name is returned, so that the loader finds the complete file.
    std::fclose(f);
    return file;
}

// Holds one texture at a time. load() overwrites the pointer, so a test that loads repeatedly must
// release the texture and clear the pointer first; TearDown releases the last one before the
// device goes and expects no other owner.
class TextureLoad : public FakeDevice {
protected:
    HRESULT load(const std::string& file, UINT mipLevels, D3DFORMAT format, DWORD filter, DWORD mipFilter, D3DCOLOR key,
                 D3DXIMAGE_INFO* info = nullptr) {
        // The two zeros leave width and height to the file, and the texture goes into the managed
        // pool.
        return D3DXCreateTextureFromFileExA(device, file.c_str(), 0, 0, mipLevels, 0, format, D3DPOOL_MANAGED, filter,
                                            mipFilter, key, info, nullptr, &texture);
    }
    // Texel (x, y) of a level, as a little-endian number of the format's size.
    uint32_t texel(UINT level, int x, int y) {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Every format other than the two named is read as two bytes, so this fits the 16-bit
        // formats but not D3DFMT_R8G8B8.
        const int size = (desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8) ? 4 : 2;
        // Zero first, because a 16-bit format fills only the lower two bytes.
        uint32_t value = 0;
        // Pitch is in bytes and may exceed the width of the row, so rows are found through it and
        // not through the width.
        std::memcpy(&value, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * size, size);
        texture->UnlockRect(level);
        return value;
    }
    void TearDown() override {
        if (texture) {
            EXPECT_EQ(texture->Release(), 0u);
        }
        FakeDevice::TearDown();
    }
    IDirect3DTexture8* texture = nullptr;
};

struct ChainRow {
    const char* name;
    int width, height;
    UINT mipLevels;
    std::vector<std::pair<UINT, UINT>> sizes;
};

TEST_F(TextureLoad, LevelsRunFromTheFileSizeDownToOneTexel) {
    // Each side halves rounding down and stops at 1, on its own: 25 x 15 gives 12 x 7, and 3 x 1
    // gives 1 x 1. Both 0 and D3DX_DEFAULT ask for the full chain, and asking for 10 levels of a 4
    // x 4 image gives the three that exist.
    const ChainRow rows[] = {
        {"256 x 128, full chain", 256, 128, 0,
         {{256, 128}, {128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}},
        {"100 x 60 keeps its size", 100, 60, D3DX_DEFAULT, {{100, 60}, {50, 30}, {25, 15}, {12, 7}, {6, 3}, {3, 1}, {1, 1}}},
        {"one level asked", 64, 64, 1, {{64, 64}}},
        {"three levels asked", 64, 16, 3, {{64, 16}, {32, 8}, {16, 4}}},
        {"more levels asked than there are", 4, 4, 10, {{4, 4}, {2, 2}, {1, 1}}},
    };
    for (const ChainRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = writeBitmap("chain.bmp", row.width, row.height, {10, 20, 30});
        ASSERT_EQ(load(file, row.mipLevels, D3DFMT_X8R8G8B8, D3DX_DEFAULT, D3DX_DEFAULT, 0), D3D_OK);
        // Ends the test on a mismatch, since the loop below reads as many levels as the row lists.
        ASSERT_EQ(texture->GetLevelCount(), row.sizes.size());
        for (UINT level = 0; level < row.sizes.size(); ++level) {
            D3DSURFACE_DESC desc{};
            ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
            EXPECT_EQ(std::make_pair(desc.Width, desc.Height), row.sizes[level]) << "level " << level;
            // The bytes 10, 20, 30 are blue, green and red, so the texel is 0x1E140A with an
            // opaque top byte. Repeated averaging must not let it drift by rounding.
            EXPECT_EQ(texel(level, 0, 0), 0xFF1E140Au) << "level " << level << ": a flat colour stays flat";
        }
        texture->Release();
        // Without this, TearDown would release the last texture a second time.
        texture = nullptr;
    }
}

TEST_F(TextureLoad, CallsCreateTheTextureThenFillEveryLevel) {
    const std::string file = writeBitmap("calls.bmp", 2, 2, {1, 2, 3});
    ASSERT_EQ(load(file, 0, D3DFMT_R5G6B5, D3DX_DEFAULT, D3DX_DEFAULT, 0), D3D_OK);
    const std::vector<std::string> fills = fake::callsMatching({"CreateTexture", "tex1.LockRect", "tex1.UnlockRect"});
    // A 2 x 2 image has two levels. Each is locked as a whole and unlocked before the next is
    // opened, and format 23 is the requested D3DFMT_R5G6B5.
    EXPECT_EQ(fills, (std::vector<std::string>{"CreateTexture(2,2,2,0x00000000,23,1)", "tex1.LockRect(0,null,0x00000000)",
                                               "tex1.UnlockRect(0)", "tex1.LockRect(1,null,0x00000000)",
                                               "tex1.UnlockRect(1)"}));
}

struct FormatRow {
    const char* name;
    D3DFORMAT format;
    uint32_t texel;
};

TEST_F(TextureLoad, TexelsAreConvertedToTheRequestedFormat) {
    // B 0x40, G 0x80, R 0xFF.
    const std::string file = writeBitmap("format.bmp", 4, 4, {0x40, 0x80, 0xFF});
    // Channels round to nearest: 0x80 becomes 32 in six bits, 16 in five and 8 in four, while 0x40
    // becomes 8 in five bits and 4 in four. Alpha and X bits are set, since the file has no alpha.
    const FormatRow rows[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, 0xFFFF8040},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, 0xFFFF8040},
        {"R5G6B5", D3DFMT_R5G6B5, (31u << 11) | (32u << 5) | 8u},
        {"X1R5G5B5", D3DFMT_X1R5G5B5, 0x8000 | (31u << 10) | (16u << 5) | 8u},
        {"A1R5G5B5", D3DFMT_A1R5G5B5, 0x8000 | (31u << 10) | (16u << 5) | 8u},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, 0xF000 | (15u << 8) | (8u << 4) | 4u},
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(load(file, 1, row.format, D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0), D3D_OK);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, row.format);
        EXPECT_EQ(texel(0, 1, 1), row.texel);
        texture->Release();
        texture = nullptr;
    }
}

TEST_F(TextureLoad, OnlyPureBlackBecomesTransparentThroughEveryPointLevel) {
    // Columns: black, a black off by one in blue, white, black.
    const std::string file = writeBitmap("key.bmp", 4, 4, {0, 0, 0, 1, 0, 0, 255, 255, 255, 0, 0, 0});
    // The key includes alpha 0xFF because a 24-bit file decodes as opaque; with alpha 0 in the
    // key, black would not match.
    ASSERT_EQ(load(file, 0, D3DFMT_A8R8G8B8, D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0xFF000000), D3D_OK);
    EXPECT_EQ(texel(0, 0, 0), 0x00000000u);
    EXPECT_EQ(texel(0, 1, 0), 0xFF000001u);
    EXPECT_EQ(texel(0, 2, 0), 0xFFFFFFFFu);
    // Another row of the fourth column, which shows that the key is applied beyond the first row.
    EXPECT_EQ(texel(0, 3, 2), 0x00000000u);
    EXPECT_EQ(texel(1, 0, 0), 0x00000000u) << "the point filter takes the top-left texel";
    // Texel 1 of level 1 comes from column 2 of level 0, which is white; the near-black of column
    // 1 is skipped and not blended in.
    EXPECT_EQ(texel(1, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(texel(2, 0, 0), 0x00000000u);
}

TEST_F(TextureLoad, SourceInformationDescribesTheFile) {
    const std::string file = writeBitmap("info.bmp", 12, 6, {1, 2, 3});
    D3DXIMAGE_INFO info{};
    // Asks for another format and a full chain on purpose: the information must still give the
    // file's 24-bit format and its single level.
    ASSERT_EQ(load(file, 0, D3DFMT_X8R8G8B8, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info), D3D_OK);
    EXPECT_EQ(info.Width, 12u);
    EXPECT_EQ(info.Height, 6u);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 1u);
    EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
}

// As in the mesh tests, a null failingCall means that the file or the filter alone must cause the
// failure.
struct TextureFailureRow {
    const char* name;
    std::string file;
    DWORD filter;
    const char* failingCall;
    HRESULT result;
};

TEST_F(TextureLoad, FailedLoadsCreateNothing) {
    const std::string good = writeBitmap("good.bmp", 4, 4, {1, 2, 3});
    {
        std::FILE* f = std::fopen("truncated.bmp", "wb");
        BmpBuilder b;
        b.width = 4;
        b.height = 4;
        // A 4 x 4 image at 24 bits needs 4 rows of 12 bytes, 48 in all, so 20 bytes end inside the
        // second row.
        b.pixels.assign(20, 0);
        const std::vector<uint8_t> bytes = b.bytes();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // A FIFO nobody writes to: a load that opened it as a file would wait for ever.
    const TestFolder folder{"texture-load", TestFolder::Enter::no};
    const std::string fifo = (folder.path() / "Ball.bmp").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The two filter rows use the valid file, so only the filter can be at fault, and it has its
    // own code: D3DERR_INVALIDCALL where an unreadable file gives D3DXERR_INVALIDDATA.
    const TextureFailureRow rows[] = {
        {"missing file", "no_such.bmp", D3DX_DEFAULT, nullptr, D3DXERR_INVALIDDATA},
        {"a FIFO in place of the file", fifo, D3DX_DEFAULT, nullptr, D3DXERR_INVALIDDATA},
        {"empty name", "", D3DX_DEFAULT, nullptr, D3DXERR_INVALIDDATA},
        {"truncated pixels", "truncated.bmp", D3DX_DEFAULT, nullptr, D3DXERR_INVALIDDATA},
        {"no such filter", good, 9, nullptr, D3DERR_INVALIDCALL},
        {"unknown filter flag", good, D3DX_FILTER_POINT | 0x100, nullptr, D3DERR_INVALIDCALL},
        {"texture refused", good, D3DX_DEFAULT, "CreateTexture", D3DERR_OUTOFVIDEOMEMORY},
        {"lock refused", good, D3DX_DEFAULT, "LockRect", D3DERR_INVALIDCALL},
    };
    bool first = true;
    for (const TextureFailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        if (row.failingCall) fake::setResult(row.failingCall, 1, row.result);
        // Replaced with null by a correct failure, after which TearDown has no texture to release.
        texture = reinterpret_cast<IDirect3DTexture8*>(1);
        // Called directly and not through load(), with 0 levels, so that the full chain is asked
        // for in each row.
        EXPECT_EQ(D3DXCreateTextureFromFileExA(device, row.file.c_str(), 0, 0, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED,
                                               row.filter, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
                  row.result);
        EXPECT_EQ(texture, nullptr);
        // When the lock is refused, the texture has already been created, so the loader must
        // release it itself.
        EXPECT_EQ(fake::liveObjects(), (std::vector<std::string>{"d3d1", "dev1"}));
    }
}

struct SizeBoundRow {
    const char* name;
    int width, height;
    HRESULT result;
};

// A bitmap larger than the device's largest texture (4096 x 4096 on the double) is refused
// before it is decoded, whatever it stores; up to that size it loads at its own size.
TEST_F(TextureLoad, BitmapsBeyondTheLargestTextureAreRefused) {
    // Tests the limit from both sides and for each dimension separately, with the other side at 1
    // to keep the files small.
    const SizeBoundRow rows[] = {
        {"as wide as the largest texture", 4096, 1, D3D_OK},
        {"as tall as the largest texture", 1, 4096, D3D_OK},
        {"one texel wider", 4097, 1, D3DXERR_INVALIDDATA},
        {"one texel taller", 1, 4097, D3DXERR_INVALIDDATA},
    };
    for (const SizeBoundRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = writeBitmap("bound.bmp", row.width, row.height, {1, 2, 3});
        // One level and no filter, so that the size check is tested without resampling or mip
        // levels.
        EXPECT_EQ(load(file, 1, D3DFMT_X8R8G8B8, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0), row.result);
        if (row.result != D3D_OK) {
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(fake::liveObjects(), (std::vector<std::string>{"d3d1", "dev1"}));
            continue;
        }
        ASSERT_NE(texture, nullptr);
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        // Success alone would not be enough: an image at the limit must keep its size and not be
        // scaled down.
        EXPECT_EQ(desc.Width, static_cast<UINT>(row.width));
        EXPECT_EQ(desc.Height, static_cast<UINT>(row.height));
        EXPECT_EQ(texture->Release(), 0u);
        texture = nullptr;
    }
}

}  // namespace
