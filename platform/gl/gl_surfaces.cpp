// Image surfaces and CreateImageSurface.
#include "platform/gl/gl_surfaces.h"

#include "platform/gl/gl_textures.h"
#include "platform/gl/gl_unsupported.h"

#include <new>

namespace platform_gl {

GlSurface::GlSurface(GlDevice* device, const GlTextureFormat& format, UINT width, UINT height) noexcept
    : device_(device), format_(format), width_(width), height_(height),
      pitch_(pitchFor(width, format.bytesPerTexel)) {
    device_->AddRef();
}

GlSurface::~GlSurface() { device_->Release(); }

bool GlSurface::allocate() noexcept {
    try {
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

ULONG GlSurface::Release() noexcept {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT GlSurface::GetDevice(IDirect3DDevice8** ppDevice) noexcept {
    if (!ppDevice) return D3DERR_INVALIDCALL;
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
    *pDesc = {format_.format, D3DRTYPE_SURFACE, 0, D3DPOOL_SYSTEMMEM, UINT(bytes_.size()),
              D3DMULTISAMPLE_NONE, width_, height_};
    return D3D_OK;
}

HRESULT GlSurface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD) noexcept {
    if (!pLockedRect || locked_ || !validLockRect(pRect, width_, height_)) return D3DERR_INVALIDCALL;
    std::size_t offset =
        pRect ? std::size_t(pRect->top) * pitch_ + std::size_t(pRect->left) * format_.bytesPerTexel : 0;
    pLockedRect->Pitch = INT(pitch_);
    pLockedRect->pBits = bytes_.data() + offset;
    locked_ = true;
    return D3D_OK;
}

HRESULT GlSurface::UnlockRect() noexcept {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

HRESULT GlDevice::CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                     IDirect3DSurface8** ppSurface) noexcept {
    if (!ppSurface) return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    const GlTextureFormat* format = textureFormat(Format);
    if (!format || Width == 0 || Height == 0) return D3DERR_INVALIDCALL;
    GlSurface* surface = new (std::nothrow) GlSurface(this, *format, Width, Height);
    if (!surface) return E_OUTOFMEMORY;
    if (!surface->allocate()) {
        surface->Release();
        return E_OUTOFMEMORY;
    }
    *ppSurface = surface;
    return D3D_OK;
}

}  // namespace platform_gl
