// Textures with full mip chains in the formats of the format table, and the device calls that
// make and bind them.
#include "platform/gl/gl_textures.h"

#include "platform/core/core_resource_rules.h"

#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_surfaces.h"

#include <algorithm>
#include <new>

namespace platform_gl {

// Keeps texture texels in GL and brings single levels into memory for the application to edit.
// CreateTexture validates the request and lets allocate make the chain; LockRect calls readLevel
// to fill the level's memory, and UnlockRect uploads it unless the lock was read-only. On ES the
// memory copy stays, because a level cannot be read back there. SetTexture and GetTexture work on
// the stage table, from which a dying texture removes itself through forget.
bool validLockRect(const RECT* rect, UINT width, UINT height) noexcept {
    if (!rect) return true;
    return rect->left >= 0 && rect->top >= 0 && rect->left < rect->right &&
           rect->top < rect->bottom && UINT(rect->right) <= width && UINT(rect->bottom) <= height;
}

// The levels get their storage only: a loader writes each before it is drawn, and zeros
// uploaded first would cost as much again in memory touched at start-up.
bool GlTexture::allocate(UINT width, UINT height, UINT levels) noexcept {
    try {
        levels_.resize(levels);
        std::size_t bytes = 0;
        for (UINT k = 0; k < levels; ++k) {
            GlLevel& level = levels_[k];
            level.width = std::max(1u, width >> k);
            level.height = std::max(1u, height >> k);
            level.pitch = pitchFor(level.width, format_.bytesPerTexel);
            bytes += levelSize(level);
        }
        if (!device_->takeTextureMemory(bytes)) return false;
        bytes_ = bytes;  // given back by the destructor, also after a failure below
    } catch (...) {
        return false;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (UINT k = 0; k < levels; ++k) {
        const GlLevel& level = levels_[k];
        glTexImage2D(GL_TEXTURE_2D, GLint(k), GLint(format_.internalFormat), GLsizei(level.width),
                     GLsizei(level.height), 0, format_.uploadFormat, format_.uploadType, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    // ES uploads set the X formats' alpha themselves (see uploadTexels).
    if (!format_.hasAlpha && !onEs()) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    return glGetError() != GL_OUT_OF_MEMORY;
}

bool GlTexture::readLevel(UINT index) noexcept {
    GlLevel& level = levels_[index];
    if (!level.bytes.empty()) return true;  // an upload that could not be made kept it
    try {
        level.bytes.resize(levelSize(level));
    } catch (...) {
        return false;
    }
    // A level never written holds zeros. ES cannot read a texture back: its levels keep their
    // copy once written, so an empty one there was never written either.
    if (!level.written || onEs()) return true;
    if (!device_->makeCurrent()) {
        std::vector<BYTE>().swap(level.bytes);
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(level.pitch / format_.bytesPerTexel));
    glGetTexImage(GL_TEXTURE_2D, GLint(index), format_.uploadFormat, format_.uploadType, level.bytes.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    device_->forgetTextureBinding();
    return true;
}

void GlTexture::zeroUnwritten() noexcept {
    auto written = [](const GlLevel& level) { return level.written; };
    allWritten_ = std::all_of(levels_.begin(), levels_.end(), written);
    if (allWritten_) return;
    std::vector<BYTE> zeros;
    try {
        zeros.assign(levelSize(levels_[0]), 0);
    } catch (...) {
        return;  // drawn with undefined texels; the next draw tries again
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (UINT k = 0; k < levels_.size(); ++k) {
        GlLevel& level = levels_[k];
        if (level.written) continue;
        const void* texels = uploadTexels(format_, zeros.data(), level.pitch, level.width, level.height);
        if (!texels) break;  // out of memory: the next draw tries again
        glTexSubImage2D(GL_TEXTURE_2D, GLint(k), 0, 0, GLsizei(level.width), GLsizei(level.height),
                        format_.uploadFormat, format_.uploadType, texels);
        level.written = true;
    }
    device_->forgetTextureBinding();
}

// The stages let go of the texture before its GL name is deleted, since GL may give the same name
// to a later texture. Without a context only the memory booking is returned.
GlTexture::~GlTexture() {
    device_->forget(this);
    device_->returnTextureMemory(bytes_);
    if (texture_ && device_->makeCurrent()) glDeleteTextures(1, &texture_);
}

// The return type has no room for an error, so the call is reported and answers 0, the same as
// GetLOD.
DWORD GlTexture::SetLOD(DWORD) noexcept {
    unsupported("IDirect3DBaseTexture8::SetLOD");
    return 0;
}

DWORD GlTexture::GetLOD() noexcept { return 0; }

DWORD GlTexture::GetLevelCount() noexcept { return DWORD(levels_.size()); }

HRESULT GlTexture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) noexcept {
    if (!pDesc || Level >= levels_.size()) return D3DERR_INVALIDCALL;
    const GlLevel& level = levels_[Level];
    *pDesc = {format_.format, D3DRTYPE_SURFACE, usage_, pool(), UINT(levelSize(level)),
              D3DMULTISAMPLE_NONE, level.width, level.height};
    return D3D_OK;
}

HRESULT GlTexture::GetSurfaceLevel(UINT, IDirect3DSurface8**) noexcept {
    return unsupported("IDirect3DTexture8::GetSurfaceLevel");
}

HRESULT GlTexture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                            DWORD Flags) noexcept {
    if (!pLockedRect || Level >= levels_.size()) return D3DERR_INVALIDCALL;
    GlLevel& level = levels_[Level];
    if (level.locked || !validLockRect(pRect, level.width, level.height)) return D3DERR_INVALIDCALL;
    // A DEFAULT texture can be locked only if it was created with D3DUSAGE_DYNAMIC.
    if (pool() == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
    // The whole level is fetched even for a small rectangle, because UnlockRect uploads the whole
    // level.
    if (!readLevel(Level)) return D3DERR_INVALIDCALL;
    std::size_t offset = pRect ? std::size_t(pRect->top) * level.pitch +
                                     std::size_t(pRect->left) * format_.bytesPerTexel
                               : 0;
    pLockedRect->Pitch = INT(level.pitch);
    pLockedRect->pBits = level.bytes.data() + offset;
    level.locked = true;
    level.readOnly = (Flags & D3DLOCK_READONLY) != 0;
    return D3D_OK;
}

HRESULT GlTexture::UnlockRect(UINT Level) noexcept {
    if (Level >= levels_.size() || !levels_[Level].locked) return D3DERR_INVALIDCALL;
    GlLevel& level = levels_[Level];
    level.locked = false;
    if (!level.readOnly) {
        if (!device_->makeCurrent()) return D3D_OK;  // the copy is kept; there is nothing to draw on
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(level.pitch / format_.bytesPerTexel));
        const void* texels = uploadTexels(format_, level.bytes.data(), level.pitch, level.width, level.height);
        if (texels)
            glTexSubImage2D(GL_TEXTURE_2D, GLint(Level), 0, 0, GLsizei(level.width), GLsizei(level.height),
                            format_.uploadFormat, format_.uploadType, texels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        device_->forgetTextureBinding();
        if (!texels) return D3D_OK;  // out of memory: the copy is kept for the next unlock
        level.written = true;
    }
    if (!onEs()) std::vector<BYTE>().swap(level.bytes);  // the GL level holds the texels now
    return D3D_OK;
}

HRESULT GlTexture::AddDirtyRect(const RECT*) noexcept {
    return unsupported("IDirect3DTexture8::AddDirtyRect");
}

HRESULT GlDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                D3DPOOL Pool, IDirect3DTexture8** ppTexture) noexcept {
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    const GlTextureFormat* format = textureFormat(Format);
    if (HRESULT refused = platform_core::checkCreateTexture(caps_, format != nullptr, Width, Height, Levels, Usage,
                                                            Pool);
        FAILED(refused))
        return refused;
    if (!makeCurrent()) return D3DERR_INVALIDCALL;
    GlTexture* texture = new (std::nothrow) GlTexture(this, *format, Usage, Pool);
    if (!texture) return E_OUTOFMEMORY;
    bool allocated = texture->allocate(Width, Height, Levels);
    forgetTextureBinding();
    if (!allocated) {
        texture->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *ppTexture = texture;
    return D3D_OK;
}

HRESULT GlDevice::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) noexcept {
    if (Stage >= kTextureStages) return D3DERR_INVALIDCALL;
    // Only this device's 2D textures exist here, so the cast is safe.
    state_.textures[Stage] = static_cast<GlTexture*>(static_cast<IDirect3DTexture8*>(pTexture));
    return D3D_OK;
}

HRESULT GlDevice::GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) noexcept {
    if (Stage >= kTextureStages || !ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = state_.textures[Stage];
    // The caller gets its own reference; an empty stage gives null and still succeeds.
    if (*ppTexture) (*ppTexture)->AddRef();
    return D3D_OK;
}

void GlDevice::forget(GlTexture* texture) noexcept {
    // One texture may sit in several stages, so the loop does not stop at the first match.
    for (GlTexture*& bound : state_.textures)
        if (bound == texture) bound = nullptr;
    forgetTextureBinding();
}

}  // namespace platform_gl
