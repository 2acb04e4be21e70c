// The Direct3D 8 interface object on the double: the adapters a test described, their modes,
// capabilities and format checks, and device creation.
#include "fake_objects.h"

#include "platform/core/core_caps.h"
#include "platform/core/core_present_rules.h"

#include <algorithm>
#include <cstring>

namespace fake {
namespace {

using detail::dec;
using detail::hex;

// The double's adapter answers as an OpenGL device with generous limits would.
D3DCAPS8 fakeCaps() { return platform_core::deviceCaps({4096, 8, 16.0f}, 0); }

// Built on first use with one default adapter, so it is ready however early the first caller
// arrives.
std::vector<Adapter>& adapterList() {
    static std::vector<Adapter> instance{defaultAdapter()};
    return instance;
}

// The constant exists for its initialiser, which registers the hook. Adapters set by a test thus
// last until the next reset, and the list then holds one default adapter again.
const bool kRegistered = detail::onReset([] { adapterList() = {defaultAdapter()}; });

bool contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// A format counts as a display format if at least one mode uses it and the test has not rejected
// it. A rejected format stays in the mode list, so enumeration still shows it while the checks
// refuse it.
bool hasDisplayFormat(const Adapter& adapter, D3DFORMAT format) {
    return std::any_of(adapter.modes.begin(), adapter.modes.end(),
                       [&](const D3DDISPLAYMODE& m) { return m.Format == format; }) &&
           !contains(adapter.rejectedDisplays, format);
}

// A back buffer may add alpha to its display format and nothing else.
bool backBufferFits(D3DFORMAT display, D3DFORMAT backBuffer) {
    return backBuffer == display || (display == D3DFMT_X8R8G8B8 && backBuffer == D3DFMT_A8R8G8B8) ||
           (display == D3DFMT_X1R5G5B5 && backBuffer == D3DFMT_A1R5G5B5);
}

// The adapter a test described, for the platform's parameter rules.
class FakePresentTarget final : public platform_core::PresentTarget {
public:
    // Keeps a reference and no copy, so the target must not outlive the adapter it was given.
    explicit FakePresentTarget(const Adapter& adapter) : adapter_(adapter) {}
    bool acceptsDepthFormat(D3DFORMAT format) const noexcept override {
        return contains(adapter_.depthFormats, format);
    }
    // In a window the desktop's format decides; the mode list and the rejected formats play no
    // part.
    bool acceptsWindowedBackBuffer(D3DFORMAT format) const noexcept override {
        return backBufferFits(adapter_.desktopMode.Format, format);
    }
    // One single mode has to meet all the conditions. With the default adapter, 800x600 in
    // A8R8G8B8 at the default rate fits the 60 Hz X8R8G8B8 mode, while the same request at 75 Hz
    // finds nothing.
    bool offersFullScreenMode(UINT width, UINT height, D3DFORMAT format, UINT rate) const noexcept override {
        return std::any_of(adapter_.modes.begin(), adapter_.modes.end(), [&](const D3DDISPLAYMODE& m) {
            return m.Width == width && m.Height == height && backBufferFits(m.Format, format) &&
                   !contains(adapter_.rejectedDisplays, m.Format) &&
                   (rate == D3DPRESENT_RATE_DEFAULT || rate == m.RefreshRate);
        });
    }
    DWORD presentationIntervals() const noexcept override { return adapter_.caps.PresentationIntervals; }

private:
    const Adapter& adapter_;
};

// The HRESULT methods that are implemented share one order: log the call, return at once if the
// logged result is a failure, then check the arguments. An injected failure therefore wins over
// bad arguments. On success they return the logged result and no fixed S_OK, so a success code
// such as S_FALSE reaches the caller.
class FakeDirect3D final : public detail::FakeObject<IDirect3D8> {
public:
    FakeDirect3D() : FakeObject("d3d") {}

    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void*) override {
        return notImplemented("IDirect3D8", "RegisterSoftwareDevice");
    }
    UINT STDMETHODCALLTYPE GetAdapterCount() override {
        // The result is dropped because the return type is a plain count with no room for a
        // failure.
        log("GetAdapterCount", {});
        return static_cast<UINT>(detail::adapters().size());
    }
    // The caller's structure is cleared and filled once all checks have passed; on a failure it
    // keeps its old contents.
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT Adapter, DWORD Flags,
                                                   D3DADAPTER_IDENTIFIER8* pIdentifier) override {
        const HRESULT result = log("GetAdapterIdentifier", {dec(Adapter), hex(Flags)});
        if (FAILED(result)) return result;
        const fake::Adapter* adapter = find(Adapter);
        if (!adapter || !pIdentifier) return D3DERR_INVALIDCALL;
        *pIdentifier = D3DADAPTER_IDENTIFIER8{};
        // strncpy adds no terminator when it cuts a long text. Copying one character less than the
        // array holds leaves the last zero from the clearing above in place, so the string ends
        // properly.
        std::strncpy(pIdentifier->Driver, "fake", MAX_DEVICE_IDENTIFIER_STRING - 1);
        std::strncpy(pIdentifier->Description, adapter->description.c_str(),
                     MAX_DEVICE_IDENTIFIER_STRING - 1);
        return result;
    }
    // An unknown adapter gives 0 modes, so a loop over the count simply does not run.
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT Adapter) override {
        log("GetAdapterModeCount", {dec(Adapter)});
        const fake::Adapter* adapter = find(Adapter);
        return adapter ? static_cast<UINT>(adapter->modes.size()) : 0;
    }
    // Mode is an index from 0. The default adapter has three modes, so 0 to 2 succeed and 3 gives
    // D3DERR_INVALIDCALL.
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) override {
        const HRESULT result = log("EnumAdapterModes", {dec(Adapter), dec(Mode)});
        if (FAILED(result)) return result;
        const fake::Adapter* adapter = find(Adapter);
        if (!adapter || !pMode || Mode >= adapter->modes.size()) return D3DERR_INVALIDCALL;
        *pMode = adapter->modes[Mode];
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override {
        const HRESULT result = log("GetAdapterDisplayMode", {dec(Adapter)});
        if (FAILED(result)) return result;
        const fake::Adapter* adapter = find(Adapter);
        if (!adapter || !pMode) return D3DERR_INVALIDCALL;
        *pMode = adapter->desktopMode;
        return result;
    }
    // Two kinds of refusal: D3DERR_INVALIDCALL for an adapter index out of range,
    // D3DERR_NOTAVAILABLE for a combination the adapter lacks. Windowed goes to the log and does
    // not affect the answer.
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                              D3DFORMAT BackBufferFormat, BOOL Windowed) override {
        const HRESULT result = log("CheckDeviceType", {dec(Adapter), dec(CheckType), dec(DisplayFormat),
                                                       dec(BackBufferFormat), detail::boolText(Windowed)});
        if (FAILED(result)) return result;
        const fake::Adapter* adapter = find(Adapter);
        if (!adapter) return D3DERR_INVALIDCALL;
        // On the default adapter an X8R8G8B8 display accepts an X8R8G8B8 or A8R8G8B8 back buffer;
        // R5G6B5 as back buffer or as display is refused.
        if (CheckType != D3DDEVTYPE_HAL || !hasDisplayFormat(*adapter, DisplayFormat) ||
            !backBufferFits(DisplayFormat, BackBufferFormat))
            return D3DERR_NOTAVAILABLE;
        return result;
    }
    // Usage chooses the rule: the adapter's own list for depth formats, a fixed set for render
    // targets, and for the rest whether the double knows the pixel size. RType is logged but not
    // judged.
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                                DWORD Usage, D3DRESOURCETYPE RType,
                                                D3DFORMAT CheckFormat) override {
        const HRESULT result =
            log("CheckDeviceFormat", {dec(Adapter), dec(DeviceType), dec(AdapterFormat), hex(Usage),
                                      dec(RType), dec(CheckFormat)});
        if (FAILED(result)) return result;
        const fake::Adapter* adapter = find(Adapter);
        if (!adapter) return D3DERR_INVALIDCALL;
        if (DeviceType != D3DDEVTYPE_HAL || !hasDisplayFormat(*adapter, AdapterFormat))
            return D3DERR_NOTAVAILABLE;
        // Tested first, so a request with both usage bits is judged as a depth format.
        if (Usage & D3DUSAGE_DEPTHSTENCIL)
            return contains(adapter->depthFormats, CheckFormat) ? result : D3DERR_NOTAVAILABLE;
        if (Usage & D3DUSAGE_RENDERTARGET)
            return CheckFormat == D3DFMT_X8R8G8B8 || CheckFormat == D3DFMT_A8R8G8B8 ||
                           CheckFormat == D3DFMT_R5G6B5
                       ? result
                       : D3DERR_NOTAVAILABLE;
        // A pixel size of 0 means the double has no layout for the format, and it is reported as
        // not available.
        return detail::bytesPerPixel(CheckFormat) ? result : D3DERR_NOTAVAILABLE;
    }
    // The double offers no multisampling: a valid adapter accepts D3DMULTISAMPLE_NONE and refuses
    // every other type, whatever the surface format.
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType,
                                                         D3DFORMAT SurfaceFormat, BOOL Windowed,
                                                         D3DMULTISAMPLE_TYPE MultiSampleType) override {
        const HRESULT result =
            log("CheckDeviceMultiSampleType", {dec(Adapter), dec(DeviceType), dec(SurfaceFormat),
                                               detail::boolText(Windowed), dec(MultiSampleType)});
        if (FAILED(result)) return result;
        if (!find(Adapter)) return D3DERR_INVALIDCALL;
        return MultiSampleType == D3DMULTISAMPLE_NONE ? result : D3DERR_NOTAVAILABLE;
    }
    // The depth format alone decides, looked up in the adapter's list; the other formats appear in
    // the log.
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                                     D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
                                                     D3DFORMAT DepthStencilFormat) override {
        const HRESULT result =
            log("CheckDepthStencilMatch", {dec(Adapter), dec(DeviceType), dec(AdapterFormat),
                                           dec(RenderTargetFormat), dec(DepthStencilFormat)});
        if (FAILED(result)) return result;
        const fake::Adapter* adapter = find(Adapter);
        if (!adapter) return D3DERR_INVALIDCALL;
        return contains(adapter->depthFormats, DepthStencilFormat) ? result : D3DERR_NOTAVAILABLE;
    }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override {
        const HRESULT result = log("GetDeviceCaps", {dec(Adapter), dec(DeviceType)});
        if (FAILED(result)) return result;
        const fake::Adapter* adapter = find(Adapter);
        if (!adapter || !pCaps) return D3DERR_INVALIDCALL;
        if (DeviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        *pCaps = adapter->caps;
        // These two fields come from the request and not from the stored capabilities. If a test
        // lists two copies of defaultAdapter(), the second still reports ordinal 1.
        pCaps->DeviceType = DeviceType;
        pCaps->AdapterOrdinal = Adapter;
        return result;
    }
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT) override {
        notImplemented("IDirect3D8", "GetAdapterMonitor");
        // The handle type cannot carry the error that notImplemented returns, so the caller sees
        // null.
        return nullptr;
    }
    // Checks run from cheap to costly: arguments, device type, window, behaviour flags, then
    // presentation parameters. The last step writes defaults into the caller's structure, and the
    // device is created from those completed values. A refusal in an earlier step leaves the
    // structure as it was.
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                           DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                           IDirect3DDevice8** ppReturnedDeviceInterface) override {
        const HRESULT result =
            log("CreateDevice", {dec(Adapter), dec(DeviceType), detail::hwndName(hFocusWindow),
                                 hex(BehaviorFlags), pPresentationParameters ? "pp" : "null"});
        // Cleared before the first return, so the caller holds null after any failure, an injected
        // one included.
        if (ppReturnedDeviceInterface) *ppReturnedDeviceInterface = nullptr;
        if (FAILED(result)) return result;
        if (!ppReturnedDeviceInterface || !find(Adapter) || !pPresentationParameters)
            return D3DERR_INVALIDCALL;
        if (DeviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        // The device window may be left null; the focus window then stands in for it. The one
        // chosen must be a window the double knows, and its size may become the back buffer's.
        const HWND window =
            pPresentationParameters->hDeviceWindow ? pPresentationParameters->hDeviceWindow : hFocusWindow;
        if (!detail::findWindow(window)) return D3DERR_INVALIDCALL;
        if (const HRESULT refused = platform_core::checkBehaviour(BehaviorFlags); FAILED(refused)) return refused;
        const HRESULT checked = detail::checkPresentParameters(Adapter, window, pPresentationParameters);
        if (FAILED(checked)) return checked;
        *ppReturnedDeviceInterface = detail::newDevice(this, Adapter, DeviceType, hFocusWindow,
                                                       BehaviorFlags, *pPresentationParameters);
        return result;
    }

private:
    // The index is unsigned, so the upper bound is the one check needed. The pointer leads into
    // the live list and must not be kept, because setAdapters() or a reset replaces the elements.
    static const fake::Adapter* find(UINT adapter) {
        return adapter < detail::adapters().size() ? &detail::adapters()[adapter] : nullptr;
    }
};

}  // namespace

namespace detail {

const std::vector<Adapter>& adapters() { return adapterList(); }

// Fills in what the caller left open and then applies the platform's rules. The changes are made
// in the caller's structure and stay there even when the rules refuse the request.
HRESULT checkPresentParameters(UINT adapterIndex, HWND window, D3DPRESENT_PARAMETERS* pp) {
    if (!pp || adapterIndex >= adapters().size()) return D3DERR_INVALIDCALL;
    const Adapter& adapter = adapters()[adapterIndex];
    // A count of 0 stands for one back buffer, in a window and in full screen alike.
    if (pp->BackBufferCount == 0) pp->BackBufferCount = 1;
    // Full-screen parameters get no size or format filled in; zeros there go to the rules as they
    // are.
    if (pp->Windowed) {
        // A windowed device left to choose takes the window's size and the desktop's format.
        if (const Window* record = findWindow(window)) {
            // Width and height are filled independently: 320x0 in a 640x480 window becomes
            // 320x480.
            if (pp->BackBufferWidth == 0) pp->BackBufferWidth = UINT(record->width);
            if (pp->BackBufferHeight == 0) pp->BackBufferHeight = UINT(record->height);
        }
        if (pp->BackBufferFormat == D3DFMT_UNKNOWN) pp->BackBufferFormat = adapter.desktopMode.Format;
    }
    // The temporary target lives until the call returns, which is as long as the rules need it.
    return platform_core::checkPresentParameters(*pp, FakePresentTarget(adapter));
}

}  // namespace detail

// The desktop mode is not set here and keeps the value an Adapter starts with. Tests can take this
// adapter and change single fields.
Adapter defaultAdapter() {
    Adapter adapter;
    // The first entry spells out its type so that the compiler can deduce the list; the other two
    // braces then convert to the same pair.
    for (auto [width, height] : {std::pair<UINT, UINT>{640, 480}, {800, 600}, {1024, 768}})
        adapter.modes.push_back(D3DDISPLAYMODE{width, height, 60, D3DFMT_X8R8G8B8});
    adapter.caps = fakeCaps();
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    return adapter;
}

// Replaces the whole list. An empty one is accepted: the count is then 0 and each adapter index is
// refused.
void setAdapters(const std::vector<Adapter>& adapters) { adapterList() = adapters; }

}  // namespace fake

// Null is the one sign of failure here, so an injected error code does not reach the caller. The
// call is logged and counted before the version is compared, so a wrong version still shows in the
// log.
IDirect3D8* WINAPI Direct3DCreate8(UINT SDKVersion) noexcept {
    const HRESULT result = fake::detail::call("Direct3DCreate8", {fake::detail::dec(SDKVersion)});
    if (FAILED(result) || SDKVersion != D3D_SDK_VERSION) return nullptr;
    return new fake::FakeDirect3D;
}
