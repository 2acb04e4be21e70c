// What the caps and the format checks depend on, read once from a real OpenGL 3.3 context.
#pragma once

#include <d3d8.h>

#include <string>
#include <vector>

struct SDL_Window;

namespace platform_gl {

struct GlProbe {
    std::string renderer;
    std::string version;
    int maxTextureSize = 0;
    int maxTextureUnits = 0;
    float maxAnisotropy = 1.0f;  // 1 without anisotropic filtering
    std::vector<D3DFORMAT> backBufferFormats;  // renderable: X8R8G8B8, then one 16-bit format
};

// Makes an OpenGL 3.3 core context current on `window` (attributes set here), or null with
// the reason in `failure`.
void* createCoreContext(SDL_Window* window, std::string& failure) noexcept;

// Creates a hidden window with a 3.3 core context, reads the probe and destroys both; the
// context current before is current again afterwards. False, with the reason, when no such
// context can be had.
bool probeGl(GlProbe& probe, std::string& failure) noexcept;

}  // namespace platform_gl
