// The conformance cases' windows, device fixture, vertices and readback.
#include "tests/conformance/conformance.h"

#include <algorithm>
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

bool TestWindow::create(std::string& failure, int x, int y) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "ConformanceWindow";
    RegisterClassA(&windowClass);  // fails harmlessly when an earlier case registered it
    // WS_POPUP has neither border nor caption, so the 640x480 asked for here is all client area.
    hwnd_ = CreateWindowExA(0, "ConformanceWindow", "Conformance", WS_POPUP | WS_VISIBLE, x, y,
                            int(kWidth), int(kHeight), nullptr, nullptr, instance, nullptr);
    if (!hwnd_) {
        failure = "CreateWindowExA made no window (no display?)";
        return false;
    }
    ShowWindow(hwnd_, SW_SHOW);
    return true;
}

// Registers no class itself, so a create() must have run earlier in the process.
bool TestWindow::createChild(std::string& failure, HWND parent) {
    hwnd_ = CreateWindowExA(0, "ConformanceWindow", "Child", WS_CHILD | WS_VISIBLE, 0, 0, 64, 64, parent, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_) failure = "CreateWindowExA made no child window";
    return hwnd_ != nullptr;
}

// Does no harm without a window or when called twice: the null handle skips DestroyWindow. The
// pump then handles what the destruction left queued, so the next window does not start with it.
void TestWindow::destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    pumpMessages();
}

// Focus arrives through messages, so each pass checks first and asks again if it is still missing;
// waitFor pumps between the passes. Returns false when the time runs out.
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


// The condition is tested before the deadline, so it is tried at least once, and one that comes
// true during the last sleep still counts. The steady clock keeps the limit independent of changes
// to the system time.
bool waitFor(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (true) {
        pumpMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Fields not set here stay zero. That leaves hDeviceWindow null, so the device presents to the
// focus window given to CreateDevice, and leaves the lockable back buffer flag off, which is why
// Readback copies the back buffer before locking.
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

// Returns false so that take() can fail in one statement. Clearing the pixels matters because
// width_ and height_ may already be set by then: at() recognises the failure by the empty vector.
bool Readback::fail(HRESULT result, const char* call) {
    result_ = result;
    failedCall_ = call;
    pixels_.clear();
    return false;
}

// Needs width_ and height_ set beforehand and the surface locked throughout.
bool Readback::take(const D3DLOCKED_RECT& locked, D3DFORMAT format) {
    // 5- and 6-bit channels widen as hardware does: the top bits repeat below.
    auto widen5 = [](unsigned v) { return (v << 3) | (v >> 2); };
    // Repeating the top bits maps full intensity to full intensity: 63 gives 252 | 3 = 255, and 31
    // in five bits gives 248 | 7 = 255. A plain shift would stop at 252 and 248, and white would
    // not read back as white.
    auto widen6 = [](unsigned v) { return (v << 2) | (v >> 4); };
    pixels_.resize(std::size_t(width_) * height_);
    for (UINT y = 0; y < height_; ++y) {
        // Pitch is the distance in bytes between rows and may be larger than the width times the
        // pixel size, so rows cannot be read as one run.
        const auto* row = static_cast<const BYTE*>(locked.pBits) + std::size_t(y) * locked.Pitch;
        for (UINT x = 0; x < width_; ++x) {
            D3DCOLOR& pixel = pixels_[std::size_t(y) * width_ + x];
            if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
                const BYTE* p = row + 4 * x;  // B, G, R, A
                // For X8R8G8B8 the fourth byte has no defined meaning but is passed on as alpha;
                // colorNear ignores it.
                pixel = D3DCOLOR_ARGB(p[3], p[2], p[1], p[0]);
                continue;
            }
            // Texels of 16 bits are stored low byte first: bytes 0x00, 0xF8 make 0xF800, which in
            // R5G6B5 is red 31, green 0, blue 0 and becomes 0xFFFF0000.
            unsigned w = unsigned(row[2 * x]) | unsigned(row[2 * x + 1]) << 8;
            if (format == D3DFMT_R5G6B5)
                pixel = D3DCOLOR_ARGB(0xFF, widen5(w >> 11), widen6((w >> 5) & 0x3F), widen5(w & 0x1F));
            else if (format == D3DFMT_X1R5G5B5)
                pixel = D3DCOLOR_ARGB(0xFF, widen5((w >> 10) & 0x1F), widen5((w >> 5) & 0x1F), widen5(w & 0x1F));
            else
                return fail(E_NOTIMPL, "a back buffer format the readback does not know");
        }
    }
    // Success is recorded after the last pixel. A Readback starts as E_FAIL with "nothing read",
    // so one that was never filled counts as failed.
    result_ = D3D_OK;
    failedCall_.clear();
    return true;
}

// Each step runs only if the one before succeeded, and the first failure is the one recorded.
// GetBackBuffer adds a reference to the surface, so both surfaces are released on the way out; one
// left over could keep the device alive past the check in DeviceTest::TearDown. The pixels are
// copied into the result and outlive the surfaces.
Readback Readback::backBuffer(IDirect3DDevice8* device) {
    Readback shot;
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* copy = nullptr;
    D3DSURFACE_DESC desc{};
    HRESULT hr = device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    if (FAILED(hr)) {
        shot.fail(hr, "GetBackBuffer");
        return shot;
    }
    if (FAILED(hr = back->GetDesc(&desc))) {
        shot.fail(hr, "GetDesc of the back buffer");
    } else if (FAILED(hr = device->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copy))) {
        shot.fail(hr, "CreateImageSurface in the back buffer's format");
    } else if (FAILED(hr = device->CopyRects(back, nullptr, 0, copy, nullptr))) {
        shot.fail(hr, "CopyRects from the back buffer");
    } else {
        D3DLOCKED_RECT locked{};
        if (FAILED(hr = copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            shot.fail(hr, "LockRect of the copy");
        } else {
            // The size must be in place before take(), which takes its loop bounds and the pixel
            // count from it.
            shot.width_ = desc.Width;
            shot.height_ = desc.Height;
            shot.take(locked, desc.Format);
            copy->UnlockRect();
        }
    }
    // Still null when GetDesc or CreateImageSurface failed.
    if (copy) copy->Release();
    back->Release();
    return shot;
}

// GetFrontBuffer delivers A8R8G8B8 whatever the display format, so unlike backBuffer this asks for
// no description. The caller's width and height must match the screen.
Readback Readback::frontBuffer(IDirect3DDevice8* device, UINT width, UINT height) {
    Readback shot;
    IDirect3DSurface8* surface = nullptr;
    HRESULT hr = device->CreateImageSurface(width, height, D3DFMT_A8R8G8B8, &surface);
    if (FAILED(hr)) {
        shot.fail(hr, "CreateImageSurface");
        return shot;
    }
    D3DLOCKED_RECT locked{};
    if (FAILED(hr = device->GetFrontBuffer(surface))) {
        shot.fail(hr, "GetFrontBuffer");
    } else if (FAILED(hr = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        shot.fail(hr, "LockRect of the front buffer's copy");
    } else {
        shot.width_ = width;
        shot.height_ = height;
        shot.take(locked, D3DFMT_A8R8G8B8);
        surface->UnlockRect();
    }
    surface->Release();
    return shot;
}

// The test for an empty vector covers a read that failed after the size was set, as with an
// unknown format.
D3DCOLOR Readback::at(int x, int y) const {
    if (x < 0 || y < 0 || UINT(x) >= width_ || UINT(y) >= height_ || pixels_.empty()) return 0xDEADBEEF;
    return pixels_[std::size_t(y) * width_ + UINT(x)];
}

// The shifts leave out the top byte, so expected colours may be written without alpha. The
// tolerance is inclusive: 0x84 against 0x81 differs by 3, which passes at 3 and fails at 2. The
// channels become signed first, since an unsigned difference would wrap below zero.
bool colorNear(D3DCOLOR got, D3DCOLOR want, int tolerance) {
    for (int shift : {0, 8, 16}) {
        int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// Also prints HRESULTs, so E_FAIL shows as 0x80004005. The text takes ten characters and a
// terminator, within the sixteen.
std::string hex(D3DCOLOR colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(colour));
    return text;
}

// The row name goes into each message because ConformanceTest::TearDown searches the text for it
// to match a failure with an allowed difference. The checks do not stop at the first bad probe, so
// one run shows them all.
void expectProbes(const Readback& shot, const std::vector<Probe>& probes, int tolerance, const char* row) {
    if (shot.result() != D3D_OK) {
        ADD_FAILURE() << row << ": nothing to probe, " << shot.failedCall() << " failed with "
                      << hex(D3DCOLOR(shot.result()));
        return;
    }
    for (const Probe& p : probes) {
        D3DCOLOR got = shot.at(p.x, p.y);
        EXPECT_TRUE(colorNear(got, p.want, tolerance))
            << row << ": at (" << p.x << "," << p.y << ") expected " << hex(p.want & 0xFFFFFF)
            << " got " << hex(got & 0xFFFFFF) << " (tolerance " << tolerance << ")";
    }
}

// The order is top left, top right, bottom right, then top left, bottom right, bottom left, with y
// growing downwards. The culling cases reverse the winding by swapping vertices 1 with 2 and 4
// with 5, so they depend on this order.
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

// For row vectors: depth becomes q * z - q * nearZ and w becomes z, so after the division nearZ
// gives 0 and farZ gives 1. With 30 and 50000, q is about 1.0006, and z = 50000 gives 50030 - 30 =
// 50000, divided by w = 1. The angle is in radians, and farZ must differ from nearZ.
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

Implementation currentImplementation() {
#ifdef _WIN32
    // Wine's ntdll exports its version; Windows' does not.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // One Windows build serves both systems, so this is decided at run time; the other two are
    // fixed when compiling.
    return ntdll && GetProcAddress(ntdll, "wine_get_version") ? Implementation::Wine : Implementation::Windows;
#elif defined(ZANDOR_CONFORMANCE_ON_RECORDING_DOUBLE)
    return Implementation::RecordingDouble;
#else
    return Implementation::OpenGlDevice;
#endif
}

const char* implementationName(Implementation implementation) {
    switch (implementation) {
    case Implementation::OpenGlDevice: return "our OpenGL device";
    case Implementation::RecordingDouble: return "the recording double";
    case Implementation::Wine: return "Wine";
    case Implementation::Windows: return "Windows";
    }
    // Reached only by a value outside the enumeration; callers still get a printable string.
    return "?";
}

namespace {

// Valid only while a case runs, as GoogleTest has no current test otherwise. Parameterised cases
// carry their prefix and parameter name, as in
// "Formats/BackBufferFormats.ClearColourIsQuantisedToTheFormat/R5G6B5".
std::string currentTestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A trailing ".*" loses its star but keeps the dot: "WBuffer.*" compares the eight characters
// "WBuffer.", so a suite called WBufferMore does not match. Other patterns must equal the whole
// name.
bool namesCase(const char* listed, const std::string& name) {
    const std::string pattern = listed;
    if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return name == pattern;
}

}  // namespace

// The skips come before the reporter is installed, so they reach GoogleTest directly and stop the
// body from running. From then on, failures on this thread collect in intercepted_ until TearDown
// sorts them; failures on other threads are not held back.
void ConformanceTest::SetUp() {
    std::string name = currentTestName();
    Implementation here = currentImplementation();
    // allowed_ keeps pointers into the constant table, in table order, and that order decides
    // which entry claims a failure.
    for (const AllowedDifference& difference : kAllowedDifferences)
        if (difference.on == here && namesCase(difference.test, name)) allowed_.push_back(&difference);
    for (const AllowedDifference* difference : allowed_) {
        if (difference->outcome == Outcome::Crashes)
            GTEST_SKIP() << "not run on " << implementationName(here) << ", where it crashes the program: "
                         << difference->reason;
        if (difference->outcome == Outcome::CannotRun)
            GTEST_SKIP() << "not run on " << implementationName(here) << ": " << difference->reason;
    }
    if (allowed_.empty()) return;
    // The reporter writes to this array through a plain pointer, so the array must exist first and
    // outlive it.
    intercepted_ = std::make_unique<::testing::TestPartResultArray>();
    reporter_ = std::make_unique<::testing::ScopedFakeTestPartResultReporter>(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, intercepted_.get());
}

void ConformanceTest::TearDown() {
    // Without a reporter nothing was set aside: no entry applied, or SetUp skipped the case.
    if (!reporter_) return;
    // Gives reporting back to GoogleTest. It must come first, or the failures raised below would
    // land in the very array being read.
    reporter_.reset();
    std::vector<int> shown(allowed_.size(), 0);
    std::vector<std::string> example(allowed_.size());
    const char* skipped = nullptr;
    for (int i = 0; i < intercepted_->size(); ++i) {
        const ::testing::TestPartResult& result = intercepted_->GetTestPartResult(i);
        if (result.skipped()) skipped = result.message();
        if (!result.failed()) continue;
        std::string message = result.message();
        // Finds the first entry that has no row or whose row text occurs in the message. An entry
        // without a row claims whatever reaches it, so one placed ahead of a row's entry leaves
        // that entry with no failures.
        std::size_t k = 0;
        while (k < allowed_.size() && allowed_[k]->row && message.find(allowed_[k]->row) == std::string::npos) ++k;
        if (k < allowed_.size()) {
            if (shown[k]++ == 0) example[k] = firstLine(message);
            continue;
        }
        // Matches no entry, so it is reported at its original place. A result may lack a file or
        // have a negative line, hence the substitutes.
        ADD_FAILURE_AT(result.file_name() ? result.file_name() : "?", std::max(result.line_number(), 0)) << message;
    }
    std::string reasons;
    for (std::size_t k = 0; k < allowed_.size(); ++k) {
        const AllowedDifference& difference = *allowed_[k];
        std::string what = difference.row ? std::string("row \"") + difference.row + "\"" : std::string("the case");
        // No failure matched this entry, so it is out of date, unless the case skipped itself and
        // so proved nothing.
        if (shown[k] == 0) {
            if (!skipped)
                ADD_FAILURE() << what << " is an allowed difference on " << implementationName(difference.on)
                              << " but passes there: take it out of allowed_differences.cpp (" << difference.reason
                              << ")";
            continue;
        }
        std::printf("[ ALLOWED  ] %s, %s: %d check(s) differ on %s, e.g. %s\n             reason: %s\n",
                    currentTestName().c_str(), what.c_str(), shown[k], implementationName(difference.on),
                    example[k].c_str(), difference.reason);
        reasons += (reasons.empty() ? "" : "; ") + what + ": " + difference.reason;
    }
    // Recorded once with the reasons joined, because a second value under the same key would
    // replace the first.
    if (!reasons.empty()) RecordProperty("allowed_differences", reasons);
    intercepted_.reset();
    allowed_.clear();
    if (skipped) GTEST_SKIP() << skipped;
}

// A missing display or device is not a failure here: device_ stays null and skip_ holds the
// reason, which SKIP_WITHOUT_DEVICE reports at the start of a case.
void DeviceTest::SetUp() {
    ConformanceTest::SetUp();
    // A skip in the base returns from the base's function alone, so it has to be checked again
    // here.
    if (IsSkipped()) return;
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d_) {
        skip_ = "no Direct3D 8: Direct3DCreate8 returned null (no display or no OpenGL 3.3)";
        return;
    }
    if (!window_.create(skip_, int(windowPlace_.x), int(windowPlace_.y))) return;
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

// Also runs after a SetUp that stopped half way, hence the null checks. Release returns the
// references left, so kept objects go first, then the device, its window and finally the Direct3D
// object that the device refers to.
void DeviceTest::TearDown() {
    // Ends the interception, so the reference checks below are reported directly.
    ConformanceTest::TearDown();
    shot_ = Readback();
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
    // An ASSERT that fails inside `draw` leaves only that function, so the scene is still ended,
    // read and presented. States set there last into the next frame.
    draw();
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    // Read before Present, since flipping puts another buffer in this one's place.
    shot_ = Readback::backBuffer(device_);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Zero levels asks for the chain down to 1x1. levelColours must not be empty, as its last index is
// taken from the size. With two colours and three levels, level 2 uses min(2, 1) = 1, the second
// colour.
IDirect3DTexture8* DeviceTest::solidTexture(UINT width, UINT height, D3DFORMAT format,
                                            const std::vector<D3DCOLOR>& levelColours, UINT levels) {
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(device_->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture))) return nullptr;
    // Handed over before filling, so the early return on a failed lock does not leak it.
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
                    // Low bits are cut off, not rounded: 0x80 in each channel gives 16, 32 and 16,
                    // packed as 0x8410.
                    reinterpret_cast<WORD*>(row)[x] = WORD(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
                    break;
                case D3DFMT_X1R5G5B5:
                case D3DFMT_A1R5G5B5:
                    // Alpha keeps its top bit: 0x80 and above give 1, less gives 0.
                    reinterpret_cast<WORD*>(row)[x] =
                        WORD(((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                    break;
                case D3DFMT_A4R4G4B4:
                    reinterpret_cast<WORD*>(row)[x] = WORD(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
                    break;
                // Writes four bytes per texel, so a format that reaches this must be that wide.
                default: reinterpret_cast<DWORD*>(row)[x] = c; break;
                }
            }
        }
        texture->UnlockRect(k);
    }
    return texture;
}

// `texels` must hold at least width * height colours; the size is not checked.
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
