// Textures: a level is in system memory only while it is locked (what LockRect hands out,
// read back from its GL texture level) and is uploaded to that level at UnlockRect; between
// locks the GL texture is the only copy.
#pragma once

#include "platform/gl/gl_resource.h"

#include <vector>

namespace platform_gl {

struct GlLevel {
    UINT width = 0, height = 0, pitch = 0;
    std::vector<BYTE> bytes;  // empty between locks, unless the upload could not be made
    bool locked = false;
    bool readOnly = false;
    bool written = false;  // the GL level holds texels: a lock's, or the zeros of a draw before any
};

class GlTexture final : public GlResource<IDirect3DTexture8> {
public:
    GlTexture(GlDevice* device, const GlTextureFormat& format, DWORD usage, D3DPOOL pool) noexcept
        : GlResource(device, D3DRTYPE_TEXTURE, pool), format_(format), usage_(usage) {}
    // The levels in memory and the GL texture; false when out of memory, the device's texture
    // memory included.
    bool allocate(UINT width, UINT height, UINT levels) noexcept;
    GLuint id() const noexcept { return texture_; }
    bool hasAlpha() const noexcept { return format_.hasAlpha; }
    // Before a draw samples it: the levels never written get the zeros a new texture holds.
    void defineUnwritten() noexcept {
        if (!allWritten_) zeroUnwritten();
    }

    DWORD STDMETHODCALLTYPE SetLOD(DWORD LODNew) noexcept override;
    DWORD STDMETHODCALLTYPE GetLOD() noexcept override;
    DWORD STDMETHODCALLTYPE GetLevelCount() noexcept override;
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) noexcept override;
    HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT Level,
                                              IDirect3DSurface8** ppSurfaceLevel) noexcept override;
    HRESULT STDMETHODCALLTYPE LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                       DWORD Flags) noexcept override;
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT Level) noexcept override;
    HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* pDirtyRect) noexcept override;

private:
    ~GlTexture() override;
    std::size_t levelSize(const GlLevel& level) const noexcept { return std::size_t(level.pitch) * level.height; }
    // The level's texels from its GL texture level into its memory; false when out of memory
    // or without a context.
    bool readLevel(UINT index) noexcept;
    void zeroUnwritten() noexcept;
    const GlTextureFormat& format_;
    const DWORD usage_;
    std::vector<GlLevel> levels_;
    GLuint texture_ = 0;
    std::size_t bytes_ = 0;
    bool allWritten_ = false;
};

// A rectangle of a level as LockRect expects it: inside, not empty. Null rect = the whole level.
bool validLockRect(const RECT* rect, UINT width, UINT height) noexcept;

}  // namespace platform_gl
