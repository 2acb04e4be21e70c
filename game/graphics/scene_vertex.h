// The two vertex layouts the game draws with.
#pragma once

#include <d3d8.h>

// Plain float layouts whose member order and size must match the vertex format constant beside
// each, because Direct3D finds the fields by offset.
struct SceneVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(SceneVertex) == 32);
inline constexpr DWORD kSceneVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;  // 274

struct ScreenVertex {
    float x, y, z, rhw;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 24);
inline constexpr DWORD kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;  // 260
