// The loaders without the file system: what D3DXLoadMeshFromX does once the file is in
// memory, and the entries for fuzzing.
#pragma once

#include <d3dx8.h>

#include <cstddef>
#include <cstdint>

namespace d3dx {

HRESULT loadMeshFromMemory(const uint8_t* data, size_t size, DWORD options, IDirect3DDevice8* device,
                           LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials, DWORD* pNumMaterials,
                           LPD3DXMESH* ppMesh) noexcept;

// Fuzzing entry, shaped like LLVMFuzzerTestOneInput: any bytes, no device. It parses, builds
// the mesh and optimises it; it returns 0.
int fuzzXFile(const uint8_t* data, size_t size) noexcept;

}  // namespace d3dx
