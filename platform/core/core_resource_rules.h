// The Direct3D 8 rules of the device's resources and transforms that every backend answers
// alike: CreateTexture's arguments and the transforms SetTransform knows.
#pragma once

#include <d3d8.h>

namespace platform_core {

// CreateTexture's checks before any memory is taken: a format the backend makes (`made`), a size
// of 1 up to the caps' limits, at most the whole chain of levels (0 asks for the whole chain,
// which `levels` then holds), no usage but DYNAMIC and a pool a texture can live in. The
// platform's devices make no render-target or depth-stencil textures (CheckDeviceFormat says so
// too), and the first such request is reported.
HRESULT checkCreateTexture(const D3DCAPS8& caps, bool made, UINT width, UINT height, UINT& levels, DWORD usage,
                           D3DPOOL pool) noexcept;

enum class TransformUse { unknown, served, unserved };
// View, projection, the eight texture matrices and the first world matrix are served; the other
// 255 world matrices exist but only vertex blending reads them, which the devices do not do, so
// setting one is refused and reported.
TransformUse transformUse(DWORD state) noexcept;
// What Set-, Get- and MultiplyTransform check: D3D_OK for a served transform with a matrix,
// D3DERR_INVALIDCALL otherwise.
HRESULT checkTransform(DWORD state, const D3DMATRIX* matrix) noexcept;

}  // namespace platform_core
