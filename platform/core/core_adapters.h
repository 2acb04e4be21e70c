// The IDirect3D8 queries as every device of the platform answers them: adapters, modes, format
// checks, caps and CreateDevice's own arguments, over what a backend knows of its adapters.
#pragma once

#include "platform/core/core_present_rules.h"

#include <d3d8.h>

#include <span>

namespace platform_core {

// What a backend knows of its adapters and of the formats its device makes. The rules below
// ask with ordinals below adapterCount() only.
class AdapterBackend {
public:
    virtual UINT adapterCount() const noexcept = 0;
    // Driver and description of GetAdapterIdentifier; cut to fit there.
    virtual const char* driver() const noexcept = 0;
    virtual const char* description(UINT adapter) const noexcept = 0;
    virtual const D3DDISPLAYMODE& desktopMode(UINT adapter) const noexcept = 0;
    // The modes in the order EnumAdapterModes gives them.
    virtual std::span<const D3DDISPLAYMODE> modes(UINT adapter) const noexcept = 0;
    // A colour format the device draws a back buffer in on this adapter (and so shows a display
    // mode of).
    virtual bool rendersColour(UINT adapter, D3DFORMAT format) const noexcept = 0;
    virtual bool makesTexture(D3DFORMAT format) const noexcept = 0;
    // Only depth-stencil formats are asked for.
    virtual bool makesDepthStencil(UINT adapter, D3DFORMAT format) const noexcept = 0;
    // The rules fill in the device type and the ordinal.
    virtual D3DCAPS8 caps(UINT adapter) const noexcept = 0;

protected:
    ~AdapterBackend() = default;
};

// D3D_OK for a HAL device on an adapter that exists; D3DERR_INVALIDCALL for a bad ordinal or a
// device type that does not exist, D3DERR_NOTAVAILABLE for the reference and software devices.
HRESULT checkAdapter(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type) noexcept;

// The one flag there is skips the driver's certification date, which the platform has none of.
HRESULT adapterIdentifier(const AdapterBackend& backend, UINT adapter, DWORD flags,
                          D3DADAPTER_IDENTIFIER8* identifier) noexcept;
UINT adapterModeCount(const AdapterBackend& backend, UINT adapter) noexcept;
HRESULT enumAdapterMode(const AdapterBackend& backend, UINT adapter, UINT mode, D3DDISPLAYMODE* out) noexcept;
HRESULT adapterDisplayMode(const AdapterBackend& backend, UINT adapter, D3DDISPLAYMODE* out) noexcept;

// Full screen: a display format some mode has, the back buffer in it or its alpha variant.
// Windowed: the same pair, on the desktop's format.
HRESULT checkDeviceType(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, D3DFORMAT display,
                        D3DFORMAT backBuffer, BOOL windowed) noexcept;
// Depth-stencil surfaces and plain textures and surfaces; no render targets.
HRESULT checkDeviceFormat(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                          DWORD usage, D3DRESOURCETYPE resource, D3DFORMAT format) noexcept;
HRESULT checkMultiSampleType(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type,
                             D3DMULTISAMPLE_TYPE samples) noexcept;
// The devices tie no depth format to a colour format.
HRESULT checkDepthStencilMatch(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                               D3DFORMAT renderTarget, D3DFORMAT depthStencil) noexcept;
HRESULT adapterCaps(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) noexcept;

// CreateDevice's checks before the window and the parameters: the out pointer (cleared), the
// adapter and device type, the parameters' presence and the behaviour flags.
HRESULT checkCreateDevice(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, DWORD behaviour,
                          const D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) noexcept;

// What IDirect3DDevice8::GetDisplayMode says: the desktop's mode for a windowed device; at full
// screen the back buffer's size in the display format it goes with, at its rate or else the
// desktop's.
D3DDISPLAYMODE deviceDisplayMode(const D3DPRESENT_PARAMETERS& parameters, const D3DDISPLAYMODE& desktop) noexcept;

// Direct3DCreate8 makes an object for the SDK versions of Direct3D 8.1 and 8.0 only.
bool acceptsSdkVersion(UINT version) noexcept;

// The colour formats a back buffer of the platform's devices can have, at most.
bool isColourFormat(D3DFORMAT format) noexcept;
// The formats the platform's devices make textures in, at most.
bool isTextureFormat(D3DFORMAT format) noexcept;

// Whether a back buffer of `backBuffer` may show in a display mode of `display`: the same
// format, or the same with alpha bits.
bool backBufferFits(D3DFORMAT display, D3DFORMAT backBuffer) noexcept;

// One adapter for the parameter rules of CreateDevice and Reset.
class AdapterPresentTarget final : public PresentTarget {
public:
    AdapterPresentTarget(const AdapterBackend& backend, UINT adapter, DWORD intervals) noexcept
        : backend_(backend), adapter_(adapter), intervals_(intervals) {}
    bool acceptsDepthFormat(D3DFORMAT format) const noexcept override;
    bool acceptsWindowedBackBuffer(D3DFORMAT format) const noexcept override;
    bool offersFullScreenMode(UINT width, UINT height, D3DFORMAT format, UINT refreshRate) const noexcept override;
    DWORD presentationIntervals() const noexcept override { return intervals_; }

private:
    const AdapterBackend& backend_;
    UINT adapter_;
    DWORD intervals_;
};

}  // namespace platform_core
