// D3DCAPS8 of the OpenGL device: the platform's capabilities with the probe's limits.
#include "platform/gl/gl_caps.h"

namespace platform_gl {

D3DCAPS8 capsFor(const GlProbe& probe, UINT adapter) noexcept {
    return platform_core::deviceCaps({probe.maxTextureSize, probe.maxTextureUnits, probe.maxAnisotropy,
                                      probe.borderClamp, probe.lodBias},
                                     adapter);
}

}  // namespace platform_gl
