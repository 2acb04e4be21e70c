// What every resource of the device shares: its count, its device, pool bookkeeping and the
// resource methods the device leaves unimplemented.
#pragma once

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_unsupported.h"

#include <d3d8.h>

namespace platform_gl {

// A resource holds a reference on its device, as in Direct3D, so the device and its GL context
// outlive every resource made from it.
template <class Interface>
class GlResource : public Interface {
public:
    GlResource(GlDevice* device, D3DRESOURCETYPE type, D3DPOOL pool) noexcept
        : device_(device), type_(type), pool_(pool) {
        device_->AddRef();
        if (pool_ == D3DPOOL_DEFAULT) device_->countDefaultPool(+1);
    }
    GlResource(const GlResource&) = delete;
    GlResource& operator=(const GlResource&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppvObj) noexcept override {
        if (ppvObj) *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() noexcept override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) noexcept override {
        if (!ppDevice) return D3DERR_INVALIDCALL;
        device_->AddRef();
        *ppDevice = device_;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) noexcept override {
        return unsupported("IDirect3DResource8::SetPrivateData");
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) noexcept override {
        return unsupported("IDirect3DResource8::GetPrivateData");
    }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) noexcept override {
        return unsupported("IDirect3DResource8::FreePrivateData");
    }
    DWORD STDMETHODCALLTYPE SetPriority(DWORD) noexcept override {
        unsupported("IDirect3DResource8::SetPriority");
        return 0;
    }
    DWORD STDMETHODCALLTYPE GetPriority() noexcept override {
        unsupported("IDirect3DResource8::GetPriority");
        return 0;
    }
    // Everything is resident already: there is nothing to load ahead.
    void STDMETHODCALLTYPE PreLoad() noexcept override {}
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() noexcept override { return type_; }

    D3DPOOL pool() const noexcept { return pool_; }

protected:
    // The derived destructor frees its GL objects first, while the device is surely alive.
    virtual ~GlResource() {
        if (pool_ == D3DPOOL_DEFAULT) device_->countDefaultPool(-1);
        device_->Release();
    }

    GlDevice* const device_;

private:
    const D3DRESOURCETYPE type_;
    const D3DPOOL pool_;
    ULONG refs_ = 1;
};

}  // namespace platform_gl
