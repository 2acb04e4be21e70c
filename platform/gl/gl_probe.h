// What the caps and the format checks depend on, read once from a real OpenGL 3.3 or ES 3.0 context.
#pragma once

#include <d3d8.h>

#include <string>
#include <vector>

namespace platform_gl {

struct GlProbe {
    std::string renderer;
    std::string version;
    int maxTextureSize = 0;
    int maxTextureUnits = 0;
    float maxAnisotropy = 1.0f;  // 1 without anisotropic filtering
    bool borderClamp = true;  // ES 3.0 has the border address mode only through an extension
    bool lodBias = true;  // ES 3.0 has no sampler LOD bias
    std::vector<D3DFORMAT> backBufferFormats;  // renderable: X8R8G8B8, then one 16-bit format
};

// Creates a hidden window with a device context (see createDeviceContext), reads the probe and destroys both; the
// context current before is current again afterwards. False, with the reason, when no such
// context can be had.
bool probeGl(GlProbe& probe, std::string& failure) noexcept;

}  // namespace platform_gl
