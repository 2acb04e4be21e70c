// IDirect3D8 on the OpenGL device: adapters, modes, format checks, caps and device creation.
#pragma once

#include "platform/gl/gl_adapters.h"

#include <d3d8.h>

#include <memory>

namespace platform_gl {

// Puts the IDirect3D8 interface in front of a shared GlSystem. An object starts with one
// reference, which belongs to whoever created it, and deletes itself when Release brings the count
// to zero. Apart from that count it keeps no state of its own, so the answers to queries come from
// the system it holds.
class GlDirect3D final : public IDirect3D8 {
public:
    // The system must not be null: the methods dereference it without a check.
    explicit GlDirect3D(std::shared_ptr<GlSystem> system) noexcept : system_(std::move(system)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObj) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    // Returns the references left; after a 0 the pointer must not be used again.
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* pInitializeFunction) noexcept override;
    UINT STDMETHODCALLTYPE GetAdapterCount() noexcept override;
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT Adapter, DWORD Flags,
                                                   D3DADAPTER_IDENTIFIER8* pIdentifier) noexcept override;
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT Adapter) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT Adapter, UINT Mode,
                                               D3DDISPLAYMODE* pMode) noexcept override;
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) noexcept override;
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType,
                                              D3DFORMAT DisplayFormat, D3DFORMAT BackBufferFormat,
                                              BOOL Windowed) noexcept override;
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType,
                                                D3DFORMAT AdapterFormat, DWORD Usage,
                                                D3DRESOURCETYPE RType,
                                                D3DFORMAT CheckFormat) noexcept override;
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType,
                                                         D3DFORMAT SurfaceFormat, BOOL Windowed,
                                                         D3DMULTISAMPLE_TYPE MultiSampleType) noexcept override;
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                                     D3DFORMAT AdapterFormat,
                                                     D3DFORMAT RenderTargetFormat,
                                                     D3DFORMAT DepthStencilFormat) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType,
                                            D3DCAPS8* pCaps) noexcept override;
    // Unsupported here: the result is null for any adapter.
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT Adapter) noexcept override;
    // On success the device shares ownership of the system, so the order in which device and
    // interface are released does not matter to it.
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                           DWORD BehaviorFlags,
                                           D3DPRESENT_PARAMETERS* pPresentationParameters,
                                           IDirect3DDevice8** ppReturnedDeviceInterface) noexcept override;

private:
    // Private, so that Release is the one way to destroy the object; a stack instance or an
    // outside delete does not compile.
    ~GlDirect3D() = default;

    // Shared rather than owned alone, because CreateDevice hands it on to devices.
    std::shared_ptr<GlSystem> system_;
    // Starts at 1 for the creator, so Direct3DCreate8 returns the object without calling AddRef.
    ULONG refs_ = 1;
};

}  // namespace platform_gl
