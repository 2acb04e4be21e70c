// Vertex and index buffers, and the device calls that make them.
#include "platform/gl/gl_buffers.h"

#include <algorithm>
#include <new>

namespace platform_gl {

// Keeps each vertex or index buffer twice, as bytes in system memory and as a GL buffer, and keeps
// the two in step. The device's create calls check the arguments, make the context current and
// have finish allocate both copies. Lock hands out the bytes and notes the range touched; the last
// matching Unlock sends that range to GL. Both buffer classes leave this work to a GlBufferStore
// and differ mainly in target and description.
bool GlBufferStore::allocate() noexcept {
    try {
        // The zero fill gives the upload below defined contents, so both copies start equal. The
        // exception is caught because the method is noexcept.
        bytes_.assign(length_, 0);
    } catch (...) {
        return false;
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(target_, buffer_);
    glBufferData(target_, length_, bytes_.data(),
                 (usage_ & D3DUSAGE_DYNAMIC) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    // glBufferData returns nothing, so a failed allocation shows only here. The GL name already
    // exists by then and is left for destroy.
    return glGetError() != GL_OUT_OF_MEMORY;
}

// Needs the device's context current. Clearing the name makes a second call harmless.
void GlBufferStore::destroy() noexcept {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
}

HRESULT GlBufferStore::lock(UINT offset, UINT size, BYTE** data, DWORD flags) noexcept {
    if (!data) return D3DERR_INVALIDCALL;
    *data = nullptr;
    // Size 0 means the rest of the buffer: offset 60 of 100 bytes gives 40. An offset past the end
    // gets 0 here and is refused by the next line.
    if (size == 0) size = offset <= length_ ? length_ - offset : 0;
    // Subtracting instead of adding offset and size keeps a huge size from wrapping round: at
    // offset 60 of 100, size 50 fails as 50 > 40.
    if (offset > length_ || size > length_ - offset) return D3DERR_INVALIDCALL;
    if (locks_ == 0) {
        dirtyBegin_ = offset;
        dirtyEnd_ = offset + size;
        discard_ = write_ = false;
    } else {
        // Nested locks share one range that covers them all: bytes 0 to 16 and 64 to 80 upload as
        // 0 to 80.
        dirtyBegin_ = std::min(dirtyBegin_, offset);
        dirtyEnd_ = std::max(dirtyEnd_, offset + size);
    }
    // One writable lock marks the whole nest for upload; a nest of read-only locks uploads
    // nothing.
    if (!(flags & D3DLOCK_READONLY)) write_ = true;
    if ((flags & D3DLOCK_DISCARD) && (usage_ & D3DUSAGE_DYNAMIC)) discard_ = true;
    ++locks_;
    *data = bytes_.data() + offset;
    return D3D_OK;
}

HRESULT GlBufferStore::unlock(GlDevice& device) noexcept {
    if (locks_ == 0) return D3DERR_INVALIDCALL;
    // Only the unlock that brings the count to 0 uploads, since outer locks may still be writing.
    if (--locks_ > 0 || !write_) return D3D_OK;
    if (!device.makeCurrent()) return D3D_OK;  // the copy is kept; there is nothing to draw on
    glBindBuffer(target_, buffer_);
    if (discard_) {
        // A fresh store, so the GPU may still read the old one (D3DLOCK_DISCARD's promise).
        glBufferData(target_, length_, bytes_.data(), GL_STREAM_DRAW);
    } else if (dirtyEnd_ > dirtyBegin_) {
        // Skipped for an empty range, which a lock at the very end of the buffer produces. The
        // discard branch instead sends the entire copy, because a fresh store holds none of the
        // old bytes.
        glBufferSubData(target_, dirtyBegin_, dirtyEnd_ - dirtyBegin_,
                        bytes_.data() + dirtyBegin_);
    }
    return D3D_OK;
}

GlVertexBuffer::~GlVertexBuffer() {
    device_->forget(this);
    // GL names can be deleted only with their context current. If the window is gone, the name is
    // left to go with the context.
    if (device_->makeCurrent()) store_.destroy();
}

HRESULT GlVertexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) noexcept {
    return store_.lock(OffsetToLock, SizeToLock, ppbData, Flags);
}

HRESULT GlVertexBuffer::Unlock() noexcept { return store_.unlock(*device_); }

HRESULT GlVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* pDesc) noexcept {
    if (!pDesc) return D3DERR_INVALIDCALL;
    *pDesc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, store_.usage(), pool(), store_.length(), fvf_};
    return D3D_OK;
}

GlIndexBuffer::~GlIndexBuffer() {
    device_->forget(this);
    if (device_->makeCurrent()) store_.destroy();
}

HRESULT GlIndexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) noexcept {
    return store_.lock(OffsetToLock, SizeToLock, ppbData, Flags);
}

HRESULT GlIndexBuffer::Unlock() noexcept { return store_.unlock(*device_); }

HRESULT GlIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* pDesc) noexcept {
    if (!pDesc) return D3DERR_INVALIDCALL;
    *pDesc = {format_, D3DRTYPE_INDEXBUFFER, store_.usage(), pool(), store_.length()};
    return D3D_OK;
}

namespace {

// A usage with any bit outside this set, such as D3DUSAGE_RENDERTARGET, makes creation fail.
constexpr DWORD kBufferUsages = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING |
                                D3DUSAGE_DONOTCLIP | D3DUSAGE_POINTS | D3DUSAGE_RTPATCHES |
                                D3DUSAGE_NPATCHES | D3DUSAGE_DYNAMIC;

bool validPool(D3DPOOL pool) {
    return pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED || pool == D3DPOOL_SYSTEMMEM;
}

// Release is used on failure because the buffers' destructors are private; it also frees a GL name
// that allocate had already made.
template <class Buffer>
HRESULT finish(Buffer* buffer, Buffer** out) {
    if (!buffer) return E_OUTOFMEMORY;
    if (!buffer->allocate()) {
        buffer->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = buffer;
    return D3D_OK;
}

}  // namespace

HRESULT GlDevice::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                     IDirect3DVertexBuffer8** ppVertexBuffer) noexcept {
    if (!ppVertexBuffer) return D3DERR_INVALIDCALL;
    *ppVertexBuffer = nullptr;
    if (Length == 0 || (Usage & ~kBufferUsages) || !validPool(Pool)) return D3DERR_INVALIDCALL;
    if (FVF != 0) {
        GlVertexLayout layout = vertexLayout(FVF);
        // The buffer must hold at least one whole vertex: with a stride of 24, a length of 20 is
        // refused. FVF 0 names no layout, so this test is skipped.
        if (!layout.valid || Length < layout.stride) return D3DERR_INVALIDCALL;
    }
    // allocate makes GL calls without checking the context, so it must be current first.
    if (!makeCurrent()) return D3DERR_INVALIDCALL;
    GlVertexBuffer* buffer = new (std::nothrow) GlVertexBuffer(this, Length, Usage, FVF, Pool);
    // After a failure the local pointer may refer to a released object, so the result code, not
    // the pointer, decides what the caller gets.
    HRESULT hr = finish(buffer, &buffer);
    *ppVertexBuffer = SUCCEEDED(hr) ? buffer : nullptr;
    return hr;
}

HRESULT GlDevice::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                    IDirect3DIndexBuffer8** ppIndexBuffer) noexcept {
    if (!ppIndexBuffer) return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    if (Length == 0 || (Usage & ~kBufferUsages) || !validPool(Pool)) return D3DERR_INVALIDCALL;
    // indexSize tells 4-byte indices from 2-byte ones by this format alone, so no other format may
    // get in.
    if (Format != D3DFMT_INDEX16 && Format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    if (!makeCurrent()) return D3DERR_INVALIDCALL;
    GlIndexBuffer* buffer = new (std::nothrow) GlIndexBuffer(this, Length, Usage, Format, Pool);
    HRESULT hr = finish(buffer, &buffer);
    *ppIndexBuffer = SUCCEEDED(hr) ? buffer : nullptr;
    return hr;
}

}  // namespace platform_gl
