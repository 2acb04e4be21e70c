// Texture memory: the device has a fixed amount for textures of every pool; a texture that would
// take more than is left is refused with D3DERR_OUTOFVIDEOMEMORY, and a released one gives its
// memory back.
#include "tests/conformance/conformance.h"

#include <vector>

namespace conformance {
namespace {

class TextureMemory : public DeviceTest {};

// How much a device has and how it counts it is the driver's; these cases hold our device to its own.
#define SKIP_UNLESS_OUR_DEVICE()                                     \
    if (currentImplementation() != Implementation::OpenGlDevice)    \
    GTEST_SKIP() << "texture memory is counted by each implementation its own way"

// A full chain of 4096 x 4096 A8R8G8B8: 64 MiB for the top level, a third more for the rest.
constexpr UINT kSide = 4096;
constexpr UINT kChainBytes = 89478484;

TEST_F(TextureMemory, ATextureTakesItsChainAndReleaseGivesItBack) {
    SKIP_WITHOUT_DEVICE();
    SKIP_UNLESS_OUR_DEVICE();
    const UINT before = device_->GetAvailableTextureMem();
    ASSERT_GE(before, kChainBytes);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(kSide, kSide, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(before - device_->GetAvailableTextureMem(), kChainBytes);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(device_->GetAvailableTextureMem(), before);
}

TEST_F(TextureMemory, WhatNoLongerFitsIsRefusedUntilMemoryIsGivenBack) {
    SKIP_WITHOUT_DEVICE();
    SKIP_UNLESS_OUR_DEVICE();
    const UINT fitting = device_->GetAvailableTextureMem() / kChainBytes;
    ASSERT_GE(fitting, 1u);
    ASSERT_LE(fitting, 16u) << "the device's texture memory is out of all proportion";
    std::vector<IDirect3DTexture8*> textures(fitting, nullptr);
    for (IDirect3DTexture8*& texture : textures)
        ASSERT_EQ(device_->CreateTexture(kSide, kSide, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    IDirect3DTexture8* refused = nullptr;
    EXPECT_EQ(device_->CreateTexture(kSide, kSide, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &refused),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(textures.back()->Release(), 0u);
    textures.pop_back();
    IDirect3DTexture8* again = nullptr;
    EXPECT_EQ(device_->CreateTexture(kSide, kSide, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &again), D3D_OK);
    if (again) textures.push_back(again);
    for (IDirect3DTexture8* texture : textures) EXPECT_EQ(texture->Release(), 0u);
}

}  // namespace
}  // namespace conformance
