// Direct3D formats and vertex layouts as OpenGL sees them.
#pragma once

#include "platform/core/core_frame_rules.h"

#include <d3d8.h>
#include "platform/gl/gl_api.h"

#include <array>

namespace platform_gl {

// A texture or image-surface format: its memory layout and its GL upload.
struct GlTextureFormat {
    D3DFORMAT format;
    UINT bytesPerTexel;
    GLenum internalFormat;
    GLenum uploadFormat;
    GLenum uploadType;
    bool hasAlpha;  // false: alpha samples as 1 (X formats)
};

// Null for formats that cannot be a texture here.
const GlTextureFormat* textureFormat(D3DFORMAT format) noexcept;

// The GL colour format of a back buffer, or 0 when the format cannot be one.
GLenum backBufferInternalFormat(D3DFORMAT format) noexcept;

// The GL depth format of a depth-stencil format, or 0 when it is not offered.
GLenum depthInternalFormat(D3DFORMAT format) noexcept;
bool depthHasStencil(D3DFORMAT format) noexcept;

// Rows are padded to 4 bytes, as a driver would.
UINT pitchFor(UINT width, UINT bytesPerTexel) noexcept;

// Where each element of a flexible vertex format sits in its vertex.
struct GlVertexLayout {
    bool valid = false;
    bool pretransformed = false;  // XYZRHW
    UINT stride = 0;
    UINT position = 0;
    int normal = -1;  // byte offsets, -1 when absent
    int diffuse = -1;
    int specular = -1;
    UINT texCount = 0;
    std::array<UINT, 8> texOffset{};
    std::array<UINT, 8> texSize{};  // floats per set, 1 to 4
};

GlVertexLayout vertexLayout(DWORD fvf) noexcept;

using platform_core::verticesFor;
GLenum glPrimitive(D3DPRIMITIVETYPE type) noexcept;

}  // namespace platform_gl
