// A device on the recording double for the loader tests: a window, Direct3D and a 640 x 480
// full-screen device, released in reverse order.
#pragma once

#include <gtest/gtest.h>

#include <d3d8.h>
#include <fake.h>
#include <windows.h>

// Gives each test a new device and an empty call log, so that expected calls start with the test's
// own. SetUp resets the double, then makes the window, Direct3D and the device in the order they
// depend on each other. TearDown undoes this and fails if something still holds the device.
class FakeDevice : public ::testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LoaderTest";
        ASSERT_NE(RegisterClassA(&wc), 0);
        window = CreateWindowExA(0, "LoaderTest", "Loader", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        ASSERT_NE(window, nullptr);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
        fake::clearLog();
    }

    void TearDown() override {
        // The null checks matter when an ASSERT ended SetUp early and later objects were not
        // created.
        if (device) {
            EXPECT_EQ(device->Release(), 0u) << "every loaded object released its device";
        }
        if (d3d) d3d->Release();
        if (window) DestroyWindow(window);
        // Cleared because some tests run TearDown and SetUp again by hand.
        device = nullptr;
        d3d = nullptr;
        window = nullptr;
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};
