// Surfaces: lockable system-memory image surfaces (CreateImageSurface, the destination of
// GetFrontBuffer and CopyRects) and the back buffer as GetBackBuffer hands it out.
#pragma once

#include "platform/gl/gl_device.h"

#include <vector>

namespace platform_gl {

// A reference-counted pixel rectangle that lives either in its own memory or in the device's back
// buffer. The creator calls allocate once for an image, while LockRect does so for a back buffer.
// The plain accessors let CopyRects reach the texels without a lock, after it has checked that
// neither surface is locked.
class GlSurface final : public IDirect3DSurface8 {
public:
    enum class Kind {
        Image,       // SYSTEMMEM, always lockable, its texels in bytes_
        BackBuffer,  // DEFAULT render target: the device's current back buffer; lockable only
                     // with D3DPRESENTFLAG_LOCKABLE_BACKBUFFER, bytes_ held while locked
    };
    GlSurface(GlDevice* device, Kind kind, const GlTextureFormat& format, UINT width, UINT height,
              bool lockable) noexcept;
    // Must succeed before an image surface is handed out, since LockRect does not allocate for
    // that kind.
    bool allocate() noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObj) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) noexcept override;
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID refguid, const void* pData, DWORD SizeOfData,
                                             DWORD Flags) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID refguid, void* pData,
                                             DWORD* pSizeOfData) noexcept override;
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID refguid) noexcept override;
    HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** ppContainer) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* pDesc) noexcept override;
    HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                       DWORD Flags) noexcept override;
    HRESULT STDMETHODCALLTYPE UnlockRect() noexcept override;

    Kind kind() const noexcept { return kind_; }
    GlDevice* device() const noexcept { return device_; }
    const GlTextureFormat& format() const noexcept { return format_; }
    UINT width() const noexcept { return width_; }
    UINT height() const noexcept { return height_; }
    UINT pitch() const noexcept { return pitch_; }
    bool locked() const noexcept { return locked_; }
    // Null or meaningless for a back buffer that is not locked, as bytes_ is empty then.
    BYTE* bits() noexcept { return bytes_.data(); }

private:
    // Private, so that Release is the way to end a surface.
    ~GlSurface();
    GlDevice* const device_;
    const Kind kind_;
    // A reference, not a copy: the format entry must outlive the surface.
    const GlTextureFormat& format_;
    const UINT width_, height_, pitch_;
    const bool lockable_;
    std::vector<BYTE> bytes_;
    bool locked_ = false;
    // Set by each LockRect and read by UnlockRect to decide on the write back.
    bool readOnly_ = false;
    // Starts at 1 for whoever created the surface.
    ULONG refs_ = 1;
};

}  // namespace platform_gl
