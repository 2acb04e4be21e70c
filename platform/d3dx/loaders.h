// The loaders without the file system: what D3DXLoadMeshFromX and
// D3DXCreateTextureFromFileExA do once the file is in memory.
#pragma once

#include <d3dx8.h>

#include <cstddef>
#include <cstdint>

namespace d3dx {

HRESULT loadMeshFromMemory(const uint8_t* data, size_t size, DWORD options, IDirect3DDevice8* device,
                           LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials, DWORD* pNumMaterials,
                           LPD3DXMESH* ppMesh) noexcept;

HRESULT createTextureFromMemory(IDirect3DDevice8* device, const uint8_t* data, size_t size, UINT width, UINT height,
                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                IDirect3DTexture8** texture) noexcept;

}  // namespace d3dx
