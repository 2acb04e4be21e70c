// The Direct3D 8 interface object on the double: the adapters a test described, their modes,
// capabilities and format checks, and device creation.
#include "fake_objects.h"

#include "platform/core/core_adapters.h"
#include "platform/core/core_caps.h"

#include <algorithm>
#include <cstring>

namespace fake {
namespace {

using detail::dec;
using detail::hex;

// The double's adapter answers as an OpenGL device with generous limits would.
D3DCAPS8 fakeCaps() { return platform_core::deviceCaps({4096, 8, 16.0f}, 0); }

// The list is a function-local static, so it is built on first use, with one default adapter in
// it, even if another source file asks for it during static initialization. reset() and
// setAdapters assign new contents to this same vector: a reference to the vector stays good, but
// references to its elements do not.
std::vector<Adapter>& adapterList() {
    static std::vector<Adapter> instance{defaultAdapter()};
    return instance;
}

// The constant exists for its initializer, which registers the callback while statics are being
// set up. The callback puts the single default adapter back, so adapters described by one test do
// not reach the next one after reset().
const bool kRegistered = detail::onReset([] { adapterList() = {defaultAdapter()}; });

bool contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// The adapters a test described, for the platform's adapter rules. The double makes textures in
// the platform's texture formats and renders every colour format of a mode the test did not refuse.
class FakeAdapters final : public platform_core::AdapterBackend {
public:
    // The count is read from the current list on each call. The class keeps no copy, so the one
    // kAdapters object follows setAdapters at once.
    UINT adapterCount() const noexcept override { return UINT(detail::adapters().size()); }
    const char* driver() const noexcept override { return "fake"; }
    // The pointer leads into the string stored in the adapter list, so it must not be kept across
    // setAdapters or reset(). The same holds for the mode reference and the span returned below.
    const char* description(UINT adapter) const noexcept override { return at(adapter).description.c_str(); }
    const D3DDISPLAYMODE& desktopMode(UINT adapter) const noexcept override { return at(adapter).desktopMode; }
    std::span<const D3DDISPLAYMODE> modes(UINT adapter) const noexcept override { return at(adapter).modes; }
    // A format is rendered when it is a colour format and no refused display format could take it
    // as a back buffer. One entry in rejectedDisplays can therefore rule out several back buffer
    // formats. With an empty list, as in the default adapter, none_of is true and the colour
    // format test alone decides.
    bool rendersColour(UINT adapter, D3DFORMAT format) const noexcept override {
        const std::vector<D3DFORMAT>& refused = at(adapter).rejectedDisplays;
        return platform_core::isColourFormat(format) &&
               std::none_of(refused.begin(), refused.end(),
                            [&](D3DFORMAT display) { return platform_core::backBufferFits(display, format); });
    }
    bool makesTexture(D3DFORMAT format) const noexcept override { return platform_core::isTextureFormat(format); }
    // The format must be listed exactly; no format stands in for another. An adapter described
    // with an empty depthFormats list refuses every depth format.
    bool makesDepthStencil(UINT adapter, D3DFORMAT format) const noexcept override {
        return contains(at(adapter).depthFormats, format);
    }
    D3DCAPS8 caps(UINT adapter) const noexcept override { return at(adapter).caps; }

private:
    // The index is not checked here, so callers have to pass one below adapterCount().
    static const Adapter& at(UINT adapter) { return detail::adapters()[adapter]; }
};

const FakeAdapters kAdapters;

// The HRESULT queries share one pattern: log the call, return the injected result if it is a
// failure, and otherwise let the shared platform_core rules answer from kAdapters. Logging comes
// first, so refused calls also show in the log and count as occurrences for setResult.
class FakeDirect3D final : public detail::FakeObject<IDirect3D8> {
public:
    FakeDirect3D() : FakeObject("d3d") {}

    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void*) override {
        return notImplemented("IDirect3D8", "RegisterSoftwareDevice");
    }
    // The value log() returns is dropped, because this method returns a count and has no way to
    // report an HRESULT. A result injected for this name leaves the count unchanged; the same goes
    // for GetAdapterModeCount.
    UINT STDMETHODCALLTYPE GetAdapterCount() override {
        log("GetAdapterCount", {});
        return kAdapters.adapterCount();
    }
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT Adapter, DWORD Flags,
                                                   D3DADAPTER_IDENTIFIER8* pIdentifier) override {
        const HRESULT result = log("GetAdapterIdentifier", {dec(Adapter), hex(Flags)});
        return FAILED(result) ? result : platform_core::adapterIdentifier(kAdapters, Adapter, Flags, pIdentifier);
    }
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT Adapter) override {
        log("GetAdapterModeCount", {dec(Adapter)});
        return platform_core::adapterModeCount(kAdapters, Adapter);
    }
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) override {
        const HRESULT result = log("EnumAdapterModes", {dec(Adapter), dec(Mode)});
        return FAILED(result) ? result : platform_core::enumAdapterMode(kAdapters, Adapter, Mode, pMode);
    }
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override {
        const HRESULT result = log("GetAdapterDisplayMode", {dec(Adapter)});
        return FAILED(result) ? result : platform_core::adapterDisplayMode(kAdapters, Adapter, pMode);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                              D3DFORMAT BackBufferFormat, BOOL Windowed) override {
        const HRESULT result = log("CheckDeviceType", {dec(Adapter), dec(CheckType), dec(DisplayFormat),
                                                       dec(BackBufferFormat), detail::boolText(Windowed)});
        if (FAILED(result)) return result;
        return platform_core::checkDeviceType(kAdapters, Adapter, CheckType, DisplayFormat, BackBufferFormat,
                                              Windowed);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                                DWORD Usage, D3DRESOURCETYPE RType,
                                                D3DFORMAT CheckFormat) override {
        // Usage holds flags and is logged in hex, the enumerations in decimal. Asking for a D24S8
        // depth surface on adapter 0 with a HAL device and an X8R8G8B8 display gives the arguments
        // 0,1,22,0x00000002,1,75.
        const HRESULT result =
            log("CheckDeviceFormat", {dec(Adapter), dec(DeviceType), dec(AdapterFormat), hex(Usage),
                                      dec(RType), dec(CheckFormat)});
        if (FAILED(result)) return result;
        return platform_core::checkDeviceFormat(kAdapters, Adapter, DeviceType, AdapterFormat, Usage, RType,
                                                CheckFormat);
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType,
                                                         D3DFORMAT SurfaceFormat, BOOL Windowed,
                                                         D3DMULTISAMPLE_TYPE MultiSampleType) override {
        const HRESULT result =
            log("CheckDeviceMultiSampleType", {dec(Adapter), dec(DeviceType), dec(SurfaceFormat),
                                               detail::boolText(Windowed), dec(MultiSampleType)});
        // SurfaceFormat and Windowed appear in the log but are not passed on, so the answer
        // depends on the adapter, device type and sample type alone.
        return FAILED(result) ? result
                              : platform_core::checkMultiSampleType(kAdapters, Adapter, DeviceType, MultiSampleType);
    }
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                                     D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
                                                     D3DFORMAT DepthStencilFormat) override {
        const HRESULT result =
            log("CheckDepthStencilMatch", {dec(Adapter), dec(DeviceType), dec(AdapterFormat),
                                           dec(RenderTargetFormat), dec(DepthStencilFormat)});
        if (FAILED(result)) return result;
        return platform_core::checkDepthStencilMatch(kAdapters, Adapter, DeviceType, AdapterFormat,
                                                     RenderTargetFormat, DepthStencilFormat);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override {
        const HRESULT result = log("GetDeviceCaps", {dec(Adapter), dec(DeviceType)});
        return FAILED(result) ? result : platform_core::adapterCaps(kAdapters, Adapter, DeviceType, pCaps);
    }
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT) override {
        // A monitor handle cannot carry the error code, so null stands for the failure.
        notImplemented("IDirect3D8", "GetAdapterMonitor");
        return nullptr;
    }
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                           DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                           IDirect3DDevice8** ppReturnedDeviceInterface) override {
        // The parameters are only tested for null here, not read, because they have not been
        // checked yet.
        const HRESULT result =
            log("CreateDevice", {dec(Adapter), dec(DeviceType), detail::hwndName(hFocusWindow),
                                 hex(BehaviorFlags), pPresentationParameters ? "pp" : "null"});
        // The output is cleared before the first return, so a caller sees null after any failure
        // below. The pointer itself may still be null at this point, hence the guard.
        if (ppReturnedDeviceInterface) *ppReturnedDeviceInterface = nullptr;
        if (FAILED(result)) return result;
        // This check has to come before the lines below, which dereference both the presentation
        // parameters and the output pointer without testing them again.
        if (const HRESULT refused = platform_core::checkCreateDevice(kAdapters, Adapter, DeviceType, BehaviorFlags,
                                                                     pPresentationParameters,
                                                                     ppReturnedDeviceInterface);
            FAILED(refused))
            return refused;
        // The device window wins when one is given; otherwise the focus window serves as the
        // target. Whichever is chosen must be a window that findWindow knows, or creation fails
        // with D3DERR_INVALIDCALL.
        const HWND window =
            pPresentationParameters->hDeviceWindow ? pPresentationParameters->hDeviceWindow : hFocusWindow;
        if (!detail::findWindow(window)) return D3DERR_INVALIDCALL;
        // This call also fills in missing values in the caller's own structure. It must run before
        // newDevice, which is then given the completed sizes, format and buffer count, and the
        // caller can read them back too.
        const HRESULT checked = detail::checkPresentParameters(Adapter, window, pPresentationParameters);
        if (FAILED(checked)) return checked;
        *ppReturnedDeviceInterface = detail::newDevice(this, Adapter, DeviceType, hFocusWindow,
                                                       BehaviorFlags, *pPresentationParameters);
        // Returning result instead of S_OK lets an injected success code such as S_FALSE reach the
        // caller after the device has been made.
        return result;
    }

};

}  // namespace

namespace detail {

const std::vector<Adapter>& adapters() { return adapterList(); }

// Completes the parameters in place, then has the shared rules judge them. With a windowed 800x600
// target on the default adapter, zeros for count, width and height and an unknown format become 1,
// 800, 600 and X8R8G8B8. In full screen only the count is filled in; a zero size or unknown format
// goes to the rules as it is. A null structure or an adapter index past the end fails before
// anything is written.
HRESULT checkPresentParameters(UINT adapterIndex, HWND window, D3DPRESENT_PARAMETERS* pp) {
    if (!pp || adapterIndex >= adapters().size()) return D3DERR_INVALIDCALL;
    const Adapter& adapter = adapters()[adapterIndex];
    if (pp->BackBufferCount == 0) pp->BackBufferCount = 1;
    if (pp->Windowed) {
        // A windowed device left to choose takes the window's size and the desktop's format.
        if (const std::optional<Window> record = findWindow(window)) {
            // Width and height are completed separately: a request for 320x0 in an 800x600 window
            // becomes 320x600. If the window is unknown, zeros stay zeros for the rules to judge.
            if (pp->BackBufferWidth == 0) pp->BackBufferWidth = UINT(record->width);
            if (pp->BackBufferHeight == 0) pp->BackBufferHeight = UINT(record->height);
        }
        // This stands outside the window lookup because the format comes from the adapter's
        // desktop mode and needs no window record.
        if (pp->BackBufferFormat == D3DFMT_UNKNOWN) pp->BackBufferFormat = adapter.desktopMode.Format;
    }
    return platform_core::checkPresentParameters(
        *pp, platform_core::AdapterPresentTarget(kAdapters, adapterIndex, adapter.caps.PresentationIntervals));
}

}  // namespace detail

// The description and the desktop mode come from the member initializers of Adapter, and
// rejectedDisplays stays empty. A test can take this value, change one part and hand it to
// setAdapters.
Adapter defaultAdapter() {
    Adapter adapter;
    for (auto [width, height] : {std::pair<UINT, UINT>{640, 480}, {800, 600}, {1024, 768}})
        adapter.modes.push_back(D3DDISPLAYMODE{width, height, 60, D3DFMT_X8R8G8B8});
    adapter.caps = fakeCaps();
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    return adapter;
}

// The whole list is copied in, so later changes to the test's own vector have no effect until it
// calls this again.
void setAdapters(const std::vector<Adapter>& adapters) { adapterList() = adapters; }

}  // namespace fake

IDirect3D8* WINAPI Direct3DCreate8(UINT SDKVersion) noexcept {
    // This goes through the free function call() because there is no object yet to log on. The
    // call is logged before the version is checked, so a refused SDK version still leaves its
    // line; the caller gets null both for that and for an injected failure.
    const HRESULT result = fake::detail::call("Direct3DCreate8", {fake::detail::dec(SDKVersion)});
    if (FAILED(result) || !platform_core::acceptsSdkVersion(SDKVersion)) return nullptr;
    return new fake::FakeDirect3D;
}
