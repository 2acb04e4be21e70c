// The device's creation on a desktop-layer window, its lifetime, its queries, and the calls it
// does not implement.
#include "platform/gl/gl_device.h"

#include "platform/core/core_adapters.h"
#include "platform/gl/gl_caps.h"
#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_direct3d.h"
#include "platform/gl/gl_host.h"
#include "platform/gl/gl_unsupported.h"

#include <cstdio>
#include <new>
#include <string>

namespace platform_gl {

// Brings a Direct3D 8 device to life on a host window and takes it down again. Creation runs in
// two steps: the constructor records its surroundings without touching GL, then initialise
// completes and checks the parameters, makes the context and its long-lived GL objects, and starts
// watching the window. Each failure on the way ends in the destructor, which therefore copes with
// a half-built device. Later GL work goes through makeCurrent, which also notices a vanished
// window. The rest answers simple queries or reports calls the device does not carry out.
HRESULT GlDevice::create(std::shared_ptr<GlSystem> system, UINT adapter, HWND focusWindow,
                         DWORD behaviour, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice8** device) noexcept {
    // The device window takes precedence over the focus window, and at least one of them must
    // belong to a host window.
    HWND windowHandle = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
    HostWindow* window = windowHandle ? hostWindowOf(windowHandle) : nullptr;
    if (!window) return D3DERR_INVALIDCALL;
    GlDevice* made = new (std::nothrow) GlDevice(std::move(system), adapter, focusWindow, behaviour, window);
    if (!made) return E_OUTOFMEMORY;
    // The caller's pointer is written only after initialise succeeds, so a failed device is never
    // handed out.
    if (HRESULT hr = made->initialise(*parameters); hr != D3D_OK) {
        made->Release();
        return hr;
    }
    *device = made;
    return D3D_OK;
}

GlDevice::GlDevice(std::shared_ptr<GlSystem> system, UINT adapter, HWND focusWindow, DWORD behaviour,
                   HostWindow* window) noexcept
    : system_(std::move(system)), adapter_(adapter), focusWindow_(focusWindow), behaviour_(behaviour),
      window_(window), windowId_(hostWindowId(window)) {
    // Reads system_ rather than the parameter, which was moved from in the initialiser list and is
    // empty by now.
    caps_ = capsFor(system_->probe(), adapter_);
}

// Must work from any point at which initialise may have stopped: the flags and context_ tell how
// far it got.
GlDevice::~GlDevice() {
    // The watches go first, since their callbacks are given this object and must not run while it
    // is being taken apart.
    if (watching_) unwatchHiding(&GlDevice::windowHidden, this);
    if (watchingActivation_) unwatchDeactivation(&GlDevice::programDeactivated, this);
    // Without a context no GL object was made, as when the parameters were refused.
    if (!context_) return;
    if (!windowExists()) {
        // The window went first: the context's objects go with the context.
        deleteHostContext(context_);
        return;
    }
    // The deletions below act on whichever context is current, so the device's own has to be in
    // place, and everything made in it is released before it goes.
    makeCurrent();
    shaders_.clear();
    destroyBackBuffers();
    glDeleteSamplers(GLsizei(samplers_.size()), samplers_.data());
    glDeleteBuffers(1, &userVertices_);
    glDeleteBuffers(1, &userIndices_);
    glDeleteVertexArrays(1, &vertexArray_);
    // The context is taken off the window before it is deleted, so that it is not the current one
    // when it goes.
    makeHostCurrent(window_, nullptr);
    deleteHostContext(context_);
}

// Works on a copy and fills only gaps, so the caller's structure and any value it did set stay as
// they are.
D3DPRESENT_PARAMETERS GlDevice::completed(const D3DPRESENT_PARAMETERS& in) const noexcept {
    D3DPRESENT_PARAMETERS p = in;
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    if (!p.hDeviceWindow) p.hDeviceWindow = focusWindow_;
    // Full-screen sizes are not filled in: a zero there goes on to checkParameters as it is.
    if (p.Windowed && (p.BackBufferWidth == 0 || p.BackBufferHeight == 0)) {
        int width = 0, height = 0;
        drawableSize(window_, width, height);
        // Width and height are filled separately: a request for 0 x 480 on an 800 x 600 drawable
        // becomes 800 x 480.
        if (p.BackBufferWidth == 0) p.BackBufferWidth = UINT(width);
        if (p.BackBufferHeight == 0) p.BackBufferHeight = UINT(height);
    }
    if (p.Windowed && p.BackBufferFormat == D3DFMT_UNKNOWN)
        p.BackBufferFormat = system_->adapter(adapter_)->desktop.Format;
    return p;
}

HRESULT GlDevice::checkParameters(const D3DPRESENT_PARAMETERS& p) const noexcept {
    bool refusedMode = false;
    // The flag tells a refused mode from other bad parameters, which share the same kind of
    // result, so the message about modes is printed only where it applies.
    const HRESULT checked = platform_core::checkPresentParameters(
        p, platform_core::AdapterPresentTarget(*system_, adapter_, caps_.PresentationIntervals), &refusedMode);
    if (refusedMode) reportModeNotOffered(p);
    return checked;
}

// A settings file from another screen asks for a mode this one does not have; the box only
// says that the device failed, so the terminal says which mode and what there is instead.
void GlDevice::reportModeNotOffered(const D3DPRESENT_PARAMETERS& p) const noexcept {
    // Building the line allocates memory, and an exception must not leave a noexcept method.
    try {
        const std::string line = "Direct3D 8 is not available: the full-screen mode asked for, " +
                                 describeMode(p.BackBufferWidth, p.BackBufferHeight, p.FullScreen_RefreshRateInHz,
                                              p.BackBufferFormat) +
                                 ", is not offered on adapter " + std::to_string(adapter_) + "; it offers " +
                                 describeModes(*system_->adapter(adapter_));
        // A program tries each kind of vertex processing with the same mode: one line will do.
        static std::string lastLine;
        // The last line is shared by all devices in the process. Just a direct repeat is dropped;
        // a different mode in between lets the same line appear again.
        if (line == lastLine) return;
        lastLine = line;
        std::fprintf(stderr, "%s\n", line.c_str());
    } catch (...) {
        // A fixed text that needs no allocation, since running out of memory is what leads here.
        std::fprintf(stderr, "Direct3D 8 is not available: the full-screen mode asked for is not offered\n");
    }
}

// Reads parameters_, so it must run after they are completed and accepted. A windowed device's
// window is not moved.
void GlDevice::placeWindow() noexcept {
    // Full screen on the adapter's display.
    if (!parameters_.Windowed) placeFullScreen(window_, system_->adapter(adapter_)->display);
    // Full-screen DEFAULT waits for the retrace like ONE. A driver that cannot (Xvfb) refuses.
    UINT interval = parameters_.FullScreen_PresentationInterval;
    // D3DPRESENT_INTERVAL_IMMEDIATE alone turns waiting off; every other value gives an interval
    // of 1.
    setSwapInterval(interval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
}

// The order matters: parameters are settled before a context exists, GL objects need the context,
// and the watches start last.
HRESULT GlDevice::initialise(const D3DPRESENT_PARAMETERS& requested) noexcept {
    parameters_ = completed(requested);
    // Checked before any GL work, so a refused request costs no context.
    if (HRESULT hr = checkParameters(parameters_); hr != D3D_OK) return hr;
    std::string failure;
    // The GL calls that follow rely on the new context being current already; makeCurrent is not
    // called in between.
    context_ = createDeviceContext(window_, failure);
    if (!context_) {
        std::fprintf(stderr, "Direct3D 8 is not available: %s\n", failure.c_str());
        return D3DERR_NOTAVAILABLE;
    }
    // A core profile context cannot draw without a vertex array object, so one is made here and
    // left bound.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &userVertices_);
    glGenBuffers(1, &userIndices_);
    glGenSamplers(GLsizei(samplers_.size()), samplers_.data());
    // A sampler object bound to a unit overrides the sampling parameters of whatever texture is
    // there, so each unit keeps its own sampler and textures can change freely beneath it.
    for (GLuint unit = 0; unit < kTextureStages; ++unit) glBindSampler(unit, samplers_[unit]);
    // Direct3D's flat shading takes the first vertex's colour.
    if (!onEs()) glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glFrontFace(GL_CCW);
    // glClipControl became core in OpenGL 4.5, so an older desktop context needs the extension; an
    // ES context gets false without being asked further.
    floatW_ = !onEs() && (glVersion() >= 45 || hasGlExtension("GL_ARB_clip_control"));
    forgetTextureBinding();
    // From here on a failure leaves a live context behind, which the destructor cleans up once
    // create releases the device.
    if (HRESULT hr = createBackBuffers(); hr != D3D_OK) return hr;
    placeWindow();
    resetState();
    // Events queued before the device existed are not the device's loss.
    watching_ = watchHiding(window_, &GlDevice::windowHidden, this);
    // Both results are kept so that the destructor removes only the watches that were really set.
    // An earlier return leaves both unset.
    watchingActivation_ = watchDeactivation(&GlDevice::programDeactivated, this);
    return D3D_OK;
}

// Asks with the id noted at construction as well as the pointer, so the answer does not rest on
// the pointer alone.
bool GlDevice::windowExists() const noexcept { return hostWindowExists(window_, windowId_); }

// Call this before GL work and heed the result: false means there is no window, and GL calls would
// then reach some other context or none.
bool GlDevice::makeCurrent() noexcept {
    // A destroyed window has no surface to draw on; the device stays lost from then on.
    if (!windowExists()) {
        loss_.lose();
        return false;
    }
    // Switching is skipped when the context is already current, which keeps the call cheap enough
    // to make before each piece of work.
    if (currentHostContext() != context_) {
        makeHostCurrent(window_, context_);
        // After a switch, what the device remembers as bound is dropped, so the next draw sets the
        // program and textures anew instead of trusting old notes.
        currentProgram_ = 0;
        forgetTextureBinding();
    }
    return true;
}

// No interface is granted for any id, and the output is cleared so that a caller ignoring the
// result does not use a stale pointer.
HRESULT GlDevice::QueryInterface(REFIID, void** ppvObj) noexcept {
    if (ppvObj) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

ULONG GlDevice::AddRef() noexcept { return ++refs_; }

ULONG GlDevice::Release() noexcept {
    // The count is copied first because refs_ no longer exists once the object has deleted itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT GlDevice::GetDirect3D(IDirect3D8** ppD3D8) noexcept {
    if (!ppD3D8) return D3DERR_INVALIDCALL;
    // The device holds no reference on its creator, so it hands out a twin over the same
    // adapters rather than a pointer that may be gone.
    *ppD3D8 = new (std::nothrow) GlDirect3D(system_);
    // A failed allocation leaves null in the output, so the pointer and the result agree.
    return *ppD3D8 ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT GlDevice::GetDeviceCaps(D3DCAPS8* pCaps) noexcept {
    if (!pCaps) return D3DERR_INVALIDCALL;
    *pCaps = caps_;
    return D3D_OK;
}

// The answer comes from the device's completed parameters and the adapter's desktop mode, not from
// a fresh question to the window system.
HRESULT GlDevice::GetDisplayMode(D3DDISPLAYMODE* pMode) noexcept {
    if (!pMode) return D3DERR_INVALIDCALL;
    *pMode = platform_core::deviceDisplayMode(parameters_, system_->adapter(adapter_)->desktop);
    return D3D_OK;
}

// Returns what the constructor stored; the focus window is the one passed to create, even when a
// separate device window was used.
HRESULT GlDevice::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) noexcept {
    if (!pParameters) return D3DERR_INVALIDCALL;
    *pParameters = {adapter_, D3DDEVTYPE_HAL, focusWindow_, behaviour_};
    return D3D_OK;
}

// Handle 0 selects the fixed-function pipeline and succeeds. Any other handle is reported and
// refused, and nothing is stored.
HRESULT GlDevice::SetPixelShader(DWORD Handle) noexcept {
    return Handle == 0 ? D3D_OK : unsupported("IDirect3DDevice8::SetPixelShader", D3DERR_INVALIDCALL);
}

HRESULT GlDevice::GetPixelShader(DWORD* pHandle) noexcept {
    if (!pHandle) return D3DERR_INVALIDCALL;
    *pHandle = 0;
    return D3D_OK;
}

// Everything below is outside what the programs use.

UINT GlDevice::GetAvailableTextureMem() noexcept { return UINT(kTextureMemory - textureBytes_); }
// This and the similar methods below hand their name to unsupported and pass on its result. Their
// parameters go unread, so output pointers keep whatever the caller had in them; callers must go
// by the result code.
HRESULT GlDevice::ResourceManagerDiscardBytes(DWORD) noexcept {
    return unsupported("IDirect3DDevice8::ResourceManagerDiscardBytes");
}
HRESULT GlDevice::SetCursorProperties(UINT, UINT, IDirect3DSurface8*) noexcept {
    return unsupported("IDirect3DDevice8::SetCursorProperties");
}
// Direct3D gives this method no result, so the report is the only sign that the call had no
// effect.
void GlDevice::SetCursorPosition(int, int, DWORD) noexcept {
    unsupported("IDirect3DDevice8::SetCursorPosition");
}
// The result stands for the cursor's earlier visibility, so FALSE says that it was not shown.
BOOL GlDevice::ShowCursor(BOOL) noexcept {
    unsupported("IDirect3DDevice8::ShowCursor");
    return FALSE;
}
HRESULT GlDevice::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain8**) noexcept {
    return unsupported("IDirect3DDevice8::CreateAdditionalSwapChain");
}
HRESULT GlDevice::GetRasterStatus(D3DRASTER_STATUS*) noexcept {
    return unsupported("IDirect3DDevice8::GetRasterStatus");
}
void GlDevice::SetGammaRamp(DWORD, const D3DGAMMARAMP*) noexcept {
    unsupported("IDirect3DDevice8::SetGammaRamp");
}
void GlDevice::GetGammaRamp(D3DGAMMARAMP*) noexcept { unsupported("IDirect3DDevice8::GetGammaRamp"); }
HRESULT GlDevice::CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                      IDirect3DVolumeTexture8**) noexcept {
    return unsupported("IDirect3DDevice8::CreateVolumeTexture");
}
HRESULT GlDevice::CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DCubeTexture8**) noexcept {
    return unsupported("IDirect3DDevice8::CreateCubeTexture");
}
// No surface is made here or in the depth-stencil call below, and SetRenderTarget changes nothing,
// so these calls leave drawing on its present target.
HRESULT GlDevice::CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, BOOL,
                                     IDirect3DSurface8**) noexcept {
    return unsupported("IDirect3DDevice8::CreateRenderTarget");
}
HRESULT GlDevice::CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE,
                                            IDirect3DSurface8**) noexcept {
    return unsupported("IDirect3DDevice8::CreateDepthStencilSurface");
}
HRESULT GlDevice::UpdateTexture(IDirect3DBaseTexture8*, IDirect3DBaseTexture8*) noexcept {
    return unsupported("IDirect3DDevice8::UpdateTexture");
}
HRESULT GlDevice::SetRenderTarget(IDirect3DSurface8*, IDirect3DSurface8*) noexcept {
    return unsupported("IDirect3DDevice8::SetRenderTarget");
}
HRESULT GlDevice::GetRenderTarget(IDirect3DSurface8**) noexcept {
    return unsupported("IDirect3DDevice8::GetRenderTarget");
}
HRESULT GlDevice::GetDepthStencilSurface(IDirect3DSurface8**) noexcept {
    return unsupported("IDirect3DDevice8::GetDepthStencilSurface");
}
HRESULT GlDevice::SetClipPlane(DWORD, const float*) noexcept {
    return unsupported("IDirect3DDevice8::SetClipPlane");
}
HRESULT GlDevice::GetClipPlane(DWORD, float*) noexcept {
    return unsupported("IDirect3DDevice8::GetClipPlane");
}
// None of the state block calls records or applies anything, and no token is written, so state
// must be set again call by call.
HRESULT GlDevice::BeginStateBlock() noexcept { return unsupported("IDirect3DDevice8::BeginStateBlock"); }
HRESULT GlDevice::EndStateBlock(DWORD*) noexcept { return unsupported("IDirect3DDevice8::EndStateBlock"); }
HRESULT GlDevice::ApplyStateBlock(DWORD) noexcept { return unsupported("IDirect3DDevice8::ApplyStateBlock"); }
HRESULT GlDevice::CaptureStateBlock(DWORD) noexcept {
    return unsupported("IDirect3DDevice8::CaptureStateBlock");
}
HRESULT GlDevice::DeleteStateBlock(DWORD) noexcept {
    return unsupported("IDirect3DDevice8::DeleteStateBlock");
}
HRESULT GlDevice::CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD*) noexcept {
    return unsupported("IDirect3DDevice8::CreateStateBlock");
}
HRESULT GlDevice::SetClipStatus(const D3DCLIPSTATUS8*) noexcept {
    return unsupported("IDirect3DDevice8::SetClipStatus");
}
HRESULT GlDevice::GetClipStatus(D3DCLIPSTATUS8*) noexcept {
    return unsupported("IDirect3DDevice8::GetClipStatus");
}
// The pass count is not written, so a caller cannot read one from its variable after this.
HRESULT GlDevice::ValidateDevice(DWORD*) noexcept { return unsupported("IDirect3DDevice8::ValidateDevice"); }
HRESULT GlDevice::GetInfo(DWORD, void*, DWORD) noexcept { return unsupported("IDirect3DDevice8::GetInfo"); }
HRESULT GlDevice::SetPaletteEntries(UINT, const PALETTEENTRY*) noexcept {
    return unsupported("IDirect3DDevice8::SetPaletteEntries");
}
HRESULT GlDevice::GetPaletteEntries(UINT, PALETTEENTRY*) noexcept {
    return unsupported("IDirect3DDevice8::GetPaletteEntries");
}
HRESULT GlDevice::SetCurrentTexturePalette(UINT) noexcept {
    return unsupported("IDirect3DDevice8::SetCurrentTexturePalette");
}
HRESULT GlDevice::GetCurrentTexturePalette(UINT*) noexcept {
    return unsupported("IDirect3DDevice8::GetCurrentTexturePalette");
}
HRESULT GlDevice::ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer8*, DWORD) noexcept {
    return unsupported("IDirect3DDevice8::ProcessVertices");
}
// Writes no handle, so the program gets no vertex shader of its own from this call; the constants
// passed further down are not kept either.
HRESULT GlDevice::CreateVertexShader(const DWORD*, const DWORD*, DWORD*, DWORD) noexcept {
    return unsupported("IDirect3DDevice8::CreateVertexShader");
}
HRESULT GlDevice::DeleteVertexShader(DWORD) noexcept {
    return unsupported("IDirect3DDevice8::DeleteVertexShader");
}
HRESULT GlDevice::SetVertexShaderConstant(DWORD, const void*, DWORD) noexcept {
    return unsupported("IDirect3DDevice8::SetVertexShaderConstant");
}
HRESULT GlDevice::GetVertexShaderConstant(DWORD, void*, DWORD) noexcept {
    return unsupported("IDirect3DDevice8::GetVertexShaderConstant");
}
HRESULT GlDevice::GetVertexShaderDeclaration(DWORD, void*, DWORD*) noexcept {
    return unsupported("IDirect3DDevice8::GetVertexShaderDeclaration");
}
HRESULT GlDevice::GetVertexShaderFunction(DWORD, void*, DWORD*) noexcept {
    return unsupported("IDirect3DDevice8::GetVertexShaderFunction");
}
// As no handle is ever written, 0 remains the one pixel shader handle a program can rightly hold.
HRESULT GlDevice::CreatePixelShader(const DWORD*, DWORD*) noexcept {
    return unsupported("IDirect3DDevice8::CreatePixelShader");
}
HRESULT GlDevice::DeletePixelShader(DWORD) noexcept {
    return unsupported("IDirect3DDevice8::DeletePixelShader");
}
HRESULT GlDevice::SetPixelShaderConstant(DWORD, const void*, DWORD) noexcept {
    return unsupported("IDirect3DDevice8::SetPixelShaderConstant");
}
HRESULT GlDevice::GetPixelShaderConstant(DWORD, void*, DWORD) noexcept {
    return unsupported("IDirect3DDevice8::GetPixelShaderConstant");
}
HRESULT GlDevice::GetPixelShaderFunction(DWORD, void*, DWORD*) noexcept {
    return unsupported("IDirect3DDevice8::GetPixelShaderFunction");
}
// Patches are neither drawn nor remembered under their handle, which leaves DeletePatch with
// nothing to free.
HRESULT GlDevice::DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) noexcept {
    return unsupported("IDirect3DDevice8::DrawRectPatch");
}
HRESULT GlDevice::DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) noexcept {
    return unsupported("IDirect3DDevice8::DrawTriPatch");
}
HRESULT GlDevice::DeletePatch(UINT) noexcept { return unsupported("IDirect3DDevice8::DeletePatch"); }

}  // namespace platform_gl
