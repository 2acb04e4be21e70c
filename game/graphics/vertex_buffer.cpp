// Vertex buffers filled from a block in memory: creation with its fill, and the refill.
#include "game/graphics/vertex_buffer.h"

#include <cstring>

#include "game/graphics/device.h"

// Copies blocks of memory into Direct3D vertex buffers by lock, copy and unlock. Creation makes a
// buffer, fills it through the same routine and hands it to the caller when both steps have
// worked; the static variant just picks usage and pool first.
HRESULT fillVertexBuffer(IDirect3DVertexBuffer8* buffer, const void* data, UINT length,
                         DWORD flags) {
    BYTE* target = nullptr;
    const HRESULT locked = buffer->Lock(0, length, &target, flags);
    if (locked != D3D_OK) return locked;
    // The lock succeeded, so it must be undone even though it gave no address to write to.
    if (target == nullptr) {
        buffer->Unlock();
        return E_POINTER;
    }
    std::memcpy(target, data, length);
    buffer->Unlock();
    return D3D_OK;
}

const char* createFilledVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     const void* data, IDirect3DVertexBuffer8*& buffer,
                                     const char* createFailed, const char* lockFailed) {
    // Cleared first, so both failure returns leave null. A buffer held here before is not
    // released.
    buffer = nullptr;
    IDirect3DVertexBuffer8* created = nullptr;
    if (device->CreateVertexBuffer(length, usage, fvf, pool, &created) != D3D_OK ||
        created == nullptr) {
        if (created != nullptr) created->Release();
        return createFailed;
    }
    if (fillVertexBuffer(created, data, length, 0) != D3D_OK) {
        created->Release();
        return lockFailed;
    }
    // From here the caller owns the reference and must release it.
    buffer = created;
    return nullptr;
}

const char* createStaticVertexBuffer(UINT length, DWORD fvf, const void* data,
                                     IDirect3DVertexBuffer8*& buffer, const char* createFailed,
                                     const char* lockFailed) {
    return createFilledVertexBuffer(length, staticBufferUsage(), fvf, staticBufferPool(), data,
                                    buffer, createFailed, lockFailed);
}
