// The Direct3D 8 rules of device creation and Reset: behaviour flags and presentation parameters.
#pragma once

#include <d3d8.h>

namespace platform_core {

// Exactly one of software, hardware or mixed vertex processing; a pure device only with
// hardware processing.
HRESULT checkBehaviour(DWORD behaviour) noexcept;

// What the backend knows of the adapter a device is made or reset on.
class PresentTarget {
public:
    virtual bool acceptsDepthFormat(D3DFORMAT format) const noexcept = 0;
    // A back buffer of this format for a window on the desktop.
    virtual bool acceptsWindowedBackBuffer(D3DFORMAT format) const noexcept = 0;
    // A full-screen back buffer of this size and format at this rate (0: any rate).
    virtual bool offersFullScreenMode(UINT width, UINT height, D3DFORMAT format,
                                      UINT refreshRate) const noexcept = 0;
    virtual DWORD presentationIntervals() const noexcept = 0;

protected:
    ~PresentTarget() = default;
};

// Parameters after the backend filled in what Direct3D 8 lets a program leave out (a windowed
// device's size and format, the device window, a back-buffer count of 0). A windowed device
// takes the desktop's rate and interval: a full-screen rate or interval there is refused.
// `refusedMode` is set when the only fault is a full-screen mode the adapter does not offer.
HRESULT checkPresentParameters(const D3DPRESENT_PARAMETERS& parameters, const PresentTarget& target,
                               bool* refusedMode = nullptr) noexcept;

}  // namespace platform_core
