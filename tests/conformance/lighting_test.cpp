// Fixed-function lighting: the game's directional light, material and ambient, per vertex in
// camera space, with the normal's length kept unless NORMALIZENORMALS.
#include "tests/conformance/conformance.h"

#include <algorithm>
#include <cmath>

namespace conformance {
namespace {

// Draws small lit squares and compares the colour at their centres with values worked out from the
// Direct3D lighting equation. SetUp defines light 0, the material, the ambient state and a white
// texture but enables no light, so a test decides whether light 0 counts. Inside frame() a test
// sets the projection, lights and texture and calls square(), then probes shot_ at the same screen
// column. square() is tied to the projection built in SetUp: a change to the field of view or
// aspect there must be repeated in its arithmetic.
class Lighting : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        if (!device_) return;
        white_ = solidTexture(4, 4, D3DFMT_X8R8G8B8, {0xFFFFFFFF});
        // The game's fixed states, light and material.
        ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, 0x44444444), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE), D3D_OK);
        D3DLIGHT8 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 0};
        light.Ambient = {0.2f, 0.2f, 0.2f, 0};
        light.Position = {200, 100, 200};
        light.Direction = {0.2f, -0.7f, 0.5f};
        light.Range = 800;
        light.Attenuation0 = 1;
        light.Attenuation1 = -0.068f;  // accepted: a directional light has no attenuation
        light.Attenuation2 = 0.005f;
        ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
        D3DMATERIAL8 material{};
        material.Diffuse = {1, 1, 1, 0};
        material.Ambient = {1, 1, 1, 0};
        ASSERT_EQ(device_->SetMaterial(&material), D3D_OK);
        projection_ = perspective(1.0471976f, 4.0f / 3.0f, 30.0f, 50000.0f);
    }
    // A square at camera depth 100 whose vertices carry `normal`, centred on screen column x.
    void square(float centre, D3DVECTOR n) {
        // Undoes the projection: at depth 100 the view reaches 100 * tan(30°) * 4/3 = 76.98 units
        // to either side of the axis, so column 64 gives -0.8 * 76.98 = -61.6. The half size of 8
        // units becomes about 33 pixels, which keeps squares 128 columns apart from touching.
        float x = (centre - 320.0f) / 320.0f * 100.0f * 0.57735f * 4.0f / 3.0f;
        float h = 8.0f;
        std::vector<SceneVertex> v = {
            {x - h, h, 100, n.x, n.y, n.z, 0, 0}, {x + h, h, 100, n.x, n.y, n.z, 0, 0},
            {x + h, -h, 100, n.x, n.y, n.z, 0, 0}, {x - h, h, 100, n.x, n.y, n.z, 0, 0},
            {x + h, -h, 100, n.x, n.y, n.z, 0, 0}, {x - h, -h, 100, n.x, n.y, n.z, 0, 0}};
        drawUp(D3DPT_TRIANGLELIST, v, kSceneFvf);
    }
    IDirect3DTexture8* white_ = nullptr;
    D3DMATRIX projection_{};
};

// Clamps before scaling, so a sum above 1 saturates: 0.4667 + 0.7926 gives 255, while 0.4667 +
// 0.2265 gives 176.7, rounded to 177.
D3DCOLOR grey(float f) {
    int c = int(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    return D3DCOLOR_XRGB(c, c, c);
}

// L = -normalize(0.2, -0.7, 0.5) = (-0.226455, 0.792594, -0.566139); ambient 0x44 + light 0.2.
constexpr float kAmbient = 68.0f / 255.0f + 0.2f;

struct LightRow {
    const char* name;
    D3DVECTOR normal;
    BOOL normalize;
    float want;
};
// The half-length normal separates the two modes: unnormalised it takes half the light and gives
// 148, normalised it matches the unit normal at 177. Facing down makes N·L negative, which counts
// as zero and leaves 119. The squares are centred on columns 64 to 576 in steps of 128, so a sixth
// row would fall off the 640-column screen.
const LightRow kLightRows[] = {
    {"facing up: saturated", {0, 1, 0}, FALSE, 1.0f},
    {"facing down: ambient only", {0, -1, 0}, FALSE, kAmbient},
    {"facing -x: part lit", {-1, 0, 0}, FALSE, kAmbient + 0.226455f},
    {"short normal keeps its length", {-0.5f, 0, 0}, FALSE, kAmbient + 0.5f * 0.226455f},
    {"short normal, normalised", {-0.5f, 0, 0}, TRUE, kAmbient + 0.226455f},
};

TEST_F(Lighting, DirectionalLightAmbientAndMaterial) {
    SKIP_WITHOUT_DEVICE();
    frame(0x00000000, [&] {
        ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection_), D3D_OK);
        ASSERT_EQ(device_->LightEnable(0, TRUE), D3D_OK);
        ASSERT_EQ(device_->SetTexture(0, white_), D3D_OK);
        float x = 64;
        for (const LightRow& row : kLightRows) {
            ASSERT_EQ(device_->SetRenderState(D3DRS_NORMALIZENORMALS, row.normalize), D3D_OK);
            square(x, row.normal);
            x += 128;
        }
    });
    const Readback& shot = shot_;
    int x = 64;
    for (const LightRow& row : kLightRows) {
        expectProbes(shot, {{x, 240, grey(row.want)}}, 2, row.name);
        x += 128;
    }
}

// Light 0 is defined but not enabled, so its own 0.2 ambient must stay out too: the first square
// is 0x44, not the 119 of the lit test. Changing AMBIENT between the draws must affect the second
// square only.
TEST_F(Lighting, WithoutLightsOnlyTheAmbientShows) {
    SKIP_WITHOUT_DEVICE();
    frame(0x00000000, [&] {
        ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection_), D3D_OK);
        ASSERT_EQ(device_->SetTexture(0, white_), D3D_OK);
        square(160, {0, 1, 0});
        ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, 0xEEEEEEEE), D3D_OK);  // the ball's ambient
        square(480, {0, 1, 0});
    });
    expectProbes(shot_, {{160, 240, 0x444444}, {480, 240, 0xEEEEEE}}, 1, "no light enabled");
}

TEST_F(Lighting, LightDirectionIsInWorldSpace) {
    SKIP_WITHOUT_DEVICE();
    // View turned a quarter round y, world turned back: the square stays where it was, but its
    // normal +z in object space is -x in the world, the side the light reaches at 0.226.
    D3DMATRIX view{}, world{};
    // With row vectors the world matrix sends (x, y, z) to (-z, y, x) and the view sends that back
    // to (x, y, z). Taking the light direction as camera space would make N·L = -0.566 and give
    // bare ambient, 119 instead of 177.
    view._13 = -1;
    view._22 = 1;
    view._31 = 1;
    view._44 = 1;
    world._13 = 1;
    world._22 = 1;
    world._31 = -1;
    world._44 = 1;
    frame(0x00000000, [&] {
        ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection_), D3D_OK);
        ASSERT_EQ(device_->SetTransform(D3DTS_VIEW, &view), D3D_OK);
        ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &world), D3D_OK);
        ASSERT_EQ(device_->LightEnable(0, TRUE), D3D_OK);
        ASSERT_EQ(device_->SetTexture(0, white_), D3D_OK);
        square(320, {0, 0, 1});
    });
    expectProbes(shot_, {{320, 240, grey(kAmbient + 0.226455f)}}, 2, "normal -x in the world");
}

// Each light type on its own and lights of different types together, every light's own terms
// applied to it alone. The square faces the camera; each light sits 50 in front of it, so
// every vertex is at distance sqrt(8² + 8² + 50²) and sees it at rho = N·L = 50 / distance.
struct LightSetup {
    D3DLIGHTTYPE type;
    float diffuse;
    float attenuation[3];
    float range;
    // Full cone angles in radians; the lighting compares against half of each. Only spot lights
    // use them.
    float theta, phi;
    BOOL enabled;
};
struct MixRow {
    const char* name;
    std::vector<LightSetup> lights;
    float want;
};

TEST_F(Lighting, EachLightTypeFollowsItsOwnTerms) {
    SKIP_WITHOUT_DEVICE();
    // All corners lie 51.264 from the light, so they get the same colour and the centre shows it
    // too. Lighting per pixel would find distance 50 and N·L = 1 there, about 195 instead of the
    // 189 expected in the first row.
    const double distance = std::sqrt(8.0 * 8.0 + 8.0 * 8.0 + 50.0 * 50.0);
    const float rho = float(50.0 / distance);
    const float base = 68.0f / 255.0f;  // the ambient state alone: these lights have no ambient
    // Position between half angles 0.1 and 0.3, linear in the cosine because Falloff is 1: (0.9753
    // - 0.9553) / (0.9950 - 0.9553) = 0.504, so that row expects 0.2667 + 0.5 * 0.504 * 0.9753 =
    // 0.5126, grey 131. The vertices sit 0.2225 rad off the axis, inside the half angle 0.4 and
    // outside 0.15 of the other two spot rows.
    const float between = (rho - std::cos(0.3f)) / (std::cos(0.1f) - std::cos(0.3f));
    const MixRow rows[] = {
        {"point light, attenuated by distance",
         {{D3DLIGHT_POINT, 0.5f, {0, 0.02f, 0}, 1000, 0, 0, TRUE}},
         base + 0.5f * float(1.0 / (0.02 * distance)) * rho},
        {"point light, the vertices beyond its range", {{D3DLIGHT_POINT, 0.5f, {1, 0, 0}, 40, 0, 0, TRUE}}, base},
        {"spot light, the vertices inside its inner cone",
         {{D3DLIGHT_SPOT, 0.5f, {1, 0, 0}, 1000, 0.8f, 1.0f, TRUE}}, base + 0.5f * rho},
        {"spot light, the vertices outside its outer cone",
         {{D3DLIGHT_SPOT, 0.5f, {1, 0, 0}, 1000, 0.2f, 0.3f, TRUE}}, base},
        {"spot light, the vertices between its cones",
         {{D3DLIGHT_SPOT, 0.5f, {1, 0, 0}, 1000, 0.2f, 0.6f, TRUE}}, base + 0.5f * between * rho},
        {"directional and point add up; a disabled light between them adds nothing",
         {{D3DLIGHT_DIRECTIONAL, 0.25f, {1, 0, 0}, 0, 0, 0, TRUE},
          {D3DLIGHT_POINT, 1.0f, {1, 0, 0}, 1000, 0, 0, FALSE},
          {D3DLIGHT_POINT, 0.25f, {1, 0, 0}, 1000, 0, 0, TRUE}},
         base + 0.25f + 0.25f * rho},
    };
    for (const MixRow& row : rows) {
        SCOPED_TRACE(row.name);
        frame(0x00000000, [&] {
            ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection_), D3D_OK);
            ASSERT_EQ(device_->SetTexture(0, white_), D3D_OK);
            DWORD index = 0;
            for (const LightSetup& setup : row.lights) {
                D3DLIGHT8 light{};
                light.Type = setup.type;
                light.Diffuse = {setup.diffuse, setup.diffuse, setup.diffuse, 0};
                light.Position = {0, 0, 50};
                light.Direction = {0, 0, 1};
                light.Range = setup.range;
                light.Attenuation0 = setup.attenuation[0];
                light.Attenuation1 = setup.attenuation[1];
                light.Attenuation2 = setup.attenuation[2];
                light.Falloff = 1;
                light.Theta = setup.theta;
                light.Phi = setup.phi;
                ASSERT_EQ(device_->SetLight(index, &light), D3D_OK);
                ASSERT_EQ(device_->LightEnable(index, setup.enabled), D3D_OK);
                ++index;
            }
            square(320, {0, 0, -1});
            // Light enables persist on the device, so a row turns its lights off again and cannot
            // leak them into a shorter row after it.
            for (DWORD k = 0; k < index; ++k) ASSERT_EQ(device_->LightEnable(k, FALSE), D3D_OK);
        });
        expectProbes(shot_, {{320, 240, grey(row.want)}}, 2, row.name);
    }
}

}  // namespace
}  // namespace conformance
