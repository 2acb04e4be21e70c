// Loading a mesh file of the world into the managed pool.
#pragma once

#include <d3dx8.h>

#include <array>
#include <cstddef>

#include "game/graphics/device.h"

// D3DXLoadMeshFromX on the game's device with D3DXMESH_MANAGED and no adjacency or materials.
// The loader takes a writable name, which it never changes, so the name is copied first.
inline HRESULT loadManagedMesh(const char* name, ID3DXMesh** mesh) {
    std::array<char, 64> file{};
    for (std::size_t i = 0; name[i] != '\0' && i + 1 < file.size(); ++i) file[i] = name[i];
    return D3DXLoadMeshFromX(file.data(), D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr,
                             mesh);
}

// Its result is not examined: the mesh draws the same either way.
inline void optimizeMesh(ID3DXMesh* mesh) {
    mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr, nullptr,
                          nullptr);
}
