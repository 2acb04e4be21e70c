// The dialog window's GL context, chosen as the Direct3D 8 device chooses its own, and its renderer.
#pragma once

#include <SDL.h>

#include <string>

struct ImDrawData;

namespace platform_sdl {

// Dear ImGui's OpenGL 3 backend, built for desktop OpenGL and once more for OpenGL ES 3.0.
struct SdlDialogRenderer {
    bool (*init)(const char* glslVersion);
    void (*shutdown)();
    void (*newFrame)();
    void (*render)(ImDrawData* drawData);
};

struct SdlDialogGl {
    SDL_GLContext context = nullptr;
    const SdlDialogRenderer* renderer = nullptr;
    const char* glslVersion = nullptr;
};

// A context on `window`, made current: OpenGL 3.3 core where it is offered, OpenGL ES 3.0 where
// not or where ZANDOR_GL asks for ES, and whatever SDL gives by default as the last resort.
// Without one, a null context and the reason in `failure`.
SdlDialogGl createSdlDialogGl(SDL_Window* window, std::string& failure);

}  // namespace platform_sdl
