// The capabilities the OpenGL device reports, from its probe.
#pragma once

#include "platform/core/core_caps.h"
#include "platform/gl/gl_probe.h"

#include <d3d8.h>

namespace platform_gl {

D3DCAPS8 capsFor(const GlProbe& probe, UINT adapter) noexcept;

using platform_core::kMaxActiveLights;
using platform_core::kTextureOpCaps;
using platform_core::kTextureStages;

}  // namespace platform_gl
