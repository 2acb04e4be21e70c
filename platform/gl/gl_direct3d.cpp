// Direct3DCreate8 and the interface object's queries.
#include "platform/gl/gl_direct3d.h"

#include "platform/gl/gl_caps.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_formats.h"
#include "platform/gl/gl_unsupported.h"

#include <cstdio>
#include <cstring>
#include <new>

using platform_gl::GlDirect3D;
using platform_gl::GlSystem;

// Opens the GL system and wraps it in an interface object that answers queries about adapters,
// modes and formats, and finally creates devices. The GlSystem is held through a shared pointer,
// and the queries read its adapter list and its probe of the driver, so they work before a device
// exists. Most checks go through checkAdapter first, then compare formats. Null comes back for an
// SDK version other than the two accepted, for a system that will not open (with the reason on
// stderr), or when memory runs out.
IDirect3D8* WINAPI Direct3DCreate8(UINT SDKVersion) noexcept {
    if (SDKVersion != D3D_SDK_VERSION && SDKVersion != 120) return nullptr;
    std::string failure;
    std::shared_ptr<GlSystem> system = GlSystem::open(failure);
    if (!system) {
        std::fprintf(stderr, "Direct3D 8 is not available: %s\n", failure.c_str());
        return nullptr;
    }
    return new (std::nothrow) GlDirect3D(std::move(system));
}

namespace platform_gl {

// Refuses every interface id, without looking at it, and clears the caller's pointer so that no
// stale value is taken for an object.
HRESULT GlDirect3D::QueryInterface(REFIID, void** ppvObj) noexcept {
    if (ppvObj) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

ULONG GlDirect3D::AddRef() noexcept { return ++refs_; }

ULONG GlDirect3D::Release() noexcept {
    // The count is copied out first because refs_ is gone once the object has deleted itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT GlDirect3D::RegisterSoftwareDevice(void*) noexcept {
    return unsupported("IDirect3D8::RegisterSoftwareDevice");
}

UINT GlDirect3D::GetAdapterCount() noexcept { return system_->adapterCount(); }

// The order decides the error: an unknown adapter is an invalid call whatever the type, while a
// known adapter with a type other than HAL is merely not available. D3D_OK also guarantees that
// system_->adapter(adapter) is not null, which CheckDeviceType relies on.
HRESULT GlDirect3D::checkAdapter(UINT adapter, D3DDEVTYPE type) const noexcept {
    if (!system_->adapter(adapter)) return D3DERR_INVALIDCALL;
    return type == D3DDEVTYPE_HAL ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// The flags are ignored. The structure is zeroed before the two strings are written, so its other
// fields read as zero.
HRESULT GlDirect3D::GetAdapterIdentifier(UINT Adapter, DWORD,
                                         D3DADAPTER_IDENTIFIER8* pIdentifier) noexcept {
    const GlAdapter* adapter = system_->adapter(Adapter);
    if (!adapter || !pIdentifier) return D3DERR_INVALIDCALL;
    *pIdentifier = {};
    // snprintf cuts a long text to the field and still terminates it. The driver field carries the
    // GL version, not a file name.
    std::snprintf(pIdentifier->Driver, sizeof pIdentifier->Driver, "OpenGL %s",
                  system_->probe().version.c_str());
    std::snprintf(pIdentifier->Description, sizeof pIdentifier->Description, "%s",
                  adapter->description.c_str());
    return D3D_OK;
}

UINT GlDirect3D::GetAdapterModeCount(UINT Adapter) noexcept {
    const GlAdapter* adapter = system_->adapter(Adapter);
    // An unknown adapter has no modes, since this call has no way to return an error.
    return adapter ? UINT(adapter->modes.size()) : 0;
}

HRESULT GlDirect3D::EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) noexcept {
    const GlAdapter* adapter = system_->adapter(Adapter);
    // Mode is unsigned, so one comparison covers the range; with 10 modes, 9 is the last valid
    // index. EnumAdapterModes uses the same list that GetAdapterModeCount counts.
    if (!adapter || !pMode || Mode >= adapter->modes.size()) return D3DERR_INVALIDCALL;
    *pMode = adapter->modes[Mode];
    return D3D_OK;
}

// Gives the desktop mode kept in the adapter's record; the display is not asked again here.
HRESULT GlDirect3D::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) noexcept {
    const GlAdapter* adapter = system_->adapter(Adapter);
    if (!adapter || !pMode) return D3DERR_INVALIDCALL;
    *pMode = adapter->desktop;
    return D3D_OK;
}

HRESULT GlDirect3D::CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                    D3DFORMAT BackBufferFormat, BOOL Windowed) noexcept {
    if (HRESULT hr = checkAdapter(Adapter, CheckType); hr != D3D_OK) return hr;
    // A window shares the desktop, so the display format must be the desktop's own, while the back
    // buffer may have any supported format and need not match it.
    if (Windowed) {
        bool desktop = DisplayFormat == system_->adapter(Adapter)->desktop.Format;
        return desktop && system_->isBackBufferFormat(BackBufferFormat) ? D3D_OK
                                                                       : D3DERR_NOTAVAILABLE;
    }
    if (!system_->isModeFormat(Adapter, DisplayFormat)) return D3DERR_NOTAVAILABLE;
    // Full screen, the back buffer must have the display's format, except that it may add alpha to
    // X8R8G8B8. So X8R8G8B8 with A8R8G8B8 passes, but R5G6B5 with X8R8G8B8 does not.
    bool matches = BackBufferFormat == DisplayFormat ||
                   (DisplayFormat == D3DFMT_X8R8G8B8 && BackBufferFormat == D3DFMT_A8R8G8B8);
    return matches ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// Answers for one use at a time, with D3DERR_NOTAVAILABLE for any combination not named below.
HRESULT GlDirect3D::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                      DWORD Usage, D3DRESOURCETYPE RType,
                                      D3DFORMAT CheckFormat) noexcept {
    if (HRESULT hr = checkAdapter(Adapter, DeviceType); hr != D3D_OK) return hr;
    if (!system_->isModeFormat(Adapter, AdapterFormat)) return D3DERR_NOTAVAILABLE;
    bool ok = false;
    // Usage is compared whole, not as a bit mask: depth-stencil together with another flag, or any
    // other usage such as a render target, is refused. Plain use covers 2D textures and surfaces
    // only, so cube and volume textures are refused for every format.
    if (Usage == D3DUSAGE_DEPTHSTENCIL)
        ok = RType == D3DRTYPE_SURFACE && depthInternalFormat(CheckFormat) != 0;
    else if (Usage == 0)
        ok = (RType == D3DRTYPE_TEXTURE || RType == D3DRTYPE_SURFACE) && textureFormat(CheckFormat);
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// The surface format and the windowed flag play no part, because no multisampling is offered for
// any of them.
HRESULT GlDirect3D::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT,
                                               BOOL, D3DMULTISAMPLE_TYPE MultiSampleType) noexcept {
    if (HRESULT hr = checkAdapter(Adapter, DeviceType); hr != D3D_OK) return hr;
    return MultiSampleType == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT GlDirect3D::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                           D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
                                           D3DFORMAT DepthStencilFormat) noexcept {
    if (HRESULT hr = checkAdapter(Adapter, DeviceType); hr != D3D_OK) return hr;
    // GL ties no depth format to a colour format.
    bool ok = system_->isModeFormat(Adapter, AdapterFormat) &&
              system_->isBackBufferFormat(RenderTargetFormat) &&
              depthInternalFormat(DepthStencilFormat) != 0;
    // Each format was tested on its own, so a depth format that passes with one render target
    // passes with all supported ones.
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT GlDirect3D::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) noexcept {
    // Checked before the adapter, so a null pointer is an invalid call even for a device type that
    // is not available.
    if (!pCaps) return D3DERR_INVALIDCALL;
    if (HRESULT hr = checkAdapter(Adapter, DeviceType); hr != D3D_OK) return hr;
    *pCaps = capsFor(system_->probe(), Adapter);
    return D3D_OK;
}

HMONITOR GlDirect3D::GetAdapterMonitor(UINT) noexcept {
    // The result of unsupported() is dropped because this method returns a handle; null is the
    // answer for every adapter.
    unsupported("IDirect3D8::GetAdapterMonitor");
    return nullptr;
}

HRESULT GlDirect3D::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                 DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice8** ppReturnedDeviceInterface) noexcept {
    if (!ppReturnedDeviceInterface) return D3DERR_INVALIDCALL;
    *ppReturnedDeviceInterface = nullptr;
    if (HRESULT hr = checkAdapter(Adapter, DeviceType); hr != D3D_OK) return hr;
    // The device receives its own share of the GlSystem, so the system can outlive this interface
    // object. The presentation parameters are passed on unexamined.
    return GlDevice::create(system_, Adapter, hFocusWindow, BehaviorFlags, pPresentationParameters,
                            ppReturnedDeviceInterface);
}

}  // namespace platform_gl
