// Windows, devices, vertices and readback shared by the Direct3D 8 conformance cases. Written
// against the Direct3D 8 and Win32 APIs alone.
#pragma once

#include <d3d8.h>
#include <windows.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace conformance {

constexpr UINT kWidth = 640;
constexpr UINT kHeight = 480;

// A top-level window of the desktop layer, as the game makes its own.
class TestWindow {
public:
    // False, with the reason, when no window can be made here. The window is 640x480 with its
    // top-left corner at (x, y) on the screen.
    bool create(std::string& failure, int x = 0, int y = 0);
    // A 64x64 child window at the top-left corner of `parent` (of the class create() registered).
    bool createChild(std::string& failure, HWND parent);
    void destroy();
    HWND handle() const { return hwnd_; }
    // Gives the window the keyboard focus and waits until it has it.
    bool takeFocus();
    bool hasFocus() const;

private:
    HWND hwnd_ = nullptr;
};

// Handles the pending window messages, as the game's loop does.
void pumpMessages();
// Pumps until `done` holds or about two seconds have passed; the X server answers when it does.
bool waitFor(const std::function<bool()>& done);

// The parameters the game asks for, at 640x480 with presentation interval IMMEDIATE.
D3DPRESENT_PARAMETERS gameParameters(UINT width = kWidth, UINT height = kHeight,
                                     D3DFORMAT format = D3DFMT_X8R8G8B8);

// A picture read back into memory as 0xAARRGGBB pixels, with the call that failed if any.
class Readback {
public:
    Readback() = default;
    // The back buffer, before Present: GetBackBuffer + CreateImageSurface of the back buffer's
    // format + CopyRects + LockRect. Legal on every Direct3D 8 and what drawing cases read.
    static Readback backBuffer(IDirect3DDevice8* device);
    // The last presented frame: CreateImageSurface (A8R8G8B8) + GetFrontBuffer + LockRect, for
    // the cases about presentation itself.
    static Readback frontBuffer(IDirect3DDevice8* device, UINT width = kWidth, UINT height = kHeight);
    HRESULT result() const { return result_; }
    // The call that failed, empty when the read succeeded.
    const std::string& failedCall() const { return failedCall_; }
    // 0xAARRGGBB of pixel (x, y), y from the top; 0xDEADBEEF outside or after a failed read.
    D3DCOLOR at(int x, int y) const;

private:
    bool fail(HRESULT result, const char* call);
    // Rows of a locked surface of `format` into pixels_; false for a format it cannot read.
    bool take(const D3DLOCKED_RECT& locked, D3DFORMAT format);
    HRESULT result_ = E_FAIL;
    std::string failedCall_ = "nothing read";
    UINT width_ = 0, height_ = 0;
    std::vector<D3DCOLOR> pixels_;
};

// Each of red, green and blue within `tolerance` of the expected value.
bool colorNear(D3DCOLOR got, D3DCOLOR want, int tolerance);
std::string hex(D3DCOLOR colour);

struct Probe {
    int x, y;
    D3DCOLOR want;
};

// Every probe within tolerance, failures naming the row, the position, expected and got; a
// failed read is one failure naming the call.
void expectProbes(const Readback& shot, const std::vector<Probe>& probes, int tolerance,
                  const char* row);

// Pre-transformed vertices with a colour: D3DFVF_XYZRHW | D3DFVF_DIFFUSE.
struct ColourVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
constexpr DWORD kColourFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Pre-transformed vertices with a colour and one texture coordinate pair.
struct TexturedVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kTexturedFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The game's scene vertex, flexible vertex format 274.
struct SceneVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kSceneFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// A rectangle of two triangles, clockwise on screen (front-facing under the default culling).
std::vector<ColourVertex> colourQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour);
std::vector<TexturedVertex> texturedQuad(float x0, float y0, float x1, float y1, float z,
                                         D3DCOLOR colour, float u0, float v0, float u1, float v1);

D3DMATRIX identityMatrix();
// A left-handed perspective projection of the game's shape (w-friendly: _34 = 1, _44 = 0).
D3DMATRIX perspective(float fovY, float aspect, float nearZ, float farZ);

// The Direct3D 8 the cases run on: our OpenGL device (the Linux build), the recording double
// (the same cases linked with it), Wine's (the Windows build under Wine) or Windows' own.
enum class Implementation { OpenGlDevice, RecordingDouble, Wine, Windows };
Implementation currentImplementation();
const char* implementationName(Implementation implementation);

// A case, or one row of it, whose result may differ on one implementation, with the reason by
// the Direct3D 8 rules; the table is allowed_differences.cpp. Such a case still runs there: its
// failures are set aside with the reason when they belong to the listed row, reported as ever
// when they do not, and a listed difference that no longer shows fails the case, so the table
// stays true. A case that would bring the whole program down there does not run there, nor does
// one that implementation cannot run (the recording double draws nothing).
enum class Outcome { Differs, Crashes, CannotRun };
struct AllowedDifference {
    Implementation on;
    Outcome outcome;
    const char* test;    // "Suite.Name" as GoogleTest names the case, or "Suite.*" for all of them
    const char* row;     // text every failure of the row carries (its name), null: the whole case
    const char* reason;  // one line
};
extern const std::vector<AllowedDifference> kAllowedDifferences;

// The base of every conformance fixture: applies the allowed differences of the running case.
class ConformanceTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Judges the failures set aside; a fixture calls it before its own checks at teardown.
    void TearDown() override;

private:
    std::vector<const AllowedDifference*> allowed_;
    std::unique_ptr<::testing::TestPartResultArray> intercepted_;
    std::unique_ptr<::testing::ScopedFakeTestPartResultReporter> reporter_;
};

// A fixture with a full-screen 640x480 device on a window of its own, or the reason why not.
class DeviceTest : public ConformanceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The parameters SetUp creates the device with; a fixture may change them in its constructor.
    D3DPRESENT_PARAMETERS parameters_ = gameParameters();
    // Where SetUp places the device's window; a fixture may change it in its constructor.
    POINT windowPlace_{0, 0};

    // Clear, BeginScene, `draw`, EndScene, the back buffer read into shot_, Present; each call
    // must succeed.
    void frame(D3DCOLOR clear, const std::function<void()>& draw);
    template <class Vertex>
    void drawUp(D3DPRIMITIVETYPE type, const std::vector<Vertex>& vertices, DWORD fvf) {
        ASSERT_EQ(device_->SetVertexShader(fvf), D3D_OK);
        UINT perPrimitive = type == D3DPT_TRIANGLELIST ? 3 : 1;
        ASSERT_EQ(device_->DrawPrimitiveUP(type, UINT(vertices.size()) / perPrimitive, vertices.data(),
                                           sizeof(Vertex)),
                  D3D_OK);
    }
    // A MANAGED texture with a full chain of the given levels, every texel of level k the ARGB
    // colour levelColours[k] (levels past the list repeat its last colour).
    IDirect3DTexture8* solidTexture(UINT width, UINT height, D3DFORMAT format,
                                    const std::vector<D3DCOLOR>& levelColours, UINT levels = 0);
    // A MANAGED A8R8G8B8 texture of one level from ARGB texels, row by row from the top.
    IDirect3DTexture8* imageTexture(UINT width, UINT height, const std::vector<D3DCOLOR>& texels);
    // Keeps `object` until TearDown releases it, before the device.
    template <class T>
    T* keep(T* object) {
        if (object) owned_.push_back(object);
        return object;
    }

    std::string skip_;
    Readback shot_;  // the back buffer of the last frame(), as it was presented
    TestWindow window_;
    IDirect3D8* d3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    D3DCAPS8 caps_{};
    std::vector<IUnknown*> owned_;  // released before the device, last first
};

#define SKIP_WITHOUT_DEVICE()                \
    do {                                     \
        if (!device_) GTEST_SKIP() << skip_; \
    } while (0)

}  // namespace conformance
