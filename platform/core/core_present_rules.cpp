// Behaviour flags and presentation parameters, as every device of the platform checks them.
#include "platform/core/core_present_rules.h"

namespace platform_core {

// Judges what a program asks for before a device is created or reset. checkBehaviour looks at the
// creation flags; checkPresentParameters runs the tests common to both kinds of device and then
// hands over to checkWindowed or checkFullScreen, which put the adapter questions to the backend's
// PresentTarget. Nothing is stored, and a refusal comes back as D3DERR_INVALIDCALL.
HRESULT checkBehaviour(DWORD behaviour) noexcept {
    const DWORD processing = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                          D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                          D3DCREATE_MIXED_VERTEXPROCESSING);
    // Comparing the masked bits with each single flag refuses both none and a combination:
    // software together with hardware equals neither of them.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING && processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    if ((behaviour & D3DCREATE_PUREDEVICE) && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

namespace {

HRESULT checkWindowed(const D3DPRESENT_PARAMETERS& p, const PresentTarget& target) noexcept {
    if (p.FullScreen_RefreshRateInHz != 0 || p.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT)
        return D3DERR_INVALIDCALL;
    return target.acceptsWindowedBackBuffer(p.BackBufferFormat) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT checkFullScreen(const D3DPRESENT_PARAMETERS& p, const PresentTarget& target, bool* refusedMode) noexcept {
    if (p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC) return D3DERR_INVALIDCALL;
    const UINT interval = p.FullScreen_PresentationInterval;
    // The default interval has no bit set, so the mask test would refuse it; it is let through
    // first.
    if (interval != D3DPRESENT_INTERVAL_DEFAULT && !(interval & target.presentationIntervals()))
        return D3DERR_INVALIDCALL;
    if (!target.offersFullScreenMode(p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat,
                                     p.FullScreen_RefreshRateInHz)) {
        // This test comes last in the chain, so the flag tells the caller that the other
        // parameters passed and another mode may do.
        if (refusedMode) *refusedMode = true;
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

}  // namespace

HRESULT checkPresentParameters(const D3DPRESENT_PARAMETERS& p, const PresentTarget& target,
                               bool* refusedMode) noexcept {
    if (refusedMode) *refusedMode = false;
    if (p.BackBufferCount > 3 || p.MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
    if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC)
        return D3DERR_INVALIDCALL;
    if (p.EnableAutoDepthStencil && !target.acceptsDepthFormat(p.AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
    return p.Windowed ? checkWindowed(p, target) : checkFullScreen(p, target, refusedMode);
}

}  // namespace platform_core
