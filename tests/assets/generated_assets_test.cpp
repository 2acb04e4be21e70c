// The generated models and textures, loaded as the game loads them.
#include <d3dx8.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include <unistd.h>
#include <fstream>
#include <iterator>

#include "assets/generator.h"
#include "tests/assets/generated_mesh.h"

namespace {

// Checks the generated files in the run directory by loading them through D3DX on the fake device.
// The mesh tests call the fixture's load, which copies the geometry into arrays, and then measure
// those copies for size, subsets and winding. The texture tests look at sizes and formats, and
// compare the logo loaded with and without its colour key. The last test writes the assets a
// second time to a temporary folder and compares them byte by byte with the built ones.
std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(GeneratedMesh, BricksAre40By20AndFloatHalfUnderTheWater) {
    for (const char* model : {"models/block_low.x", "models/block_medium.x", "models/block_high.x"}) {
        SCOPED_TRACE(model);
        load(model);
        // 274 is D3DFVF_XYZ (2) + D3DFVF_NORMAL (16) + D3DFVF_TEX1 (256): 32 bytes a vertex, the
        // stride that load assumes when it copies.
        EXPECT_EQ(mesh->GetFVF(), 274u);
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table[0].AttribId, 0u);
        // The bounds start inside out, so the first vertex replaces both; a mesh without vertices
        // would keep them and fail the checks below.
        Vec low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (const Vec& p : positions) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        EXPECT_FLOAT_EQ(low.x, -20);
        EXPECT_FLOAT_EQ(high.x, 20);
        EXPECT_FLOAT_EQ(low.z, -10);
        EXPECT_FLOAT_EQ(high.z, 10);
        EXPECT_FLOAT_EQ(low.y, -high.y) << "as much under the water as above";
        EXPECT_GE(high.y, 2.0f);
        EXPECT_LE(high.y, 6.0f);
        EXPECT_EQ(wrongWay(), 0);
        // Comes after the other checks because it may reorder the mesh, while positions and
        // indices keep the copies load took.
        EXPECT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr, nullptr, nullptr),
                  D3D_OK);
        mesh->Release();
        // load overwrites this pointer without releasing it, and TearDown releases whatever is
        // left in it. So each round releases its own mesh and clears the pointer, or the last one
        // would be released twice.
        mesh = nullptr;
    }
}

TEST_F(GeneratedMesh, BallsAreSpheresOfRadiusThreeWithMoreFacesEachLevel) {
    DWORD previous = 0;
    for (const char* model : {"models/ball_low.x", "models/ball_medium.x", "models/ball_high.x"}) {
        SCOPED_TRACE(model);
        load(model);
        EXPECT_EQ(mesh->GetFVF(), 274u);
        ASSERT_EQ(table.size(), 1u);
        for (const Vec& p : positions) EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 3.0, 1e-3);
        // Strictly more than the level before; starting from 0, the low ball only needs to have a
        // face.
        EXPECT_GT(mesh->GetNumFaces(), previous);
        previous = mesh->GetNumFaces();
        EXPECT_EQ(wrongWay(), 0);
        mesh->Release();
        mesh = nullptr;
    }
}

TEST_F(GeneratedMesh, ArenaHasThirtySubsetsEachWithFaces) {
    load("models/Arena.x");
    EXPECT_EQ(mesh->GetFVF(), 274u) << "the pool floor draws with the vertex format the arena leaves set";
    // Stops the test here on a mismatch, since the loop below indexes entries 0 to 29.
    ASSERT_EQ(table.size(), 30u);
    for (DWORD id = 0; id < 30; ++id) {
        EXPECT_EQ(table[id].AttribId, id);
        EXPECT_GT(table[id].FaceCount, 0u) << "subset " << id;
    }
    EXPECT_GE(mesh->GetNumFaces(), 1000u);
    EXPECT_LE(mesh->GetNumFaces(), 8000u) << "a few thousand triangles load fast";
    EXPECT_EQ(wrongWay(), 0);
    // The pool: the water's 10..630 x 10..470 never shows past the walls, which stand at
    // x 17 and 623 and z 17.
    for (const D3DXATTRIBUTERANGE& range : table) {
        if (range.AttribId != 10) continue;
        float lowX = 1e9f, highX = -1e9f, lowY = 1e9f;
        // Ranges count faces, and each face has three indices: FaceStart 4 with FaceCount 2 visits
        // indices 12 to 17.
        for (DWORD i = 3 * range.FaceStart; i < 3 * (range.FaceStart + range.FaceCount); ++i) {
            lowX = std::min(lowX, positions[indices[i]].x);
            highX = std::max(highX, positions[indices[i]].x);
            lowY = std::min(lowY, positions[indices[i]].y);
        }
        EXPECT_LE(lowX, 17.0f);
        EXPECT_GE(highX, 623.0f);
        EXPECT_LE(lowY, -100.0f) << "the pool walls reach the floor";
    }
}

class GeneratedTexture : public FakeDevice {};

TEST_F(GeneratedTexture, EveryTextureLoadsAtItsOwnPowerOfTwoSize) {
    for (const std::string& file : assets::assetFiles()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (file.rfind("textures/", 0) != 0) continue;
        SCOPED_TRACE(file);
        const bool logo = file == "textures/LOGO.bmp";
        IDirect3DTexture8* texture = nullptr;
        D3DXIMAGE_INFO info{};
        // The logo is loaded with alpha and opaque black as its colour key; for the others a key
        // of 0 turns keying off.
        ASSERT_EQ(D3DXCreateTextureFromFileExA(device, runFile(file).c_str(), 0, 0, 0, 0,
                                               logo ? D3DFMT_A8R8G8B8 : D3DFMT_R5G6B5, D3DPOOL_MANAGED,
                                               logo ? D3DX_FILTER_POINT : D3DX_DEFAULT, logo ? D3DX_FILTER_POINT : D3DX_DEFAULT,
                                               logo ? 0xFF000000 : 0, &info, nullptr, &texture),
                  D3D_OK);
        EXPECT_EQ(info.Format, D3DFMT_R8G8B8) << "24-bit files";
        // A power of two shares no bit with the number below it: 256 & 255 is 0, but 96 & 95 is
        // 64.
        EXPECT_EQ(info.Width & (info.Width - 1), 0u);
        EXPECT_EQ(info.Height & (info.Height - 1), 0u);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        // Equal sizes show that the loader neither rounded nor scaled the picture.
        EXPECT_EQ(desc.Width, info.Width);
        EXPECT_EQ(desc.Height, info.Height);
        EXPECT_EQ(texture->Release(), 0u);
    }
}

TEST_F(GeneratedTexture, TheLogosKeyRemovesExactlyItsPureBlack) {
    const std::string file = runFile("textures/LOGO.bmp");
    IDirect3DTexture8* keyed = nullptr;
    IDirect3DTexture8* plain = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, file.c_str(), 0, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0xFF000000, nullptr, nullptr, &keyed),
              D3D_OK);
    // The same picture without a key is the reference. It asks for a single mip level, which is
    // enough because only level 0 is compared.
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, file.c_str(), 0, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           D3DX_FILTER_POINT, D3DX_FILTER_POINT, 0, nullptr, nullptr, &plain),
              D3D_OK);
    D3DLOCKED_RECT k{}, p{};
    ASSERT_EQ(keyed->LockRect(0, &k, nullptr, D3DLOCK_READONLY), D3D_OK);
    ASSERT_EQ(plain->LockRect(0, &p, nullptr, D3DLOCK_READONLY), D3D_OK);
    D3DSURFACE_DESC desc{};
    keyed->GetLevelDesc(0, &desc);
    size_t transparent = 0, lettering = 0;
    for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x) {
            uint32_t a, b;
            // Rows are Pitch bytes apart, which may be more than 4 * Width: pixel (3, 2) starts at
            // 2 * Pitch + 12.
            std::memcpy(&a, static_cast<BYTE*>(k.pBits) + y * k.Pitch + 4 * x, 4);
            std::memcpy(&b, static_cast<BYTE*>(p.pBits) + y * p.Pitch + 4 * x, 4);
            // The file has no alpha, so its pixels load opaque and pure black reads 0xFF000000.
            // The key must turn exactly those into 0; a near black such as 0xFF010101 has to come
            // through unchanged.
            if (b == 0xFF000000u) {
                ASSERT_EQ(a, 0u) << "at " << x << "," << y;
                ++transparent;
            } else {
                ASSERT_EQ(a, b) << "at " << x << "," << y;
                ++lettering;
            }
        }
    keyed->UnlockRect(0);
    plain->UnlockRect(0);
    // In a 256 by 64 picture, 16384 pixels, this asks for more than 5461 keyed pixels and the next
    // check for more than 2048 others.
    EXPECT_GT(transparent, desc.Width * desc.Height / 3) << "a black background round the title";
    EXPECT_GT(lettering, desc.Width * desc.Height / 8) << "lettering fills a good part of the banner";
    keyed->Release();
    plain->Release();
}

TEST(GeneratedAssets, GeneratingAgainGivesTheSameBytes) {
    // A folder of this process's own: test runs of several builds may share the machine.
    const std::filesystem::path again =
        std::filesystem::temp_directory_path() / ("zandor_assets_again_" + std::to_string(getpid()));
    // Process ids are reused, so a folder of this name may remain from an earlier run.
    std::filesystem::remove_all(again);
    ASSERT_EQ(assets::writeAssets(again.string(), ZANDOR_LETTERING_FONT), nullptr);
    for (const std::string& file : assets::assetFiles()) {
        SCOPED_TRACE(file);
        const std::vector<char> built = bytesOf(runFile(file)), made = bytesOf((again / file).string());
        // bytesOf returns nothing for a file it cannot open, so two missing files would otherwise
        // compare equal.
        ASSERT_FALSE(built.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of both
        // files.
        EXPECT_TRUE(built == made) << "differs from the build's copy";
    }
    std::filesystem::remove_all(again);
}

}  // namespace
