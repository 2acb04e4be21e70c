// Camera-space reflection vectors as texture coordinates: the water's and the glass's sky.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

class Texgen : public DeviceTest {};

TEST_F(Texgen, ReflectionVectorAddressesTheSkyByItsXAndY) {
    SKIP_WITHOUT_DEVICE();
    // Sky: red for u in [0, 0.5), green for [0.5, 1), repeating.
    IDirect3DTexture8* sky = imageTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    IDirect3DTexture8* white = solidTexture(4, 4, D3DFMT_X8R8G8B8, {0xFFFFFFFF});
    ASSERT_TRUE(sky && white);
    D3DMATRIX projection = perspective(1.0471976f, 4.0f / 3.0f, 30.0f, 50000.0f);
    // A square at depth 100 facing the camera. At camera x, R = 2(E.N)N - E has x = x / |P|:
    // from -0.37 at the left edge to +0.37 at the right, so the left half wraps to green.
    float h = 40.0f;
    std::vector<SceneVertex> square = {
        {-h, h, 100, 0, 0, -1, 0, 0}, {h, h, 100, 0, 0, -1, 0, 0},  {h, -h, 100, 0, 0, -1, 0, 0},
        {-h, h, 100, 0, 0, -1, 0, 0}, {h, -h, 100, 0, 0, -1, 0, 0}, {-h, -h, 100, 0, 0, -1, 0, 0}};
    frame(0x00000000, [&] {
        ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(device_->SetTexture(0, white), D3D_OK);
        ASSERT_EQ(device_->SetTexture(1, sky), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR),
                  D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, square, kSceneFvf);
    });
    // The square spans screen columns 320 +- 40/100 * 320 * sqrt(3) * 3/4 = 154..486.
    expectProbes(shot_, {{240, 240, 0x00FF00}, {400, 240, 0xFF0000}}, 0,
                 "left half wraps to green, right half red");
}

}  // namespace
}  // namespace conformance
