// Clear, scenes, Present and the front-buffer readback on a 640x480 full-screen device.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

// Checks what Clear leaves in the back buffer, when Present brings it to the front buffer, and
// which surfaces GetFrontBuffer accepts. Plain clears serve as pictures, so frame() gets an empty
// draw function, and grid() spreads the probes over the target. frame() fills shot_ from the back
// buffer before it presents; the front buffer is read separately through Readback::frontBuffer().
// A second fixture puts a window on the desktop, where the front buffer can also be read as the
// whole screen.
class ClearPresent : public DeviceTest {};

// A 3x3 grid over the target, away from every edge.
std::vector<Probe> grid(D3DCOLOR want) {
    std::vector<Probe> probes;
    for (int y : {120, 240, 360})
        for (int x : {160, 320, 480}) probes.push_back({x, y, want});
    return probes;
}

TEST_F(ClearPresent, ClearColourIsWhatThePresentedFrameShows) {
    SKIP_WITHOUT_DEVICE();
    // The game's sky blue, then colours with full and empty channels.
    for (D3DCOLOR colour : {0x0099B2FFu, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFFFFFFFFu}) {
        frame(colour, [] {});
        expectProbes(shot_, grid(colour), 0, hex(colour).c_str());
    }
}

TEST_F(ClearPresent, ClearRectanglesStopAtTheirEdges) {
    SKIP_WITHOUT_DEVICE();
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0), D3D_OK);
    D3DRECT rects[] = {{100, 100, 200, 150}, {600, 400, 700, 500}};  // the second runs off the target
    ASSERT_EQ(device_->Clear(2, rects, D3DCLEAR_TARGET, 0x000000FF, 1.0f, 0), D3D_OK);
    // Right and bottom are exclusive, so (199, 149) is the first rectangle's last blue pixel. The
    // second one is cut at the target's edge and ends at (639, 479).
    expectProbes(Readback::backBuffer(device_),
                 {{100, 100, 0x0000FF}, {199, 149, 0x0000FF}, {99, 100, 0xFF0000}, {100, 99, 0xFF0000},
                  {200, 149, 0xFF0000}, {199, 150, 0xFF0000}, {600, 400, 0x0000FF}, {639, 479, 0x0000FF},
                  {599, 400, 0xFF0000}, {320, 240, 0xFF0000}},
                 0, "two rectangles on red");
}

TEST_F(ClearPresent, FrontBufferHoldsTheLastPresentedFrame) {
    SKIP_WITHOUT_DEVICE();
    frame(0x00FF0000, [] {});
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x0000FF00, 1.0f, 0), D3D_OK);
    // A readback that took the back buffer by mistake would show green here.
    expectProbes(Readback::frontBuffer(device_), grid(0xFF0000), 0, "green drawn, not presented");
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    Readback front = Readback::frontBuffer(device_);
    expectProbes(front, grid(0x00FF00), 0, "green presented");
    EXPECT_EQ(front.at(0, 0) >> 24, 0xFFu) << "alpha of an X8R8G8B8 front buffer reads opaque";
}

TEST_F(ClearPresent, InvalidFrontBufferReadsAreRefused) {
    SKIP_WITHOUT_DEVICE();
    IDirect3DSurface8* surface = nullptr;
    // The format is the accepted one, so only the size can be the reason for the refusal.
    ASSERT_EQ(device_->CreateImageSurface(320, 240, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    EXPECT_EQ(device_->GetFrontBuffer(surface), D3DERR_INVALIDCALL) << "a surface of neither the mode's nor the screen's size";
    surface->Release();
    // Now the size is right and only the format is wrong.
    ASSERT_EQ(device_->CreateImageSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, &surface), D3D_OK);
    EXPECT_EQ(device_->GetFrontBuffer(surface), D3DERR_INVALIDCALL) << "not A8R8G8B8";
    surface->Release();
}

TEST_F(ClearPresent, DisplayModeIsTheRequestedMode) {
    SKIP_WITHOUT_DEVICE();
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(device_->GetDisplayMode(&mode), D3D_OK);
    EXPECT_EQ(mode.Width, kWidth);
    EXPECT_EQ(mode.Height, kHeight);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // The case sets no viewport, so this is the one the device starts with, and it must cover the
    // whole target.
    D3DVIEWPORT8 viewport{};
    ASSERT_EQ(device_->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, kWidth);
    EXPECT_EQ(viewport.Height, kHeight);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
}

// A windowed device whose 640x480 window stands at (200, 100) on the screen.
class WindowedFrontBuffer : public DeviceTest {
protected:
    // Runs before SetUp(), which creates the window at windowPlace_ and the device from
    // parameters_. A width and height of 0 let the back buffer take the size of the window's
    // client area. Direct3D 8 accepts only the default interval for a windowed device, so the
    // immediate one from gameParameters() is replaced.
    WindowedFrontBuffer() {
        parameters_ = gameParameters(0, 0, D3DFMT_UNKNOWN);
        parameters_.Windowed = TRUE;
        parameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters_.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
        windowPlace_ = {kLeft, kTop};
    }
    static constexpr int kLeft = 200, kTop = 100;
};

// Windowed, the front buffer is the screen: a surface of the display mode's size, with the
// window's picture at the window's place.
TEST_F(WindowedFrontBuffer, TakesTheDisplayModesSizeWithTheWindowAtItsPlace) {
    SKIP_WITHOUT_DEVICE();
    D3DDISPLAYMODE screen{};
    ASSERT_EQ(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &screen), D3D_OK);
    // The probes reach 10 pixels beyond the window, so 40 leaves room for them. The smallest
    // screen accepted is 200 + 640 + 40 = 880 by 100 + 480 + 40 = 620.
    if (screen.Width < kLeft + kWidth + 40 || screen.Height < kTop + kHeight + 40)
        GTEST_SKIP() << "the screen is too small to show the window with room around it";
    frame(0x00FF0000, [] {});
    Readback whole = Readback::frontBuffer(device_, screen.Width, screen.Height);
    // The first column and row past the window, 840 and 580: probes at 830 and 570 are inside it,
    // those at 850 and 590 outside.
    const int right = kLeft + int(kWidth), bottom = kTop + int(kHeight);
    expectProbes(whole,
                 {{kLeft + 10, kTop + 10, 0xFF0000}, {kLeft + 320, kTop + 240, 0xFF0000},
                  {right - 10, bottom - 10, 0xFF0000}},
                 0, "inside the window");
    expectProbes(whole,
                 {{kLeft - 10, kTop + 240, 0x000000}, {kLeft + 320, kTop - 10, 0x000000},
                  {right + 10, kTop + 240, 0x000000}, {kLeft + 320, bottom + 10, 0x000000}},
                 0, "around the window");
    EXPECT_EQ(whole.at(kLeft - 10, kTop - 10) >> 24, 0xFFu) << "the screen around the window reads opaque";
    // The back buffer's size (here also the window's) still reads the frame alone.
    expectProbes(Readback::frontBuffer(device_), {{10, 10, 0xFF0000}, {630, 470, 0xFF0000}}, 0,
                 "the window's size");
    IDirect3DSurface8* surface = nullptr;
    // Full height and the accepted format, so the width alone is at fault.
    ASSERT_EQ(device_->CreateImageSurface(screen.Width / 2, screen.Height, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    EXPECT_EQ(device_->GetFrontBuffer(surface), D3DERR_INVALIDCALL) << "half the screen's width";
    surface->Release();
}

}  // namespace
}  // namespace conformance
