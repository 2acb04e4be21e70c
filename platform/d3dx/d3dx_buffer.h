// ID3DXBuffer: a reference-counted block of bytes handed out by the loaders.
#pragma once

#include <d3dx8.h>

#include <atomic>
#include <cstddef>
#include <vector>

namespace d3dx {

class D3dxBuffer final : public ID3DXBuffer {
public:
    explicit D3dxBuffer(size_t size) : bytes_(size) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObj) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    LPVOID STDMETHODCALLTYPE GetBufferPointer() override;
    DWORD STDMETHODCALLTYPE GetBufferSize() override;

    std::vector<BYTE>& bytes() { return bytes_; }

private:
    ~D3dxBuffer() = default;

    std::atomic<ULONG> references_{1};
    std::vector<BYTE> bytes_;
};

// A new buffer holding a copy of `size` bytes (zeros when `data` is null), or null when
// memory runs out.
D3dxBuffer* newBuffer(const void* data, size_t size) noexcept;

}  // namespace d3dx
