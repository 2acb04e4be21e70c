// Vertex buffers filled from a block in memory: creation with its fill, and the refill.
#pragma once

#include <d3d8.h>

// Locks all `length` bytes of `buffer` with `flags`, copies `data` in and unlocks. When the
// lock fails nothing is written and the lock's result is returned.
HRESULT fillVertexBuffer(IDirect3DVertexBuffer8* buffer, const void* data, UINT length,
                         DWORD flags);

// Changed on purpose: a buffer that cannot be made is a start-up failure; see behaviour.md
// "Vertex buffers that cannot be made".
// Creates a buffer of `length` bytes and fills it once from `data` (lock flags 0). On success
// `buffer` holds it and the result is null. A buffer that cannot be created or locked is never
// used: `buffer` stays null (a created one is released again) and the message for the failing
// step is returned.
const char* createFilledVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     const void* data, IDirect3DVertexBuffer8*& buffer,
                                     const char* createFailed, const char* lockFailed);

// The same for a buffer that is written once and drawn many times: usage and pool follow the
// hardwareVertexProcessing setting (staticBufferUsage, staticBufferPool).
const char* createStaticVertexBuffer(UINT length, DWORD fvf, const void* data,
                                     IDirect3DVertexBuffer8*& buffer, const char* createFailed,
                                     const char* lockFailed);
