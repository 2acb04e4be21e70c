// The context the OpenGL device makes: the API and the context maker (GLX or EGL) the environment
// asks for, and what the WebGL 2 subset sets that plain OpenGL ES leaves alone.
#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_host.h"
#include "platform/gl/gl_probe.h"

#include <SDL.h>
#include <gtest/gtest.h>
// After gtest: Xlib, through glx.h, defines None and Bool.
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An unset variable matches no value; the null test must come first because strcmp cannot take a
// null pointer. The comparison is exact, case included.
bool environmentIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

// Opens host, window and context in that order for each test. GoogleTest runs TearDown even when
// SetUp skips or fails part way, so TearDown releases only what was made, in reverse order.
class DeviceContext : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string failure;
        ASSERT_TRUE(platform_gl::openHost(failure)) << failure;
        hostOpen_ = true;
        window_ = platform_gl::createProbeWindow(failure);
        ASSERT_NE(window_, nullptr) << failure;
        context_ = platform_gl::createDeviceContext(window_, failure);
        ASSERT_NE(context_, nullptr) << failure;
    }
    void TearDown() override {
        if (context_) platform_gl::deleteHostContext(context_);
        if (window_) platform_gl::destroyProbeWindow(window_);
        if (hostOpen_) platform_gl::closeHost();
    }
    const bool webGl_ = environmentIs("ZANDOR_GL", "webgl");
    // WebGL counts as ES too: "webgl" sets both flags, "es" only this one, and any other value or
    // none means desktop OpenGL.
    const bool es_ = webGl_ || environmentIs("ZANDOR_GL", "es");
    bool hostOpen_ = false;
    platform_gl::HostWindow* window_ = nullptr;
    void* context_ = nullptr;
};

TEST_F(DeviceContext, HasTheApiTheEnvironmentAsksFor) {
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // rfind from position 0 tests the prefix alone. Comparing the result with es_ also makes a
    // desktop run fail if it was given an ES context.
    EXPECT_EQ(version.rfind("OpenGL ES 3.", 0) == 0, es_) << version;
    EXPECT_EQ(epoxy_is_desktop_gl(), !es_);
    EXPECT_EQ(platform_gl::onEs(), es_);
    EXPECT_EQ(platform_gl::onWebGl(), webGl_);
    // Versions are written as major times ten plus minor: at least 3.0 on ES and 3.3 on the
    // desktop.
    EXPECT_GE(platform_gl::glVersion(), es_ ? 30 : 33) << version;
}

TEST_F(DeviceContext, ComesFromEglWhereSdlIsToldToUseIt) {
    // SDL's handle of the current context is the maker's own.
    if (environmentIs("SDL_VIDEO_X11_FORCE_EGL", "1")) {
        // Checked apart from the comparison below, which two null handles would pass.
        EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
        EXPECT_EQ(static_cast<void*>(eglGetCurrentContext()), platform_gl::currentHostContext());
    } else {
        EXPECT_NE(glXGetCurrentContext(), nullptr);
        EXPECT_EQ(static_cast<void*>(glXGetCurrentContext()), platform_gl::currentHostContext());
    }
}

TEST_F(DeviceContext, TheWebGlSubsetRestartsStripsAndHasNoBorderMode) {
    if (!es_) GTEST_SKIP() << "OpenGL 3.3 core has neither question";
    // Checks both ways: restart must be on in the WebGL subset and still off on plain ES.
    EXPECT_EQ(glIsEnabled(GL_PRIMITIVE_RESTART_FIXED_INDEX) == GL_TRUE, webGl_);
    platform_gl::GlProbe probe;
    std::string failure;
    ASSERT_TRUE(platform_gl::probeGl(probe, failure)) << failure;
    // Either extension is enough on plain ES. In the WebGL subset the probe must say no even where
    // the driver lists one.
    const bool extension = epoxy_has_gl_extension("GL_EXT_texture_border_clamp") ||
                           epoxy_has_gl_extension("GL_OES_texture_border_clamp");
    EXPECT_EQ(probe.borderClamp, extension && !webGl_);
}

}  // namespace
