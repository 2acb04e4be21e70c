// The IDirect3D8 queries of every device of the platform, over its backend's adapters.
#include "platform/core/core_adapters.h"

#include <algorithm>
#include <cstdio>

// MinGW-w64's Direct3D 8 headers leave this one out.
#ifndef D3DPRESENT_RATE_DEFAULT
#define D3DPRESENT_RATE_DEFAULT 0x00000000
#endif

namespace platform_core {

namespace {

// Answers the adapter, mode, format and device-creation queries by combining fixed Direct3D rules
// with what a backend reports. The queries that take a device type go through checkAdapter first,
// which also keeps bad ordinals away from the backend. Format questions then narrow down in steps:
// whether the display format is usable, whether the back buffer fits it, and whether the backend
// can draw or make it. AdapterPresentTarget puts the same helpers behind the interface used for
// checking presentation parameters, so both routes judge formats alike.
bool isDepthStencilFormat(D3DFORMAT format) noexcept {
    switch (format) {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D32:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D16:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4: return true;
    default: return false;
    }
}

// A format some full-screen mode of the adapter is in, which the device can draw.
bool isDisplayFormat(const AdapterBackend& backend, UINT adapter, D3DFORMAT format) noexcept {
    const std::span<const D3DDISPLAYMODE> modes = backend.modes(adapter);
    return backend.rendersColour(adapter, format) &&
           std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& m) { return m.Format == format; });
}

// Two conditions must hold: the pair of formats fits, and the backend can draw the back buffer's
// own format. Drawing the display format is not tested here, so callers that need it ask
// separately.
bool rendersOn(const AdapterBackend& backend, UINT adapter, D3DFORMAT display, D3DFORMAT backBuffer) noexcept {
    return backBufferFits(display, backBuffer) && backend.rendersColour(adapter, backBuffer);
}

// The format test comes first because the backend is promised depth-stencil formats only.
bool makesDepth(const AdapterBackend& backend, UINT adapter, D3DFORMAT format) noexcept {
    return isDepthStencilFormat(format) && backend.makesDepthStencil(adapter, format);
}

HRESULT available(bool yes) noexcept { return yes ? D3D_OK : D3DERR_NOTAVAILABLE; }

}  // namespace

bool isColourFormat(D3DFORMAT format) noexcept {
    switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: return true;
    default: return false;
    }
}

bool isTextureFormat(D3DFORMAT format) noexcept { return isColourFormat(format) || format == D3DFMT_A4R4G4B4; }

// The alpha allowance runs one way: an A8R8G8B8 back buffer fits an X8R8G8B8 display, but X8R8G8B8
// does not fit an A8R8G8B8 display. R5G6B5 fits only itself.
bool backBufferFits(D3DFORMAT display, D3DFORMAT backBuffer) noexcept {
    return backBuffer == display || (display == D3DFMT_X8R8G8B8 && backBuffer == D3DFMT_A8R8G8B8) ||
           (display == D3DFMT_X1R5G5B5 && backBuffer == D3DFMT_A1R5G5B5);
}

bool acceptsSdkVersion(UINT version) noexcept { return version == D3D_SDK_VERSION || version == 120; }

// The ordinal is judged before the type, so a reference device on a missing adapter gives
// D3DERR_INVALIDCALL, not D3DERR_NOTAVAILABLE.
HRESULT checkAdapter(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type) noexcept {
    if (adapter >= backend.adapterCount()) return D3DERR_INVALIDCALL;
    if (type == D3DDEVTYPE_HAL) return D3D_OK;
    return type == D3DDEVTYPE_REF || type == D3DDEVTYPE_SW ? D3DERR_NOTAVAILABLE : D3DERR_INVALIDCALL;
}

HRESULT adapterIdentifier(const AdapterBackend& backend, UINT adapter, DWORD flags,
                          D3DADAPTER_IDENTIFIER8* identifier) noexcept {
    // Any flag bit other than D3DENUM_NO_WHQL_LEVEL refuses the call, and the caller's structure
    // is then left untouched.
    if (adapter >= backend.adapterCount() || !identifier || (flags & ~DWORD(D3DENUM_NO_WHQL_LEVEL)))
        return D3DERR_INVALIDCALL;
    *identifier = {};
    // snprintf cuts a long name to the field and still ends it with a null character.
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", backend.driver());
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s", backend.description(adapter));
    return D3D_OK;
}

// A bad ordinal counts as having no modes, which lets enumAdapterMode catch a bad adapter and a
// bad mode with one comparison.
UINT adapterModeCount(const AdapterBackend& backend, UINT adapter) noexcept {
    return adapter < backend.adapterCount() ? UINT(backend.modes(adapter).size()) : 0;
}

HRESULT enumAdapterMode(const AdapterBackend& backend, UINT adapter, UINT mode, D3DDISPLAYMODE* out) noexcept {
    if (!out || mode >= adapterModeCount(backend, adapter)) return D3DERR_INVALIDCALL;
    *out = backend.modes(adapter)[mode];
    return D3D_OK;
}

HRESULT adapterDisplayMode(const AdapterBackend& backend, UINT adapter, D3DDISPLAYMODE* out) noexcept {
    if (adapter >= backend.adapterCount() || !out) return D3DERR_INVALIDCALL;
    *out = backend.desktopMode(adapter);
    return D3D_OK;
}

HRESULT checkDeviceType(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, D3DFORMAT display,
                        D3DFORMAT backBuffer, BOOL windowed) noexcept {
    if (HRESULT hr = checkAdapter(backend, adapter, type); hr != D3D_OK) return hr;
    // A window shares the desktop, so its display format must be the desktop's current one. With
    // an X8R8G8B8 desktop, asking for a windowed R5G6B5 display gives D3DERR_NOTAVAILABLE even if
    // a full-screen mode has that format.
    const bool shown = windowed ? display == backend.desktopMode(adapter).Format && backend.rendersColour(adapter, display)
                                : isDisplayFormat(backend, adapter, display);
    return available(shown && rendersOn(backend, adapter, display, backBuffer));
}

HRESULT checkDeviceFormat(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                          DWORD usage, D3DRESOURCETYPE resource, D3DFORMAT format) noexcept {
    if (HRESULT hr = checkAdapter(backend, adapter, type); hr != D3D_OK) return hr;
    if (!isDisplayFormat(backend, adapter, adapterFormat)) return D3DERR_NOTAVAILABLE;
    // The usage is compared as a whole, not bit by bit: depth-stencil combined with another flag
    // falls through to the next line and is refused.
    if (usage == D3DUSAGE_DEPTHSTENCIL) return available(resource == D3DRTYPE_SURFACE && makesDepth(backend, adapter, format));
    if (usage != 0) return D3DERR_NOTAVAILABLE;
    // Textures and plain surfaces share one answer, and it does not depend on the adapter.
    return available((resource == D3DRTYPE_TEXTURE || resource == D3DRTYPE_SURFACE) && backend.makesTexture(format));
}

HRESULT checkMultiSampleType(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type,
                             D3DMULTISAMPLE_TYPE samples) noexcept {
    if (HRESULT hr = checkAdapter(backend, adapter, type); hr != D3D_OK) return hr;
    return available(samples == D3DMULTISAMPLE_NONE);
}

HRESULT checkDepthStencilMatch(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                               D3DFORMAT renderTarget, D3DFORMAT depthStencil) noexcept {
    if (HRESULT hr = checkAdapter(backend, adapter, type); hr != D3D_OK) return hr;
    // Each format is tested by itself; the render target is not compared with the adapter format
    // or with the depth format.
    return available(isDisplayFormat(backend, adapter, adapterFormat) && backend.rendersColour(adapter, renderTarget) &&
                     makesDepth(backend, adapter, depthStencil));
}

HRESULT adapterCaps(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) noexcept {
    if (!caps) return D3DERR_INVALIDCALL;
    if (HRESULT hr = checkAdapter(backend, adapter, type); hr != D3D_OK) return hr;
    *caps = backend.caps(adapter);
    // The backend's caps are copied first, so these two fields overwrite whatever it put there.
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

HRESULT checkCreateDevice(const AdapterBackend& backend, UINT adapter, D3DDEVTYPE type, DWORD behaviour,
                          const D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) noexcept {
    // The out pointer is checked first and cleared next, so each later failure leaves the caller
    // with a null device.
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (HRESULT hr = checkAdapter(backend, adapter, type); hr != D3D_OK) return hr;
    if (!parameters) return D3DERR_INVALIDCALL;
    return checkBehaviour(behaviour);
}

// At full screen this reverses backBufferFits by dropping the alpha bits. A 640 by 480 A8R8G8B8
// back buffer with rate 0 on a 60 Hz desktop gives 640 by 480, 60 Hz, X8R8G8B8.
D3DDISPLAYMODE deviceDisplayMode(const D3DPRESENT_PARAMETERS& p, const D3DDISPLAYMODE& desktop) noexcept {
    if (p.Windowed) return desktop;
    const D3DFORMAT format = p.BackBufferFormat == D3DFMT_A8R8G8B8   ? D3DFMT_X8R8G8B8
                             : p.BackBufferFormat == D3DFMT_A1R5G5B5 ? D3DFMT_X1R5G5B5
                                                                     : p.BackBufferFormat;
    const UINT rate = p.FullScreen_RefreshRateInHz ? p.FullScreen_RefreshRateInHz : desktop.RefreshRate;
    return {p.BackBufferWidth, p.BackBufferHeight, rate, format};
}

bool AdapterPresentTarget::acceptsDepthFormat(D3DFORMAT format) const noexcept {
    return makesDepth(backend_, adapter_, format);
}

// Tests the back buffer against the desktop format alone; unlike the windowed case of
// checkDeviceType, it does not ask whether the desktop format itself can be drawn.
bool AdapterPresentTarget::acceptsWindowedBackBuffer(D3DFORMAT format) const noexcept {
    return rendersOn(backend_, adapter_, backend_.desktopMode(adapter_).Format, format);
}

bool AdapterPresentTarget::offersFullScreenMode(UINT width, UINT height, D3DFORMAT format,
                                                UINT refreshRate) const noexcept {
    const std::span<const D3DDISPLAYMODE> modes = backend_.modes(adapter_);
    // A single mode has to meet every condition at once. If 800 by 600 is listed at 60 and 75 Hz,
    // a request for 75 matches, 70 fails, and the default rate accepts either.
    return std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& m) {
        return m.Width == width && m.Height == height && backend_.rendersColour(adapter_, m.Format) &&
               rendersOn(backend_, adapter_, m.Format, format) &&
               (refreshRate == D3DPRESENT_RATE_DEFAULT || refreshRate == m.RefreshRate);
    });
}

}  // namespace platform_core
