// Presentation of a mode smaller than the screen: scaled as large as fits at 4:3 (a windowed
// picture at its own shape), black bars, never flipped. Read at the screen's size,
// GetFrontBuffer returns what the window shows.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

class ScaledPresent : public DeviceTest {
protected:
    D3DDISPLAYMODE desktop() {
        D3DDISPLAYMODE mode{};
        d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
        return mode;
    }
};

TEST_F(ScaledPresent, ModeFillsTheScreenWidthWithBarsAboveAndBelow) {
    SKIP_WITHOUT_DEVICE();
    D3DDISPLAYMODE screen = desktop();
    // Direct3D 8 may switch the display to the device's mode; our device keeps the desktop's.
    if (screen.Width == kWidth && screen.Height == kHeight)
        GTEST_SKIP() << "the display switched to 640x480 itself: nothing is scaled";
    if (screen.Width != 1280 || screen.Height != 1024) GTEST_SKIP() << "expects the 1280x1024 screen of ./test";
    // Top half red, bottom half blue: 640x480 doubles to 1280x960, 32 rows of bar each side.
    frame(0x000000FF, [&] {
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, colourQuad(0, 0, 640, 240, 0.0f, 0xFFFF0000), kColourFvf);
    });
    Readback shot = Readback::frontBuffer(device_, screen.Width, screen.Height);
    ASSERT_EQ(shot.result(), D3D_OK);
    expectProbes(shot,
                 {{640, 5, 0x000000}, {640, 29, 0x000000}, {640, 1018, 0x000000}, {640, 995, 0x000000},
                  {640, 36, 0xFF0000}, {4, 300, 0xFF0000}, {1275, 300, 0xFF0000}, {640, 500, 0xFF0000},
                  {640, 530, 0x0000FF}, {640, 986, 0x0000FF}, {4, 900, 0x0000FF}},
                 2, "640x480 on 1280x1024");
    // The mode-sized read is the picture itself, unscaled.
    expectProbes(Readback::frontBuffer(device_), {{320, 10, 0xFF0000}, {320, 470, 0x0000FF}}, 0, "640x480 read");
}

// Every full-screen mode is shown at 4:3, whatever its own shape: on the 1280x1024 screen each
// lands on the same 1280x960 rectangle, red above the middle and blue below it.
TEST_F(ScaledPresent, EveryModeIsShownAt4To3) {
    SKIP_WITHOUT_DEVICE();
    if (currentImplementation() != Implementation::OpenGlDevice)
        GTEST_SKIP() << "Direct3D 8 switches the display to the mode; a 4:3 picture on a screen that "
                        "keeps its own mode is our device's";
    D3DDISPLAYMODE screen = desktop();
    if (screen.Width != 1280 || screen.Height != 1024) GTEST_SKIP() << "expects the 1280x1024 screen of ./test";
    struct Row {
        const char* name;
        UINT width, height;
    };
    const Row rows[] = {
        {"4:3", 1024, 768},
        {"16:9", 1280, 720},
        {"16:10", 1280, 800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        parameters_.BackBufferWidth = row.width;
        parameters_.BackBufferHeight = row.height;
        ASSERT_EQ(device_->Reset(&parameters_), D3D_OK);
        float w = float(row.width), h = float(row.height);
        frame(0x000000FF, [&] {
            ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
            drawUp(D3DPT_TRIANGLELIST, colourQuad(0, 0, w, h / 2, 0.0f, 0xFFFF0000), kColourFvf);
        });
        expectProbes(Readback::frontBuffer(device_, screen.Width, screen.Height),
                     {{640, 29, 0x000000}, {640, 995, 0x000000}, {2, 34, 0xFF0000}, {1277, 34, 0xFF0000},
                      {640, 508, 0xFF0000}, {640, 516, 0x0000FF}, {2, 989, 0x0000FF}, {1277, 989, 0x0000FF}},
                     2, row.name);
    }
}

// A windowed picture keeps its own shape: 640x360 in the 640x480 window has 60 rows of bar
// above and below.
class WindowedPresent : public DeviceTest {
protected:
    WindowedPresent() {
        parameters_ = gameParameters(640, 360, D3DFMT_UNKNOWN);
        parameters_.Windowed = TRUE;
        parameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters_.BackBufferCount = 1;
        parameters_.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    }
};

TEST_F(WindowedPresent, KeepsThePicturesOwnShape) {
    SKIP_WITHOUT_DEVICE();
    if (currentImplementation() != Implementation::OpenGlDevice)
        GTEST_SKIP() << "how a windowed picture of another size fills its window is our device's";
    frame(0x000000FF, [&] {
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
        drawUp(D3DPT_TRIANGLELIST, colourQuad(0, 0, 640, 180, 0.0f, 0xFFFF0000), kColourFvf);
    });
    expectProbes(Readback::frontBuffer(device_),
                 {{320, 57, 0x000000}, {320, 422, 0x000000}, {2, 62, 0xFF0000}, {637, 62, 0xFF0000},
                  {320, 237, 0xFF0000}, {320, 243, 0x0000FF}, {2, 417, 0x0000FF}, {637, 417, 0x0000FF}},
                 2, "640x360 in a 640x480 window");
}

}  // namespace
}  // namespace conformance
