// Image surfaces: lockable system memory, the destination of GetFrontBuffer.
#pragma once

#include "platform/gl/gl_device.h"

#include <vector>

namespace platform_gl {

class GlSurface final : public IDirect3DSurface8 {
public:
    GlSurface(GlDevice* device, const GlTextureFormat& format, UINT width, UINT height) noexcept;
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

    const GlTextureFormat& format() const noexcept { return format_; }
    UINT width() const noexcept { return width_; }
    UINT height() const noexcept { return height_; }
    UINT pitch() const noexcept { return pitch_; }
    BYTE* bits() noexcept { return bytes_.data(); }

private:
    ~GlSurface();
    GlDevice* const device_;
    const GlTextureFormat& format_;
    const UINT width_, height_, pitch_;
    std::vector<BYTE> bytes_;
    bool locked_ = false;
    ULONG refs_ = 1;
};

}  // namespace platform_gl
