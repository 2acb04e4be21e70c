// Vertex and index buffers: a system-memory copy that Lock hands out, uploaded to a GL buffer
// at Unlock; every pool is drawable.
#pragma once

#include "platform/gl/gl_resource.h"

#include <vector>

namespace platform_gl {

// The memory and lock rules that vertex and index buffers share.
class GlBufferStore {
public:
    // Index data lives in GL_ELEMENT_ARRAY_BUFFER stores from the start: WebGL never lets a
    // buffer bound as one kind be bound as the other.
    GlBufferStore(GLenum target, UINT length, DWORD usage) noexcept
        : target_(target), length_(length), usage_(usage) {}
    bool allocate() noexcept;  // the copy and the GL buffer; false when out of memory
    void destroy() noexcept;
    HRESULT lock(UINT offset, UINT size, BYTE** data, DWORD flags) noexcept;
    HRESULT unlock(GlDevice& device) noexcept;
    GLuint buffer() const noexcept { return buffer_; }
    UINT length() const noexcept { return length_; }
    DWORD usage() const noexcept { return usage_; }
    const BYTE* data() const noexcept { return bytes_.data(); }

private:
    const GLenum target_;
    const UINT length_;
    const DWORD usage_;
    // Sized once by allocate and not resized afterwards, so pointers given out by lock stay valid
    // as long as the store.
    std::vector<BYTE> bytes_;
    GLuint buffer_ = 0;
    // Locks not yet matched by an unlock; the range and flags below belong to the current nest and
    // are reset when it starts.
    int locks_ = 0;
    // Byte offsets, the end exclusive; equal values mean there is nothing to upload.
    UINT dirtyBegin_ = 0, dirtyEnd_ = 0;
    // Set only for D3DUSAGE_DYNAMIC buffers; a discard asked of another buffer uploads just the
    // dirty range.
    bool discard_ = false;
    bool write_ = false;
};

class GlVertexBuffer final : public GlResource<IDirect3DVertexBuffer8> {
public:
    GlVertexBuffer(GlDevice* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool) noexcept
        : GlResource(device, D3DRTYPE_VERTEXBUFFER, pool), store_(GL_ARRAY_BUFFER, length, usage), fvf_(fvf) {}
    bool allocate() noexcept { return store_.allocate(); }

    HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData,
                                   DWORD Flags) noexcept override;
    HRESULT STDMETHODCALLTYPE Unlock() noexcept override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* pDesc) noexcept override;

    const GlBufferStore& store() const noexcept { return store_; }

private:
    // Private, so that a buffer's life ends through its reference count and not by a stray delete
    // or a local variable.
    ~GlVertexBuffer() override;
    GlBufferStore store_;
    // As given at creation, 0 included; GetDesc reports it unchanged.
    const DWORD fvf_;
};

class GlIndexBuffer final : public GlResource<IDirect3DIndexBuffer8> {
public:
    GlIndexBuffer(GlDevice* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool) noexcept
        : GlResource(device, D3DRTYPE_INDEXBUFFER, pool), store_(GL_ELEMENT_ARRAY_BUFFER, length, usage), format_(format) {}
    bool allocate() noexcept { return store_.allocate(); }

    HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData,
                                   DWORD Flags) noexcept override;
    HRESULT STDMETHODCALLTYPE Unlock() noexcept override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DINDEXBUFFER_DESC* pDesc) noexcept override;

    const GlBufferStore& store() const noexcept { return store_; }
    // Bytes per index. Creation admits only the 16-bit and 32-bit formats, so whatever is not
    // D3DFMT_INDEX32 is 2 bytes wide.
    UINT indexSize() const noexcept { return format_ == D3DFMT_INDEX32 ? 4 : 2; }

private:
    ~GlIndexBuffer() override;
    GlBufferStore store_;
    const D3DFORMAT format_;
};

}  // namespace platform_gl
