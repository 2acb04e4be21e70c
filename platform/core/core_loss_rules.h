// The Direct3D 8 rules of device loss: what a lost device answers and how Reset ends the loss.
#pragma once

#include <d3d8.h>

namespace platform_core {

// A device is lost from the moment its program can no longer show it (the backend says when)
// until a Reset succeeds. While lost, Present says D3DERR_DEVICELOST, and draws and clears do
// nothing and succeed; TestCooperativeLevel says D3DERR_DEVICELOST while the device cannot be
// reset yet and D3DERR_DEVICENOTRESET once it can.
class DeviceLoss {
public:
    void lose() noexcept { lost_ = true; }
    bool lost() const noexcept { return lost_; }
    HRESULT cooperativeLevel(bool canReset) const noexcept;
    HRESULT present() const noexcept { return lost_ ? D3DERR_DEVICELOST : D3D_OK; }
    // Reset's own first answer: D3DERR_DEVICELOST while the device cannot be reset yet, which
    // changes nothing; past that every failure leaves the device lost, starting with a
    // resource in the default pool that is still alive.
    HRESULT beginReset(bool canReset, UINT defaultPoolResources) noexcept;
    // The backend rebuilt everything: the loss is over.
    void resetSucceeded() noexcept { lost_ = false; }

private:
    bool lost_ = false;
};

}  // namespace platform_core
