// The probe context: renderer strings, limits and the colour formats an FBO can render to.
#include "platform/gl/gl_probe.h"

#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_formats.h"
#include "platform/gl/gl_host.h"

namespace platform_gl {

namespace {

// Tests the format by rendering setup instead of trusting a format table: a 16x16 renderbuffer is
// allocated in it and attached to a throwaway framebuffer. The answer is true when GL raised no
// error, calls the framebuffer complete and kept the requested precision.
bool canRenderTo(GLenum internalFormat) {
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, 16, 16);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // glGetError also reports an error still pending from before this function, so GL calls added
    // ahead of it must leave the error flag clear.
    bool complete = glGetError() == GL_NO_ERROR &&
                    glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GLint red = 0;
    // The size query reads the bound renderbuffer, so it has to come before the deletion. Both
    // 16-bit formats have five red bits; a driver that widened one to eight gives red == 8 and is
    // refused.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_RED_SIZE, &red);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    // A 16-bit format that the driver silently widens would not quantise like the real one.
    bool exact = internalFormat == GL_RGB8 || internalFormat == GL_RGBA8 || red == 5;
    return complete && exact;
}

void readProbe(GlProbe& probe) {
    probe.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    probe.version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &probe.maxTextureSize);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &probe.maxTextureUnits);
    if (hasGlExtension("GL_EXT_texture_filter_anisotropic") ||
        hasGlExtension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        probe.maxAnisotropy = most;
    }
    if (onEs()) {
        // No browser offers the border extension to WebGL 2, whatever the driver beneath has.
        probe.borderClamp = !onWebGl() && (hasGlExtension("GL_EXT_texture_border_clamp") ||
                                           hasGlExtension("GL_OES_texture_border_clamp"));
        probe.lodBias = false;
    }
    if (canRenderTo(backBufferInternalFormat(D3DFMT_X8R8G8B8))) probe.backBufferFormats.push_back(D3DFMT_X8R8G8B8);
    // One 16-bit format, as drivers offer: the config tool lists both as "16 bit".
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}) {
        if (!canRenderTo(backBufferInternalFormat(format))) continue;
        probe.backBufferFormats.push_back(format);
        break;
    }
}

}  // namespace

bool probeGl(GlProbe& probe, std::string& failure) noexcept {
    HostWindow* window = createProbeWindow(failure);
    if (!window) return false;
    bool ok = false;
    if (void* context = createDeviceContext(window, failure)) {
        try {
            readProbe(probe);
            ok = true;
        } catch (...) {
            failure = "out of memory while probing OpenGL";
        }
        deleteHostContext(context);
    }
    destroyProbeWindow(window);
    return ok;
}

}  // namespace platform_gl
