// The capabilities the OpenGL device reports, from its probe.
#pragma once

#include "platform/gl/gl_probe.h"

#include <d3d8.h>

namespace platform_gl {

D3DCAPS8 capsFor(const GlProbe& probe, UINT adapter) noexcept;

// Texture-stage operations the fixed-function shaders implement.
constexpr DWORD kTextureOpCaps = 0x0000FFFF | D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR |
                                 D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA |
                                 D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR |
                                 D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA |
                                 D3DTEXOPCAPS_DOTPRODUCT3 | D3DTEXOPCAPS_MULTIPLYADD |
                                 D3DTEXOPCAPS_LERP;
constexpr DWORD kMaxActiveLights = 8;
constexpr DWORD kTextureStages = 8;

}  // namespace platform_gl
