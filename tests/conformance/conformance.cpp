// The conformance cases' windows, device fixture, vertices and readback.
#include "tests/conformance/conformance.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace conformance {

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(window, message, w, l);
}

}  // namespace

bool TestWindow::create(std::string& failure) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "ConformanceWindow";
    RegisterClassA(&windowClass);  // fails harmlessly when an earlier case registered it
    hwnd_ = CreateWindowExA(0, "ConformanceWindow", "Conformance", WS_POPUP | WS_VISIBLE, 0, 0,
                            int(kWidth), int(kHeight), nullptr, nullptr, instance, nullptr);
    if (!hwnd_) {
        failure = "CreateWindowExA made no window (no display?)";
        return false;
    }
    ShowWindow(hwnd_, SW_SHOW);
    return true;
}

void TestWindow::destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    pumpMessages();
}

bool TestWindow::takeFocus() {
    return waitFor([this] {
        if (hasFocus()) return true;
        SetForegroundWindow(hwnd_);
        SetFocus(hwnd_);
        return false;
    });
}

bool TestWindow::hasFocus() const { return GetFocus() == hwnd_; }

void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}


bool waitFor(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (true) {
        pumpMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

D3DPRESENT_PARAMETERS gameParameters(UINT width, UINT height, D3DFORMAT format) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = format;
    p.BackBufferCount = 2;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.Windowed = FALSE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24X8;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

Readback::Readback(IDirect3DDevice8* device, UINT width, UINT height) : width_(width), height_(height) {
    IDirect3DSurface8* surface = nullptr;
    result_ = device->CreateImageSurface(width, height, D3DFMT_A8R8G8B8, &surface);
    if (FAILED(result_)) return;
    result_ = device->GetFrontBuffer(surface);
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(result_)) result_ = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    if (SUCCEEDED(result_)) {
        pixels_.resize(std::size_t(width) * height);
        for (UINT y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const BYTE*>(locked.pBits) + std::size_t(y) * locked.Pitch;
            for (UINT x = 0; x < width; ++x) {
                const BYTE* p = row + 4 * x;  // B, G, R, A
                pixels_[std::size_t(y) * width + x] = D3DCOLOR_ARGB(p[3], p[2], p[1], p[0]);
            }
        }
        surface->UnlockRect();
    }
    surface->Release();
}

D3DCOLOR Readback::at(int x, int y) const {
    if (x < 0 || y < 0 || UINT(x) >= width_ || UINT(y) >= height_ || pixels_.empty()) return 0xDEADBEEF;
    return pixels_[std::size_t(y) * width_ + UINT(x)];
}

bool colorNear(D3DCOLOR got, D3DCOLOR want, int tolerance) {
    for (int shift : {0, 8, 16}) {
        int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

std::string hex(D3DCOLOR colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(colour));
    return text;
}

void expectProbes(const Readback& shot, const std::vector<Probe>& probes, int tolerance, const char* row) {
    for (const Probe& p : probes) {
        D3DCOLOR got = shot.at(p.x, p.y);
        EXPECT_TRUE(colorNear(got, p.want, tolerance))
            << row << ": at (" << p.x << "," << p.y << ") expected " << hex(p.want & 0xFFFFFF)
            << " got " << hex(got & 0xFFFFFF) << " (tolerance " << tolerance << ")";
    }
}

std::vector<ColourVertex> colourQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour) {
    return {{x0, y0, z, 1.0f, colour}, {x1, y0, z, 1.0f, colour}, {x1, y1, z, 1.0f, colour},
            {x0, y0, z, 1.0f, colour}, {x1, y1, z, 1.0f, colour}, {x0, y1, z, 1.0f, colour}};
}

std::vector<TexturedVertex> texturedQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour,
                                         float u0, float v0, float u1, float v1) {
    return {{x0, y0, z, 1.0f, colour, u0, v0}, {x1, y0, z, 1.0f, colour, u1, v0},
            {x1, y1, z, 1.0f, colour, u1, v1}, {x0, y0, z, 1.0f, colour, u0, v0},
            {x1, y1, z, 1.0f, colour, u1, v1}, {x0, y1, z, 1.0f, colour, u0, v1}};
}

D3DMATRIX identityMatrix() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DMATRIX perspective(float fovY, float aspect, float nearZ, float farZ) {
    D3DMATRIX m{};
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float q = farZ / (farZ - nearZ);
    m._11 = yScale / aspect;
    m._22 = yScale;
    m._33 = q;
    m._34 = 1.0f;
    m._43 = -q * nearZ;
    return m;
}

void DeviceTest::SetUp() {
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d_) {
        skip_ = "no Direct3D 8: Direct3DCreate8 returned null (no display or no OpenGL 3.3)";
        return;
    }
    if (!window_.create(skip_)) return;
    window_.takeFocus();
    HRESULT hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_.handle(),
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters_, &device_);
    if (FAILED(hr)) {
        device_ = nullptr;
        skip_ = "CreateDevice failed with " + hex(D3DCOLOR(hr)) + " for " +
                std::to_string(parameters_.BackBufferWidth) + "x" + std::to_string(parameters_.BackBufferHeight);
        return;
    }
    ASSERT_EQ(device_->GetDeviceCaps(&caps_), D3D_OK);
}

void DeviceTest::TearDown() {
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) (*it)->Release();
    owned_.clear();
    if (device_) {
        EXPECT_EQ(device_->Release(), 0u) << "the device outlived its last Release";
    }
    device_ = nullptr;
    window_.destroy();
    if (d3d_) {
        EXPECT_EQ(d3d_->Release(), 0u);
    }
    d3d_ = nullptr;
}

void DeviceTest::frame(D3DCOLOR clear, const std::function<void()>& draw) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    draw();
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

IDirect3DTexture8* DeviceTest::solidTexture(UINT width, UINT height, D3DFORMAT format,
                                            const std::vector<D3DCOLOR>& levelColours, UINT levels) {
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture))) return nullptr;
    keep(texture);
    for (DWORD k = 0; k < texture->GetLevelCount(); ++k) {
        D3DCOLOR c = levelColours[std::min<std::size_t>(k, levelColours.size() - 1)];
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(k, &desc);
        D3DLOCKED_RECT locked{};
        if (FAILED(texture->LockRect(k, &locked, nullptr, 0))) return nullptr;
        for (UINT y = 0; y < desc.Height; ++y) {
            BYTE* row = static_cast<BYTE*>(locked.pBits) + std::size_t(y) * locked.Pitch;
            for (UINT x = 0; x < desc.Width; ++x) {
                DWORD a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                switch (format) {
                case D3DFMT_R5G6B5:
                    reinterpret_cast<WORD*>(row)[x] = WORD(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
                    break;
                case D3DFMT_X1R5G5B5:
                case D3DFMT_A1R5G5B5:
                    reinterpret_cast<WORD*>(row)[x] =
                        WORD(((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                    break;
                case D3DFMT_A4R4G4B4:
                    reinterpret_cast<WORD*>(row)[x] = WORD(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
                    break;
                default: reinterpret_cast<DWORD*>(row)[x] = c; break;
                }
            }
        }
        texture->UnlockRect(k);
    }
    return texture;
}

IDirect3DTexture8* DeviceTest::imageTexture(UINT width, UINT height, const std::vector<D3DCOLOR>& texels) {
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(device_->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture)))
        return nullptr;
    keep(texture);
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return nullptr;
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + std::size_t(y) * locked.Pitch)[x] =
                texels[std::size_t(y) * width + x];
    texture->UnlockRect(0);
    return texture;
}

}  // namespace conformance
