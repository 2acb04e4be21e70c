// The dialog window's GL context: OpenGL 3.3 core, OpenGL ES 3.0 or SDL's default, and the renderer for each.
#include "platform/sdl/sdl_dialog_gl.h"

#include "platform/core/core_gl_api.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

// The ES build of the backend (sdl_dialog_imgui_es.h gives it these names).
bool ImGui_ImplOpenGLEs3_Init(const char* glsl_version);
void ImGui_ImplOpenGLEs3_Shutdown();
void ImGui_ImplOpenGLEs3_NewFrame();
void ImGui_ImplOpenGLEs3_RenderDrawData(ImDrawData* draw_data);

namespace platform_sdl {
namespace {

const SdlDialogRenderer kDesktopRenderer{&ImGui_ImplOpenGL3_Init, &ImGui_ImplOpenGL3_Shutdown,
                                         &ImGui_ImplOpenGL3_NewFrame, &ImGui_ImplOpenGL3_RenderDrawData};
const SdlDialogRenderer kEsRenderer{&ImGui_ImplOpenGLEs3_Init, &ImGui_ImplOpenGLEs3_Shutdown,
                                    &ImGui_ImplOpenGLEs3_NewFrame, &ImGui_ImplOpenGLEs3_RenderDrawData};

struct ContextKind {
    int profile;  // 0: SDL's default context
    int major, minor;
    const SdlDialogRenderer* renderer;
    const char* glslVersion;
};

constexpr ContextKind kCore{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, &kDesktopRenderer, "#version 330 core"};
constexpr ContextKind kEs{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, &kEsRenderer, "#version 300 es"};
constexpr ContextKind kDefault{0, 0, 0, &kDesktopRenderer, "#version 130"};

SdlDialogGl tryContext(SDL_Window* window, const ContextKind& kind) {
    SDL_GL_ResetAttributes();
    if (kind.profile) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_ResetAttributes();
    if (!context) return {};
    return {context, kind.renderer, kind.glslVersion};
}

}  // namespace

SdlDialogGl createSdlDialogGl(SDL_Window* window, std::string& failure) {
    // ES asked for, or WebGL 2's subset of it: the backend's ES build needs nothing past WebGL 2.
    const bool esAsked = platform_core::requestedGlApi().has_value();
    SdlDialogGl gl;
    if (!esAsked) gl = tryContext(window, kCore);
    if (!gl.context) gl = tryContext(window, kEs);
    if (!gl.context && !esAsked) gl = tryContext(window, kDefault);
    if (!gl.context) {
        failure = SDL_GetError();
        return {};
    }
    SDL_GL_MakeCurrent(window, gl.context);
    return gl;
}

}  // namespace platform_sdl
