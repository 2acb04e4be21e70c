// Image surfaces and CreateImageSurface; the back buffer surface, GetBackBuffer and CopyRects.
#include "platform/gl/gl_surfaces.h"

#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_textures.h"
#include "platform/gl/gl_unsupported.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace platform_gl {

// Gives the device lockable pixel rectangles of two sorts: plain memory blocks, and a view of the
// current back buffer whose texels are fetched from GL at LockRect and written back at UnlockRect.
// CopyRects checks its rectangles, then picks memmove, readBackBuffer or writeBackBuffer by the
// kinds of the two surfaces. The two back buffer helpers also serve the locks, and on success each
// leaves the device's back target bound. A surface holds a reference on the device, while the
// device keeps an unowned backBuffer_ pointer that the surface's destructor clears.
GlSurface::GlSurface(GlDevice* device, Kind kind, const GlTextureFormat& format, UINT width, UINT height,
                     bool lockable) noexcept
    : device_(device), kind_(kind), format_(format), width_(width), height_(height),
      pitch_(pitchFor(width, format.bytesPerTexel)), lockable_(lockable) {
    device_->AddRef();
    // Paired with the -1 in the destructor: an application that keeps the back buffer surface
    // counts as holding a DEFAULT pool object until its last Release.
    if (kind_ == Kind::BackBuffer) device_->countDefaultPool(+1);
}

// The device is used first and released last, because this may be the reference that keeps it
// alive; after Release device_ must not be touched.
GlSurface::~GlSurface() {
    if (kind_ == Kind::BackBuffer) {
        device_->countDefaultPool(-1);
        device_->forget(this);
    }
    device_->Release();
}

// Image surfaces call this once at creation, the back buffer surface at each lock. The catch turns
// a failed allocation into false, as an exception leaving a noexcept method would end the program.
bool GlSurface::allocate() noexcept {
    try {
        // The product is taken in size_t, so on a 64-bit build a large pitch times height does not
        // wrap at 32 bits. The texels start as zeros.
        bytes_.assign(std::size_t(pitch_) * height_, 0);
        return true;
    } catch (...) {
        return false;
    }
}

HRESULT GlSurface::QueryInterface(REFIID, void** ppvObj) noexcept {
    if (ppvObj) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

ULONG GlSurface::AddRef() noexcept { return ++refs_; }

// The count is copied to a local first, since refs_ is gone once the object deletes itself.
ULONG GlSurface::Release() noexcept {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT GlSurface::GetDevice(IDirect3DDevice8** ppDevice) noexcept {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    // The pointer handed out carries its own reference, which the caller must release.
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
}

HRESULT GlSurface::SetPrivateData(REFGUID, const void*, DWORD, DWORD) noexcept {
    return unsupported("IDirect3DSurface8::SetPrivateData");
}

HRESULT GlSurface::GetPrivateData(REFGUID, void*, DWORD*) noexcept {
    return unsupported("IDirect3DSurface8::GetPrivateData");
}

HRESULT GlSurface::FreePrivateData(REFGUID) noexcept {
    return unsupported("IDirect3DSurface8::FreePrivateData");
}

HRESULT GlSurface::GetContainer(REFIID, void** ppContainer) noexcept {
    if (ppContainer) *ppContainer = nullptr;
    return unsupported("IDirect3DSurface8::GetContainer");
}

HRESULT GlSurface::GetDesc(D3DSURFACE_DESC* pDesc) noexcept {
    if (!pDesc) return D3DERR_INVALIDCALL;
    // The kind alone decides usage and pool: a render target in DEFAULT for the back buffer, no
    // usage and SYSTEMMEM for an image. Size counts whole rows of pitch_ bytes, not width times
    // texel size.
    bool back = kind_ == Kind::BackBuffer;
    *pDesc = {format_.format, D3DRTYPE_SURFACE, back ? DWORD(D3DUSAGE_RENDERTARGET) : 0,
              back ? D3DPOOL_DEFAULT : D3DPOOL_SYSTEMMEM, pitch_ * height_, D3DMULTISAMPLE_NONE, width_,
              height_};
    return D3D_OK;
}

HRESULT GlSurface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) noexcept {
    // One lock at a time: a second LockRect fails until UnlockRect, even for a rectangle that does
    // not overlap the first.
    if (!pLockedRect || locked_ || !lockable_ || !validLockRect(pRect, width_, height_))
        return D3DERR_INVALIDCALL;
    if (kind_ == Kind::BackBuffer) {
        // The whole picture comes over, whatever part is locked: a lock is for tests and tools,
        // never for the frame loop.
        if (!allocate()) return E_OUTOFMEMORY;
        if (!device_->readBackBuffer({0, 0, LONG(width_), LONG(height_)}, format_, bytes_.data(), pitch_)) {
            // Leaves the surface as it was before the call: unlocked and without memory.
            bytes_.clear();
            return D3DERR_INVALIDCALL;
        }
    }
    // pBits points at the rectangle's first texel, while Pitch stays that of the whole surface.
    // With a pitch of 64 and 4-byte texels, left 2 and top 3 give 3 * 64 + 2 * 4 = 200.
    std::size_t offset =
        pRect ? std::size_t(pRect->top) * pitch_ + std::size_t(pRect->left) * format_.bytesPerTexel : 0;
    pLockedRect->Pitch = INT(pitch_);
    pLockedRect->pBits = bytes_.data() + offset;
    locked_ = true;
    readOnly_ = (Flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HRESULT GlSurface::UnlockRect() noexcept {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    if (kind_ == Kind::BackBuffer) {
        // A read-only lock skips the upload, so what the caller changed in the memory never
        // reaches the back buffer.
        if (!readOnly_)
            device_->writeBackBuffer({0, 0, LONG(width_), LONG(height_)}, {0, 0}, format_, bytes_.data(), pitch_);
        // An image keeps its bytes_ for the next lock; the back buffer drops them, as the next
        // lock reads the picture again.
        bytes_.clear();
        bytes_.shrink_to_fit();
    }
    return D3D_OK;
}

HRESULT GlDevice::CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                     IDirect3DSurface8** ppSurface) noexcept {
    if (!ppSurface) return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    const GlTextureFormat* format = textureFormat(Format);
    // Formats outside the texture format table are refused, and so are empty sizes, which would
    // leave no texel to point at.
    if (!format || Width == 0 || Height == 0) return D3DERR_INVALIDCALL;
    GlSurface* surface = new (std::nothrow) GlSurface(this, GlSurface::Kind::Image, *format, Width, Height, true);
    if (!surface) return E_OUTOFMEMORY;
    if (!surface->allocate()) {
        // The surface was born with one reference, so this Release destroys it and gives back the
        // device reference its constructor took.
        surface->Release();
        return E_OUTOFMEMORY;
    }
    *ppSurface = surface;
    return D3D_OK;
}

HRESULT GlDevice::GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8** ppBackBuffer) noexcept {
    if (!ppBackBuffer) return D3DERR_INVALIDCALL;
    *ppBackBuffer = nullptr;
    // The index is checked against the count the application asked for, so an index that never
    // existed fails quietly, while a valid one past the first is reported as unsupported below.
    if (Type != D3DBACKBUFFER_TYPE_MONO || BackBuffer >= parameters_.BackBufferCount) return D3DERR_INVALIDCALL;
    // Two targets trade places at each Present, so only the next one to be shown exists.
    if (BackBuffer > 0) return unsupported("IDirect3DDevice8::GetBackBuffer past the first", D3DERR_INVALIDCALL);
    if (!backBuffer_) {
        const GlTextureFormat* format = textureFormat(parameters_.BackBufferFormat);
        if (!format) return D3DERR_INVALIDCALL;
        bool lockable = (parameters_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
        // The initial reference belongs to the caller. backBuffer_ holds none of its own: surface
        // and device would otherwise keep each other alive. No memory is allocated here, only at a
        // lock.
        backBuffer_ = new (std::nothrow) GlSurface(this, GlSurface::Kind::BackBuffer, *format,
                                                   parameters_.BackBufferWidth, parameters_.BackBufferHeight,
                                                   lockable);
        if (!backBuffer_) return E_OUTOFMEMORY;
    } else {
        // While an earlier caller still holds the surface, later ones share the same object, so
        // its lock state is shared too.
        backBuffer_->AddRef();
    }
    *ppBackBuffer = backBuffer_;
    return D3D_OK;
}

// Called from the surface's destructor, so the next GetBackBuffer makes a new object instead of
// adding a reference to a dead one.
void GlDevice::forget(GlSurface* surface) noexcept {
    if (backBuffer_ == surface) backBuffer_ = nullptr;
}

namespace {

// A rectangle inside a width x height surface, not empty.
bool inside(const RECT& r, UINT width, UINT height) {
    // The far edges are compared in 64 bits because LONG is signed and UINT is not. A 16 x 16
    // surface accepts {0, 0, 16, 16}, as right and bottom are exclusive, but refuses {4, 4, 4, 8}
    // for having no width.
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           std::int64_t(r.right) <= std::int64_t(width) && std::int64_t(r.bottom) <= std::int64_t(height);
}

}  // namespace

HRESULT GlDevice::CopyRects(IDirect3DSurface8* pSourceSurface, const RECT* pSourceRectsArray, UINT cRects,
                            IDirect3DSurface8* pDestinationSurface, const POINT* pDestPointsArray) noexcept {
    // Both casts presume GlSurface objects. Copying within one surface is refused, and both must
    // belong to this device, whose GL context does the back buffer transfers.
    auto* from = static_cast<GlSurface*>(pSourceSurface);
    auto* to = static_cast<GlSurface*>(pDestinationSurface);
    if (!from || !to || from == to || from->device() != this || to->device() != this) return D3DERR_INVALIDCALL;
    // No conversion and no stretching, as in Direct3D 8.
    if (from->format().format != to->format().format || from->locked() || to->locked()) return D3DERR_INVALIDCALL;
    // Without a rectangle array cRects is ignored and the whole source is copied once. With an
    // array and a count of 0 nothing is copied and the call succeeds.
    UINT count = pSourceRectsArray ? cRects : 1;
    RECT whole = {0, 0, LONG(from->width()), LONG(from->height())};
    // Every rectangle is checked before anything is copied.
    for (UINT k = 0; k < count; ++k) {
        const RECT& r = pSourceRectsArray ? pSourceRectsArray[k] : whole;
        if (!inside(r, from->width(), from->height())) return D3DERR_INVALIDCALL;
        // Without destination points each rectangle lands at its own source position.
        POINT at = pDestPointsArray ? pDestPointsArray[k] : POINT{r.left, r.top};
        // Adding in 64 bits keeps a huge point from wrapping: x = 2147483647 with a 16 texel wide
        // rectangle gives 2147483663 and is refused, where 32 bits would overflow.
        if (at.x < 0 || at.y < 0 || std::int64_t(at.x) + (r.right - r.left) > std::int64_t(to->width()) ||
            std::int64_t(at.y) + (r.bottom - r.top) > std::int64_t(to->height()))
            return D3DERR_INVALIDCALL;
    }
    UINT texel = from->format().bytesPerTexel;
    for (UINT k = 0; k < count; ++k) {
        const RECT& r = pSourceRectsArray ? pSourceRectsArray[k] : whole;
        POINT at = pDestPointsArray ? pDestPointsArray[k] : POINT{r.left, r.top};
        std::size_t rowBytes = std::size_t(r.right - r.left) * texel;
        // An image copy goes row by row because the two surfaces may differ in width and so in
        // pitch.
        if (from->kind() == GlSurface::Kind::Image && to->kind() == GlSurface::Kind::Image) {
            for (LONG y = r.top; y < r.bottom; ++y)
                std::memmove(to->bits() + std::size_t(at.y + (y - r.top)) * to->pitch() + std::size_t(at.x) * texel,
                             from->bits() + std::size_t(y) * from->pitch() + std::size_t(r.left) * texel, rowBytes);
        } else if (from->kind() == GlSurface::Kind::BackBuffer) {
            BYTE* bits = to->bits() + std::size_t(at.y) * to->pitch() + std::size_t(at.x) * texel;
            // The texels go straight into the image's memory, with no lock on the back buffer. A
            // GL failure here ends the call, but rectangles copied earlier in the loop stay
            // copied.
            if (!readBackBuffer(r, from->format(), bits, to->pitch())) return D3DERR_INVALIDCALL;
        } else {
            // The source offset is already in the pointer, so the rectangle passed on starts at 0,
            // 0 and carries only the size.
            const BYTE* bits = from->bits() + std::size_t(r.top) * from->pitch() + std::size_t(r.left) * texel;
            if (!writeBackBuffer({0, 0, r.right - r.left, r.bottom - r.top}, at, from->format(), bits,
                                 from->pitch()))
                return D3DERR_INVALIDCALL;
        }
    }
    return D3D_OK;
}

// Copies rect of the back target to bits, which must point at the place of the rectangle's first
// texel; pitch is that of the whole destination, so rows can land inside a wider surface. Callers
// check the bounds beforehand.
bool GlDevice::readBackBuffer(const RECT& rect, const GlTextureFormat& format, BYTE* bits, UINT pitch) noexcept {
    if (!makeCurrent()) return false;
    // The back buffer's first GL row is its top one, so rows come out top first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLsizei width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (onEs()) {
        // ES reads RGBA bytes only.
        try {
            // The transfer buffer is tightly packed at 4 bytes a texel; texelsFromRgba then brings
            // it into the surface's format and pitch.
            std::vector<BYTE> rgba(std::size_t(width) * height * 4);
            glReadPixels(rect.left, rect.top, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            texelsFromRgba(format, rgba.data(), bits, pitch, UINT(width), UINT(height));
        } catch (...) {
            // The failure path must undo the read binding as well, or later GL calls would meet a
            // changed framebuffer state.
            glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
            return false;
        }
    } else {
        // GL counts the row length in texels: a pitch of 256 bytes with 4-byte texels gives 64. It
        // goes back to 0 afterwards, so that other reads take their row length from their own
        // width.
        glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / format.bytesPerTexel));
        glReadPixels(rect.left, rect.top, width, height, format.uploadFormat, format.uploadType, bits);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
    return true;
}

// Uploads the texels to a temporary texture and blits it onto the back target. Only the size of
// rect is used; bits must already point at the first texel, and at is the destination's top left
// corner.
bool GlDevice::writeBackBuffer(const RECT& rect, POINT at, const GlTextureFormat& format, const BYTE* bits,
                               UINT pitch) noexcept {
    if (!makeCurrent()) return false;
    GLsizei width = rect.right - rect.left, height = rect.bottom - rect.top;
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / format.bytesPerTexel));
    const void* texels = uploadTexels(format, bits, pitch, UINT(width), UINT(height));
    if (!texels) {
        glDeleteTextures(1, &texture);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return false;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format.internalFormat), width, height, 0, format.uploadFormat,
                 format.uploadType, texels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    forgetTextureBinding();
    // A blit reads from a framebuffer, so the texture needs a temporary one around it.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
    // An enabled scissor test would crop the blit to the application's last rectangle.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Both rectangles have the same size and direction, so texels map one to one without filtering
    // or flipping.
    glBlitFramebuffer(0, 0, width, height, at.x, at.y, at.x + width, at.y + height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Binds the back target for reading and drawing again before the temporary framebuffer is
    // deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    // The scissor test and colour mask were set directly in GL above, so the device's raster state
    // no longer matches it.
    rasterDirty_ = true;
    return true;
}

}  // namespace platform_gl
