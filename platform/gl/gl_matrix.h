// The few matrix helpers the device needs: the platform's own, in Direct3D's row-vector convention.
#pragma once

#include "platform/core/core_matrix.h"

namespace platform_gl {

using platform_core::identityMatrix;
using platform_core::multiply;

}  // namespace platform_gl
