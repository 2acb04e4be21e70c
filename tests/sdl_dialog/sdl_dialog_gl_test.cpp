// The dialog's GL context: the API the environment asks for, and the renderer built for it drawing there.
#include "platform/sdl/sdl_dialog_gl.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool environmentIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

// ES where asked for, and where Mesa is told to offer no more than OpenGL 3.0.
bool esExpected() {
    return environmentIs("ZANDOR_GL", "es") || environmentIs("ZANDOR_GL", "webgl") ||
           environmentIs("MESA_GL_VERSION_OVERRIDE", "3.0");
}

class SdlDialogGlContext : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        std::string failure;
        gl_ = platform_sdl::createSdlDialogGl(window_, failure);
        ASSERT_NE(gl_.context, nullptr) << failure;
    }
    void TearDown() override {
        if (gl_.context) SDL_GL_DeleteContext(gl_.context);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    static constexpr int kSize = 32;
    SDL_Window* window_ = nullptr;
    platform_sdl::SdlDialogGl gl_;
};

TEST_F(SdlDialogGlContext, HasTheApiTheEnvironmentAsksForOrTheDriverOffers) {
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.rfind("OpenGL ES 3.", 0) == 0, esExpected()) << version;
    EXPECT_EQ(std::strcmp(gl_.glslVersion, "#version 300 es") == 0, esExpected()) << gl_.glslVersion;
}

// A red square over a blue clear, drawn by Dear ImGui into a framebuffer of the test's own:
// the renderer's shaders compile in the context's dialect and its draw reaches the pixels.
TEST_F(SdlDialogGlContext, TheRendererDrawsOnIt) {
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    ImGuiContext* imgui = ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = {float(kSize), float(kSize)};
    ASSERT_TRUE(gl_.renderer->init(gl_.glslVersion));
    gl_.renderer->newFrame();
    ImGui::NewFrame();
    ImGui::GetForegroundDrawList()->AddRectFilled({8, 8}, {24, 24}, IM_COL32(255, 0, 0, 255));
    ImGui::Render();
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    gl_.renderer->render(ImGui::GetDrawData());
    unsigned char inside[4] = {}, outside[4] = {};
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl_.renderer->shutdown();
    ImGui::DestroyContext(imgui);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);

    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[2], 0);
    EXPECT_EQ(outside[0], 0);
    EXPECT_EQ(outside[2], 255);
}

}  // namespace
