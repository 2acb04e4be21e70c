// ID3DXBuffer: a reference-counted block of bytes.
#include "platform/d3dx/d3dx_buffer.h"

#include <cstring>
#include <new>

namespace d3dx {

// A byte block that lives by its own reference count: newBuffer hands it out holding one
// reference, and the Release that drops the last one deletes it.
HRESULT D3dxBuffer::QueryInterface(REFIID, void** ppvObj) {
    if (ppvObj) *ppvObj = nullptr;
    return E_NOINTERFACE;
}

ULONG D3dxBuffer::AddRef() { return ++references_; }

ULONG D3dxBuffer::Release() {
    // The count is taken from the decrement itself: another thread's Release may delete the object
    // afterwards, so references_ must not be read again.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

LPVOID D3dxBuffer::GetBufferPointer() { return bytes_.empty() ? nullptr : bytes_.data(); }

DWORD D3dxBuffer::GetBufferSize() { return static_cast<DWORD>(bytes_.size()); }

D3dxBuffer* newBuffer(const void* data, size_t size) noexcept {
    try {
        auto* buffer = new D3dxBuffer(size);
        if (size && data) std::memcpy(buffer->bytes().data(), data, size);
        return buffer;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace d3dx
