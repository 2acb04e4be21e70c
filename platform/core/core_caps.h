// The capabilities every Direct3D 8 device of the platform reports, from a few limits.
#pragma once

#include <d3d8.h>

namespace platform_core {

// What differs between devices: the limits of the drawing backend behind them.
struct DeviceLimits {
    int maxTextureSize = 0;
    int maxTextureUnits = 0;
    float maxAnisotropy = 1.0f;  // 1 without anisotropic filtering
    bool borderClamp = true;  // OpenGL ES 3.0 has the border address mode only through an extension
    bool lodBias = true;  // OpenGL ES 3.0 has no sampler LOD bias
};

// The fixed function the platform implements, with the backend's limits filled in.
D3DCAPS8 deviceCaps(const DeviceLimits& limits, UINT adapter) noexcept;

// Texture-stage operations the fixed function implements.
constexpr DWORD kTextureOpCaps = 0x0000FFFF | D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR |
                                 D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA |
                                 D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR |
                                 D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA |
                                 D3DTEXOPCAPS_DOTPRODUCT3 | D3DTEXOPCAPS_MULTIPLYADD |
                                 D3DTEXOPCAPS_LERP;
constexpr DWORD kMaxActiveLights = 8;
constexpr DWORD kTextureStages = 8;

}  // namespace platform_core
