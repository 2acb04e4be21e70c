// Direct3DCreate8 and the interface object's queries.
#include "platform/gl/gl_direct3d.h"

#include "platform/core/core_adapters.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_unsupported.h"

#include <cstdio>
#include <new>

using platform_gl::GlDirect3D;
using platform_gl::GlSystem;

// Creates the IDirect3D8 object and answers its queries. Direct3DCreate8 checks the SDK version,
// opens the shared GlSystem and wraps it in a GlDirect3D; if any of these steps fails the caller
// gets null, with the reason on stderr only when the system could not be opened. The adapter,
// mode, format and caps queries hand *system_ to platform_core, so their rules live there rather
// than here. CreateDevice checks its arguments the same way and then passes the system on to
// GlDevice::create.
IDirect3D8* WINAPI Direct3DCreate8(UINT SDKVersion) noexcept {
    if (!platform_core::acceptsSdkVersion(SDKVersion)) return nullptr;
    std::string failure;
    std::shared_ptr<GlSystem> system = GlSystem::open(failure);
    if (!system) {
        std::fprintf(stderr, "Direct3D 8 is not available: %s\n", failure.c_str());
        return nullptr;
    }
    return new (std::nothrow) GlDirect3D(std::move(system));
}

namespace platform_gl {

HRESULT GlDirect3D::QueryInterface(REFIID, void** ppvObj) noexcept {
    // Every interface is refused, even IUnknown, and the out pointer is cleared so that the caller
    // holds no stale value.
    if (ppvObj) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

// A plain increment, not an atomic one: references must be taken and released on one thread at a
// time.
ULONG GlDirect3D::AddRef() noexcept { return ++refs_; }

ULONG GlDirect3D::Release() noexcept {
    // The count is kept in a local because refs_ is gone once the object deletes itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT GlDirect3D::RegisterSoftwareDevice(void*) noexcept {
    return unsupported("IDirect3D8::RegisterSoftwareDevice");
}

UINT GlDirect3D::GetAdapterCount() noexcept { return system_->adapterCount(); }

HRESULT GlDirect3D::GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER8* pIdentifier) noexcept {
    return platform_core::adapterIdentifier(*system_, Adapter, Flags, pIdentifier);
}

UINT GlDirect3D::GetAdapterModeCount(UINT Adapter) noexcept {
    return platform_core::adapterModeCount(*system_, Adapter);
}

HRESULT GlDirect3D::EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) noexcept {
    return platform_core::enumAdapterMode(*system_, Adapter, Mode, pMode);
}

HRESULT GlDirect3D::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) noexcept {
    return platform_core::adapterDisplayMode(*system_, Adapter, pMode);
}

HRESULT GlDirect3D::CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                    D3DFORMAT BackBufferFormat, BOOL Windowed) noexcept {
    return platform_core::checkDeviceType(*system_, Adapter, CheckType, DisplayFormat, BackBufferFormat, Windowed);
}

HRESULT GlDirect3D::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                      DWORD Usage, D3DRESOURCETYPE RType,
                                      D3DFORMAT CheckFormat) noexcept {
    return platform_core::checkDeviceFormat(*system_, Adapter, DeviceType, AdapterFormat, Usage, RType, CheckFormat);
}

HRESULT GlDirect3D::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT,
                                               BOOL, D3DMULTISAMPLE_TYPE MultiSampleType) noexcept {
    // The surface format and the windowed flag have no say in the answer, so their parameters are
    // unnamed.
    return platform_core::checkMultiSampleType(*system_, Adapter, DeviceType, MultiSampleType);
}

HRESULT GlDirect3D::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                           D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
                                           D3DFORMAT DepthStencilFormat) noexcept {
    return platform_core::checkDepthStencilMatch(*system_, Adapter, DeviceType, AdapterFormat, RenderTargetFormat,
                                                 DepthStencilFormat);
}

HRESULT GlDirect3D::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) noexcept {
    return platform_core::adapterCaps(*system_, Adapter, DeviceType, pCaps);
}

HMONITOR GlDirect3D::GetAdapterMonitor(UINT) noexcept {
    // The return type has no room for an error code, so the call is reported here and the caller
    // sees a null monitor.
    unsupported("IDirect3D8::GetAdapterMonitor");
    return nullptr;
}

HRESULT GlDirect3D::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                 DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice8** ppReturnedDeviceInterface) noexcept {
    // Everything except the focus window is checked before any device work starts, and a failure
    // code goes back to the caller unchanged.
    if (HRESULT hr = platform_core::checkCreateDevice(*system_, Adapter, DeviceType, BehaviorFlags,
                                                      pPresentationParameters, ppReturnedDeviceInterface);
        FAILED(hr))
        return hr;
    // The device receives the shared system and not this object, so it can keep the system alive
    // after the interface is released.
    return GlDevice::create(system_, Adapter, hFocusWindow, BehaviorFlags, pPresentationParameters,
                            ppReturnedDeviceInterface);
}

}  // namespace platform_gl
