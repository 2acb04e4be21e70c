// Format tables and flexible-vertex-format layouts.
#include "platform/gl/gl_formats.h"

#include "platform/gl/gl_dialect.h"

namespace platform_gl {

namespace {

// The reversed packed types put the first component, blue, in the lowest bits, which matches
// Direct3D's order with alpha or X at the top. X1R5G5B5 and A1R5G5B5 are stored alike and differ
// only in the last flag, which is true for formats with a real alpha channel.
const GlTextureFormat kTextureFormats[] = {
    {D3DFMT_A8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true},
    {D3DFMT_X8R8G8B8, 4, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false},
    {D3DFMT_R5G6B5, 2, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false},
    {D3DFMT_X1R5G5B5, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false},
    {D3DFMT_A1R5G5B5, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true},
    {D3DFMT_A4R4G4B4, 2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true},
};

}  // namespace

// ES has a lookup of its own. On desktop GL the result points into the static table, or is null
// for a format not listed there.
const GlTextureFormat* textureFormat(D3DFORMAT format) noexcept {
    if (onEs()) return esTextureFormat(format);
    for (const GlTextureFormat& f : kTextureFormats)
        if (f.format == format) return &f;
    return nullptr;
}

// Returns 0 for a format that cannot be a back buffer, so callers must check before allocating
// storage.
GLenum backBufferInternalFormat(D3DFORMAT format) noexcept {
    switch (format) {
    case D3DFMT_X8R8G8B8: return GL_RGB8;
    case D3DFMT_A8R8G8B8: return GL_RGBA8;
    case D3DFMT_R5G6B5: return GL_RGB565;
    // The alpha bit is never written (see the colour mask), so it reads as 1 like X.
    case D3DFMT_X1R5G5B5: return GL_RGB5_A1;
    default: return 0;
    }
}

GLenum depthInternalFormat(D3DFORMAT format) noexcept {
    switch (format) {
    case D3DFMT_D16: return GL_DEPTH_COMPONENT16;
    case D3DFMT_D24X8: return GL_DEPTH_COMPONENT24;
    case D3DFMT_D24S8: return GL_DEPTH24_STENCIL8;
    default: return 0;
    }
}

bool depthHasStencil(D3DFORMAT format) noexcept { return format == D3DFMT_D24S8; }

// Rounds a row up to a multiple of four bytes: 3 texels of 2 bytes take 6, padded to 8.
UINT pitchFor(UINT width, UINT bytesPerTexel) noexcept {
    return (width * bytesPerTexel + 3u) & ~3u;
}

// Walks the elements in the order in which they lie in the vertex, so the order of these tests
// fixes the offsets. Position, normal and one two-component set give a normal at 12, coordinates
// at 24 and a stride of 32. Early returns come before valid is set.
GlVertexLayout vertexLayout(DWORD fvf) noexcept {
    GlVertexLayout layout;
    if (!platform_core::fixedFunctionFvf(fvf)) return layout;
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: offset = 12; break;
    case D3DFVF_XYZRHW: offset = 16; layout.pretransformed = true; break;
    case D3DFVF_XYZB1: offset = 16; break;
    case D3DFVF_XYZB2: offset = 20; break;
    case D3DFVF_XYZB3: offset = 24; break;
    case D3DFVF_XYZB4: offset = 28; break;
    case D3DFVF_XYZB5: offset = 32; break;
    default: return layout;
    }
    if (fvf & D3DFVF_NORMAL) {
        layout.normal = int(offset);
        offset += 12;
    }
    // The point size is not recorded, but its four bytes must be stepped over or every later
    // offset would be wrong.
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        layout.specular = int(offset);
        offset += 4;
    }
    layout.texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (UINT k = 0; k < layout.texCount; ++k) {
        // Each set has two bits from bit 16 up, and their value indexes this table: 0 means two
        // components, 3 means one.
        static constexpr UINT kSizes[4] = {2, 3, 4, 1};
        layout.texSize[k] = kSizes[(fvf >> (16 + 2 * k)) & 3];
        layout.texOffset[k] = offset;
        offset += 4 * layout.texSize[k];
    }
    layout.stride = offset;
    layout.valid = true;
    return layout;
}

GLenum glPrimitive(D3DPRIMITIVETYPE type) noexcept {
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

}  // namespace platform_gl
