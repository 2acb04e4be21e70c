// The Direct3D 8 rules of a frame's calls: Clear's arguments, scene pairing, what a draw needs.
#pragma once

#include <d3d8.h>

namespace platform_core {

// Scenes pair strictly: a BeginScene inside one or an EndScene outside one is refused.
// A successful Reset ends the scene in progress.
class Scene {
public:
    HRESULT begin() noexcept;
    HRESULT end() noexcept;
    bool open() const noexcept { return open_; }
    void close() noexcept { open_ = false; }

private:
    bool open_ = false;
};

// Vertices a draw of `primitives` of `type` reads; 0 for an unknown type or an empty list.
UINT verticesFor(D3DPRIMITIVETYPE type, UINT primitives) noexcept;

// A draw needs an open scene and at least one vertex to read.
HRESULT checkDraw(const Scene& scene, D3DPRIMITIVETYPE type, UINT primitives) noexcept;

// A flexible vertex format SetVertexShader takes for the fixed function: a position, no
// reserved bit (bit 0, bits 12 to 15), no normal with pre-transformed vertices, at most eight
// texture-coordinate sets.
bool fixedFunctionFvf(DWORD fvf) noexcept;

// Whether a depth format carries stencil bits (D15S1, D24S8, D24X4S4).
bool formatHasStencil(D3DFORMAT format) noexcept;

// Clear must name at least one known buffer, each of which the device has, and give
// rectangles when it counts them. Allowed outside a scene.
HRESULT checkClear(DWORD count, const D3DRECT* rects, DWORD flags,
                   const D3DPRESENT_PARAMETERS& parameters) noexcept;

}  // namespace platform_core
