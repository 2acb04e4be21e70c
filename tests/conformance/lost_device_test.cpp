// Device loss of a full-screen device: focus away and back, Present, TestCooperativeLevel and
// Reset in Direct3D 8's order; what survives a Reset and what blocks it.
#include "tests/conformance/conformance.h"

#include <cstring>

namespace conformance {
namespace {

// Walks a full-screen device through losing and regaining its place in front and checks the codes
// on the way: D3D_OK, D3DERR_DEVICELOST in the background, D3DERR_DEVICENOTRESET once back in
// front, and D3D_OK again only after a successful Reset. The helpers drive the real window, so the
// tests that move the focus skip when the window never had it. Further tests check what a Reset
// wipes, what it keeps and what makes it fail, and a second fixture shows that focus changes do
// not lose a windowed device.
class LostDevice : public DeviceTest {
protected:
    // The program goes to the background: its window is minimised, as alt-tab does to a
    // full-screen program.
    void goToTheBackground() {
        ShowWindow(window_.handle(), SW_MINIMIZE);
        // Polls, since the device may notice the minimising only after ShowWindow returns. Any
        // code but D3D_OK satisfies the wait; the tests then check which one it is.
        waitFor([this] { return device_->TestCooperativeLevel() != D3D_OK; });
    }
    // Restoring the window is not taken as proof of focus: the result of takeFocus() tells the
    // test whether it may expect D3DERR_DEVICENOTRESET.
    bool comeBack() {
        ShowWindow(window_.handle(), SW_RESTORE);
        return window_.takeFocus();
    }
    // Lets the window system's own focus messages of the last change arrive.
    static void settle() {
        Sleep(300);
        pumpMessages();
    }
    void TearDown() override {
        // This also runs after tests that never create other_. The second window goes before the
        // base class does its own teardown.
        other_.destroy();
        DeviceTest::TearDown();
    }
    HRESULT present() { return device_->Present(nullptr, nullptr, nullptr, nullptr); }
    TestWindow other_;
};

TEST_F(LostDevice, FocusAwayAndBackThenReset) {
    SKIP_WITHOUT_DEVICE();
    if (!window_.hasFocus()) GTEST_SKIP() << "the device window never got the focus on this display";
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(present(), D3D_OK);

    goToTheBackground();
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST) << "in the background";
    EXPECT_EQ(present(), D3DERR_DEVICELOST) << "in the background";
    // Work while lost succeeds and is dropped.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);

    ASSERT_TRUE(comeBack()) << "the device window did not get the focus back";
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "back in front";
    // Present keeps answering D3DERR_DEVICELOST even when TestCooperativeLevel already reports
    // D3DERR_DEVICENOTRESET; only the latter tells a program that it is time to call Reset.
    EXPECT_EQ(present(), D3DERR_DEVICELOST) << "back in front, not reset";
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "never recovers by itself";

    ASSERT_EQ(device_->Reset(&parameters_), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK) << "after Reset";
    // Nothing is drawn, so the probe reads the clear colour, enough to show that rendering and
    // reading back work again.
    frame(0x0000FF00, [] {});
    expectProbes(shot_, {{320, 240, 0x00FF00}}, 0, "drawn after Reset");
}

// A Reset before the device can be reset fails and changes nothing: the device stays lost
// until the program is back in front.
TEST_F(LostDevice, ResetInTheBackgroundFails) {
    SKIP_WITHOUT_DEVICE();
    if (!window_.hasFocus()) GTEST_SKIP() << "the device window never got the focus on this display";
    goToTheBackground();
    EXPECT_EQ(device_->Reset(&parameters_), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST) << "after the Reset";
    ASSERT_TRUE(comeBack()) << "the device window did not get the focus back";
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "back in front";
    EXPECT_EQ(device_->Reset(&parameters_), D3D_OK) << "back in front";
}

// Only the program going to the background loses a full-screen device: another window of the
// same program taking the focus, as a message box does, leaves it working.
TEST_F(LostDevice, AnotherWindowOfTheProgramKeepsIt) {
    SKIP_WITHOUT_DEVICE();
    if (!window_.hasFocus()) GTEST_SKIP() << "the device window never got the focus on this display";
    std::string failure;
    ASSERT_TRUE(other_.create(failure)) << failure;
    ASSERT_TRUE(other_.takeFocus()) << "the other window did not get the focus";
    // A wrong loss might show only once late focus messages arrive, so a check without this wait
    // could pass too early.
    settle();
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK) << "another window of the program in front";
    EXPECT_EQ(present(), D3D_OK) << "another window of the program in front";
    ASSERT_TRUE(window_.takeFocus()) << "the device window did not get the focus back";
    settle();
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK) << "the device window in front again";
    frame(0x0000FF00, [] {});
    expectProbes(shot_, {{320, 240, 0x00FF00}}, 0, "drawn with no Reset");
}

// The states set here are moved off their defaults first, so finding the default afterwards shows
// that Reset put it there. The texture stays alive across the Reset and must not block it.
TEST_F(LostDevice, ResetReturnsEveryStateToItsDefault) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DTexture8* texture = solidTexture(4, 4, D3DFMT_X8R8G8B8, {0xFF00FF00});
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, 0x44444444), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    D3DMATRIX moved = identityMatrix();
    moved._41 = 5.0f;
    ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &moved), D3D_OK);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0.2f, -0.7f, 0.5f};
    ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(device_->LightEnable(0, TRUE), D3D_OK);

    ASSERT_EQ(device_->Reset(&parameters_), D3D_OK);

    struct StateRow {
        D3DRENDERSTATETYPE state;
        DWORD want;
    };
    // ZENABLE defaults to D3DZB_TRUE only for a device with an automatic depth buffer, so that row
    // depends on parameters_ asking for one.
    const StateRow kDefaults[] = {{D3DRS_CULLMODE, D3DCULL_CCW}, {D3DRS_ALPHATESTENABLE, FALSE},
                                  {D3DRS_AMBIENT, 0},           {D3DRS_ZENABLE, D3DZB_TRUE},
                                  {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}, {D3DRS_LIGHTING, TRUE}};
    for (const StateRow& row : kDefaults) {
        // A start value that matches no expected one exposes a getter that succeeds without
        // writing.
        DWORD value = 0xDEAD;
        EXPECT_EQ(device_->GetRenderState(row.state, &value), D3D_OK);
        EXPECT_EQ(value, row.want) << "render state " << row.state;
    }
    DWORD op = 0;
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, DWORD(D3DTOP_DISABLE));
    IDirect3DBaseTexture8* bound = texture;
    EXPECT_EQ(device_->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
    D3DMATRIX world{};
    device_->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._41, 0.0f);
    BOOL enabled = TRUE;
    EXPECT_EQ(device_->GetLightEnable(0, &enabled), D3DERR_INVALIDCALL) << "no light is defined after Reset";
}

// Both resources are filled before the Reset and not refilled, so the blue square appears only if
// their contents came through. The blue comes from the texture, as the vertices are white.
TEST_F(LostDevice, ManagedAndSystemMemoryResourcesSurviveReset) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DTexture8* texture = solidTexture(8, 8, D3DFMT_X8R8G8B8, {0xFF0000FF});
    ASSERT_NE(texture, nullptr);
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(6 * sizeof(TexturedVertex), D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING,
                                          kTexturedFvf, D3DPOOL_SYSTEMMEM, &buffer),
              D3D_OK);
    keep(buffer);
    std::vector<TexturedVertex> quad = texturedQuad(100, 100, 300, 300, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1);
    BYTE* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, quad.data(), quad.size() * sizeof(TexturedVertex));
    ASSERT_EQ(buffer->Unlock(), D3D_OK);

    ASSERT_EQ(device_->Reset(&parameters_), D3D_OK);

    frame(0x00000000, [&] {
        // Reset dropped the bindings, so texture, stream and vertex format are set again; only the
        // resources themselves survive.
        ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
        ASSERT_EQ(device_->SetStreamSource(0, buffer, sizeof(TexturedVertex)), D3D_OK);
        ASSERT_EQ(device_->SetVertexShader(kTexturedFvf), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    });
    expectProbes(shot_, {{200, 200, 0x0000FF}, {50, 50, 0x000000}}, 1,
                 "managed texture on a system-memory quad after Reset");
}

TEST_F(LostDevice, DefaultPoolResourceBlocksResetUntilReleased) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DVertexBuffer8* buffer = nullptr;
    // Not handed to keep(), because the test must release the buffer itself, midway, to unblock
    // the Reset.
    ASSERT_EQ(device_->CreateVertexBuffer(256, D3DUSAGE_WRITEONLY, kColourFvf, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    EXPECT_EQ(device_->Reset(&parameters_), D3DERR_INVALIDCALL) << "Reset with a DEFAULT buffer alive";
    // A refused Reset still costs the device: it now needs a successful one before it works again.
    // The code depends on the focus, D3DERR_DEVICENOTRESET with it and D3DERR_DEVICELOST without,
    // so this test can also run on a display that never gives the focus.
    EXPECT_EQ(device_->TestCooperativeLevel(), window_.hasFocus() ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST)
        << "a failed Reset leaves the device lost";
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(buffer->Release(), 0u);
    if (window_.hasFocus()) {
        EXPECT_EQ(device_->Reset(&parameters_), D3D_OK);
        EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    }
}

// With its window gone the device cannot come back in front, so it reports D3DERR_DEVICELOST
// rather than D3DERR_DEVICENOTRESET, and Reset fails the same way.
TEST_F(LostDevice, DeviceOutlivingItsWindowStaysLostAndReleases) {
    SKIP_WITHOUT_DEVICE();
    frame(0x0000FF00, [] {});
    window_.destroy();
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Reset(&parameters_), D3DERR_DEVICELOST);
    // TearDown's Release must come back 0 without touching the window.
}

class WindowedDevice : public DeviceTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, and the device must be
    // created from these values. Direct3D 8 accepts only the default presentation interval for a
    // windowed device.
    WindowedDevice() {
        parameters_ = gameParameters(0, 0, D3DFMT_UNKNOWN);
        parameters_.Windowed = TRUE;
        parameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters_.BackBufferCount = 1;
        parameters_.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    }
};

TEST_F(WindowedDevice, FocusChangesDoNotLoseIt) {
    SKIP_WITHOUT_DEVICE();
    TestWindow other;
    std::string failure;
    ASSERT_TRUE(other.create(failure)) << failure;
    other.takeFocus();
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    other.destroy();
}

}  // namespace
}  // namespace conformance
