// Device loss and the start of Reset, as every device of the platform answers them.
#include "platform/core/core_loss_rules.h"

namespace platform_core {

HRESULT DeviceLoss::cooperativeLevel(bool canReset) const noexcept {
    if (!lost_) return D3D_OK;
    return canReset ? D3DERR_DEVICENOTRESET : D3DERR_DEVICELOST;
}

HRESULT DeviceLoss::beginReset(bool canReset, UINT defaultPoolResources) noexcept {
    if (lost_ && !canReset) return D3DERR_DEVICELOST;
    lost_ = true;
    return defaultPoolResources > 0 ? D3DERR_INVALIDCALL : D3D_OK;
}

}  // namespace platform_core
