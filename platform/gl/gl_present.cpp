// The back buffer, Clear, scenes, Present into the window (scaled, full screen at 4:3, black
// bars), device loss and Reset, and reading the front buffer back.
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_host.h"
#include "platform/gl/gl_surfaces.h"
#include "platform/gl/gl_unsupported.h"


#include <algorithm>
#include <cmath>
#include <vector>

namespace platform_gl {

namespace {

// Keeps two colour targets that share one depth buffer: targets_.back names the one being drawn,
// and the other holds the last presented frame. Their first row is the top of the picture, so
// presentInto flips it while scaling it into a window, and Present then swaps the two roles. The
// front-buffer readers reuse presentInto and readFrame to rebuild what the window or the desktop
// shows. Loss is tracked in loss_, which a successful Reset ends. Code here that changes masks or
// clear state marks rasterDirty_, and helpers that bind another framebuffer bind the back target
// again.
struct Rect {
    int x, y, width, height;
};

// Where a picture of the given shape (width / height) lands in a window: as large as fits,
// centred.
Rect letterbox(double aspect, int windowWidth, int windowHeight) {
    // The scale is the picture's height in pixels, limited by whichever side of the window is
    // tighter. At 4:3, a 1920 by 1080 window gives min(1440, 1080) = 1080, so the picture is 1440
    // wide and starts at x = 240.
    double scale = std::min(double(windowWidth) / aspect, double(windowHeight));
    // Rounding must not give an empty picture or one larger than the window. The clamp itself
    // needs a window of at least 1 by 1, which Present tests before it comes here.
    int w = std::clamp(int(std::lround(aspect * scale)), 1, windowWidth);
    int h = std::clamp(int(std::lround(scale)), 1, windowHeight);
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

// Full-screen modes were made for 4:3 monitors, which showed every one of them at 4:3, and the
// programs draw their pictures for that shape. Changed on purpose: a full-screen picture is
// shown at 4:3 whatever its own width and height (a wide mode gives more detail, not a wider
// picture); a windowed one keeps its own shape; see behaviour.md "Every resolution is shown at
// 4:3".
double shownAspect(const D3DPRESENT_PARAMETERS& parameters) {
    if (!parameters.Windowed) return 4.0 / 3.0;
    return double(parameters.BackBufferWidth) / double(parameters.BackBufferHeight);
}

}  // namespace

HRESULT GlDevice::createBackBuffers() noexcept {
    GLsizei width = GLsizei(parameters_.BackBufferWidth), height = GLsizei(parameters_.BackBufferHeight);
    GLenum colourFormat = backBufferInternalFormat(parameters_.BackBufferFormat);
    glGenFramebuffers(2, targets_.framebuffer.data());
    glGenRenderbuffers(2, targets_.colour.data());
    // The depth buffers get their storage at their first attachment (attachWDepth).
    for (int k = 0; k < 2; ++k) {
        glBindRenderbuffer(GL_RENDERBUFFER, targets_.colour[k]);
        glRenderbufferStorage(GL_RENDERBUFFER, colourFormat, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[k]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targets_.colour[k]);
        if (glGetError() == GL_OUT_OF_MEMORY) return D3DERR_OUTOFVIDEOMEMORY;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return D3DERR_NOTAVAILABLE;
        // A black front buffer; alpha 1, which formats without alpha keep for ever.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    targets_.back = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[0]);
    rasterDirty_ = true;
    return D3D_OK;
}

// Also frees wDepth, which createBackBuffers does not make but which has the size of the targets
// it goes with. Resetting targets_ forgets the deleted names, so a repeated call has nothing left
// to delete.
void GlDevice::destroyBackBuffers() noexcept {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, targets_.framebuffer.data());
    glDeleteRenderbuffers(2, targets_.colour.data());
    if (targets_.depth) glDeleteRenderbuffers(1, &targets_.depth);
    if (targets_.wDepth) glDeleteRenderbuffers(1, &targets_.wDepth);
    targets_ = {};
}

HRESULT GlDevice::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                        DWORD Stencil) noexcept {
    if (HRESULT refused = platform_core::checkClear(Count, pRects, Flags, parameters_); FAILED(refused))
        return refused;
    if (loss_.lost() || !makeCurrent()) return D3D_OK;
    bool alphaTarget = parameters_.BackBufferFormat == D3DFMT_A8R8G8B8;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alphaTarget);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFF);
    glClearColor(float((Color >> 16) & 0xFF) / 255.0f, float((Color >> 8) & 0xFF) / 255.0f,
                 float(Color & 0xFF) / 255.0f, float(Color >> 24) / 255.0f);
    clearDepth(std::clamp(Z, 0.0f, 1.0f));
    glClearStencil(GLint(Stencil));
    GLbitfield mask = ((Flags & D3DCLEAR_TARGET) ? GL_COLOR_BUFFER_BIT : 0) |
                      ((Flags & D3DCLEAR_ZBUFFER) ? GL_DEPTH_BUFFER_BIT : 0) |
                      ((Flags & D3DCLEAR_STENCIL) ? GL_STENCIL_BUFFER_BIT : 0);
    const D3DVIEWPORT8& v = state_.viewport;
    D3DRECT whole = {LONG(v.X), LONG(v.Y), LONG(v.X + v.Width), LONG(v.Y + v.Height)};
    auto clearRects = [&](GLbitfield bits) {
        for (DWORD k = 0; k < std::max<DWORD>(Count, 1); ++k) {
            D3DRECT r = whole;
            if (Count > 0) {
                r.x1 = std::max(r.x1, pRects[k].x1);
                r.y1 = std::max(r.y1, pRects[k].y1);
                r.x2 = std::min(r.x2, pRects[k].x2);
                r.y2 = std::min(r.y2, pRects[k].y2);
            }
            if (r.x2 <= r.x1 || r.y2 <= r.y1) continue;
            glScissor(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
            glClear(bits);
        }
    };
    const bool everything = Count == 0 && v.X == 0 && v.Y == 0 && v.Width == parameters_.BackBufferWidth &&
                            v.Height == parameters_.BackBufferHeight;
    glEnable(GL_SCISSOR_TEST);
    const float twinZ = twinClearDepth(Z);
    if (targets_.wAttached) clearDepth(twinZ);
    // The colour, and the attached depth buffer where it has its storage.
    clearRects(mask);
    // Each other depth buffer is cleared alike, in its own terms: at its next attachment where
    // the Clear covers all of it, at once where it leaves some of it as it was.
    const GLbitfield depthBits = mask & GLbitfield(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const bool allOfIt = everything && (depthBits & GL_DEPTH_BUFFER_BIT) &&
                         (!depthHasStencil(parameters_.AutoDepthStencilFormat) || (depthBits & GL_STENCIL_BUFFER_BIT));
    const bool wasTwin = targets_.wAttached;
    for (const bool twin : {false, true}) {
        if (!depthBits || !parameters_.EnableAutoDepthStencil || (twin && !floatW_)) break;
        if (twin == wasTwin && (twin ? targets_.wDepth : targets_.depth)) continue;  // cleared above
        const float depth = twin ? twinZ : std::clamp(Z, 0.0f, 1.0f);
        if (allOfIt) {
            targets_.pending[twin ? 1 : 0] = {true, depth, GLint(Stencil)};
            continue;
        }
        attachWDepth(twin);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFFFFFFFF);
        clearDepth(depth);
        glClearStencil(GLint(Stencil));
        clearRects(depthBits);
        attachWDepth(wasTwin);
    }
    glDisable(GL_SCISSOR_TEST);
    rasterDirty_ = true;  // the masks are the states' again at the next draw
    clearIssued();
    return D3D_OK;
}

HRESULT GlDevice::BeginScene() noexcept {
    return scene_.begin();
}

HRESULT GlDevice::EndScene() noexcept {
    return scene_.end();
}

// Draws the current back target into the given framebuffer, 0 being the window. readWindowView
// points targets_.back at the front target for the length of this call.
void GlDevice::presentInto(GLuint framebuffer, int width, int height) noexcept {
    int w = int(parameters_.BackBufferWidth), h = int(parameters_.BackBufferHeight);
    Rect to = letterbox(shownAspect(parameters_), width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Only the bars are cleared: the picture covers the rest.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    // Bottom, top, left and right in GL's upward y. The side bars are only as high as the picture,
    // so none overlap. For 4:3 in 1920 by 1080 the first two are empty and the others are 240
    // wide, at x = 0 and x = 1680.
    const Rect bars[] = {{0, 0, width, to.y},
                         {0, to.y + to.height, width, height - to.y - to.height},
                         {0, to.y, to.x, to.height},
                         {to.x + to.width, to.y, width - to.x - to.width, to.height}};
    for (const Rect& bar : bars) {
        if (bar.width <= 0 || bar.height <= 0) continue;
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A blit is cut by the scissor too; left on, it would limit the picture to the last bar
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    // At equal size nearest filtering copies the pixels exactly; linear is needed only when the
    // picture is scaled.
    bool same = to.width == w && to.height == h;
    // Turned the right way up on the way: the back buffer's first row is the top one.
    glBlitFramebuffer(0, 0, w, h, to.x, to.y + to.height, to.x + to.width, to.y, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
    rasterDirty_ = true;
}

HRESULT GlDevice::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                          const RGNDATA* pDirtyRegion) noexcept {
    if (pSourceRect || pDestRect || hDestWindowOverride || pDirtyRegion)
        return unsupported("IDirect3DDevice8::Present of a part or to another window", D3DERR_INVALIDCALL);
    if (FAILED(loss_.present()) || !makeCurrent()) return D3DERR_DEVICELOST;
    int width = 0, height = 0;
    drawableSize(window_, width, height);
    if (width > 0 && height > 0) {
        presentInto(0, width, height);
        swapBuffers(window_);
    }
    drawsSinceFlush_ = 0;  // the swap flushed them
    // The presented frame becomes the front buffer; the other target is drawn next (FLIP).
    targets_.back = 1 - targets_.back;
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
    return D3D_OK;
}

// The program in front (by the desktop layer's account: ShowWindow can minimise it away where
// no window manager would tell SDL), its window with the keyboard and not minimised.
bool GlDevice::windowUsable() const noexcept {
    if (!windowExists() || GetForegroundWindow() == nullptr) return false;
    return windowShowing(window_);
}

// Another window of the program taking the focus (a message box) leaves the device as it is.
void GlDevice::programDeactivated(void* device) noexcept {
    auto* self = static_cast<GlDevice*>(device);
    if (!self->parameters_.Windowed) self->loss_.lose();
}

void GlDevice::windowHidden(void* device) noexcept {
    auto* self = static_cast<GlDevice*>(device);
    if (!self->parameters_.Windowed) self->loss_.lose();
}

HRESULT GlDevice::TestCooperativeLevel() noexcept {
    const HRESULT level = loss_.cooperativeLevel(loss_.lost() && windowUsable());
    // A minimised game asks every pass: do not let it spin a core.
    if (level == D3DERR_DEVICELOST) restWhileLost();
    return level;
}

HRESULT GlDevice::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) noexcept {
    if (!pPresentationParameters) return D3DERR_INVALIDCALL;
    if (HRESULT hr = loss_.beginReset(windowUsable(), UINT(defaultPoolResources_)); hr != D3D_OK) return hr;
    D3DPRESENT_PARAMETERS parameters = completed(*pPresentationParameters);
    if (HRESULT hr = checkParameters(parameters); hr != D3D_OK) return hr;
    if (!makeCurrent()) return D3DERR_DEVICELOST;
    const bool twin = targets_.wAttached;
    const bool depthInUse = (twin ? targets_.wDepth : targets_.depth) != 0;
    destroyBackBuffers();
    parameters_ = parameters;
    if (HRESULT hr = createBackBuffers(); hr != D3D_OK) return hr;
    // The depth buffer in use gets its storage again beside the colour buffers: made at the
    // next draw instead, after the game has remade its resources, it lands elsewhere in the
    // heap at each Reset and the resident memory grows for a while.
    if (depthInUse) attachWDepth(twin);
    placeWindow();
    resetState();
    scene_.close();
    loss_.resetSucceeded();
    return D3D_OK;
}

// Writes the frame to bits as top-down A8R8G8B8 rows. topFirst is true for the device's own
// targets and false for a picture laid out like the window, whose first row is the bottom one.
void GlDevice::readFrame(GLuint framebuffer, int width, int height, bool topFirst, BYTE* bits,
                         INT pitch) noexcept {
    try {
        std::vector<BYTE> rows(std::size_t(width) * height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // Makes GL pack rows tightly, width * 4 bytes each, as the vector's size and the row
        // arithmetic below assume.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        const bool es = onEs();
        // ES delivers the pixels as RGBA bytes, which the loop converts; on desktop GL they arrive
        // in Direct3D's order and are copied as they are.
        glReadPixels(0, 0, width, height, es ? GL_RGBA : GL_BGRA, es ? GL_UNSIGNED_BYTE : GL_UNSIGNED_INT_8_8_8_8_REV,
                     rows.data());
        for (int y = 0; y < height; ++y) {
            // With topFirst false and a height of 480, output row 0 comes from row 479 of the data
            // read.
            const BYTE* row = rows.data() + std::size_t(topFirst ? y : height - 1 - y) * width * 4;
            BYTE* to = bits + std::size_t(y) * pitch;
            if (es) texelsFromRgba(*textureFormat(D3DFMT_A8R8G8B8), row, to, UINT(pitch), UINT(width), 1);
            else std::copy_n(row, std::size_t(width) * 4, to);
        }
    } catch (...) {
        // Out of memory: the surface keeps what it held.
    }
    // Outside the try block, so the back target is bound again even when the allocation failed.
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
}

// Repeats the last Present into a temporary buffer of the window's size, because the window's own
// back buffer is undefined after a swap. The RGB format makes alpha read as 1.
void GlDevice::readWindowView(int width, int height, BYTE* bits, INT pitch) noexcept {
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    int back = targets_.back;
    targets_.back = 1 - back;  // presentInto reads the back target
    presentInto(framebuffer, width, height);
    // Restored before readFrame, which ends by binding the framebuffer that targets_.back names.
    targets_.back = back;
    readFrame(framebuffer, width, height, false, bits, pitch);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
}

void GlDevice::readScreen(GlSurface& surface, int windowWidth, int windowHeight) noexcept {
    const int width = int(surface.width()), height = int(surface.height());
    const INT pitch = INT(surface.pitch());
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(surface.bits() + std::size_t(y) * pitch), width, 0xFF000000u);
    if (windowWidth <= 0 || windowHeight <= 0) return;
    int displayX = 0, displayY = 0, displayWidth = 0, displayHeight = 0;
    displayBounds(system_->adapter(adapter_)->display, displayX, displayY, displayWidth, displayHeight);
    int left = 0, top = 0;
    windowPosition(window_, left, top);
    left -= displayX;
    top -= displayY;
    try {
        std::vector<BYTE> view(std::size_t(windowWidth) * windowHeight * 4);
        readWindowView(windowWidth, windowHeight, view.data(), windowWidth * 4);
        const int x0 = std::max(left, 0), x1 = std::min(left + windowWidth, width);
        for (int y = std::max(top, 0); y < std::min(top + windowHeight, height) && x0 < x1; ++y)
            std::copy_n(view.data() + (std::size_t(y - top) * windowWidth + (x0 - left)) * 4,
                        std::size_t(x1 - x0) * 4, surface.bits() + std::size_t(y) * pitch + std::size_t(x0) * 4);
    } catch (...) {
        // Out of memory: the screen reads black.
    }
}

HRESULT GlDevice::GetFrontBuffer(IDirect3DSurface8* pDestSurface) noexcept {
    auto* surface = static_cast<GlSurface*>(pDestSurface);
    if (!surface || surface->device() != this || surface->kind() != GlSurface::Kind::Image ||
        surface->format().format != D3DFMT_A8R8G8B8 || surface->locked())
        return D3DERR_INVALIDCALL;
    int width = int(surface->width()), height = int(surface->height());
    if (!makeCurrent()) return D3DERR_INVALIDCALL;
    int windowWidth = 0, windowHeight = 0;
    drawableSize(window_, windowWidth, windowHeight);
    const D3DDISPLAYMODE& screen = system_->adapter(adapter_)->desktop;
    if (parameters_.Windowed && UINT(width) == screen.Width && UINT(height) == screen.Height) {
        readScreen(*surface, windowWidth, windowHeight);
        return D3D_OK;
    }
    if (UINT(width) == parameters_.BackBufferWidth && UINT(height) == parameters_.BackBufferHeight) {
        readFrame(targets_.framebuffer[1 - targets_.back], width, height, true, surface->bits(),
                  INT(surface->pitch()));
        return D3D_OK;
    }
    if (width != windowWidth || height != windowHeight) return D3DERR_INVALIDCALL;
    readWindowView(width, height, surface->bits(), INT(surface->pitch()));
    return D3D_OK;
}

}  // namespace platform_gl
