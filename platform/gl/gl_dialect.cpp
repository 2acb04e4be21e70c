// The context choice and what OpenGL ES 3.0 and WebGL 2 do otherwise: dialect, uploads, readback, depths.
#include "platform/gl/gl_dialect.h"

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_host.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace platform_gl {

namespace {

// Settles which GL API the process uses and converts texels, shader headers and depth calls to
// suit it. createDeviceContext fixes gApi and sets gChosen with the first context that succeeds;
// before that glApi gives only a provisional answer, the requested API or else core, so code that
// asks early may get a different answer later. On ES, uploads pass through uploadTexels with a row
// of kEsTextureFormats, and readback returns to Direct3D's layouts through texelsFromRgba. These
// two variables and the scratch buffer of uploadTexels are shared without a lock, so calls belong
// on one thread.
GlApi gApi = GlApi::Core33;
bool gChosen = false;

// ES has no BGRA uploads and no packings with alpha in the top bits: its rows are converted
// (see uploadTexels). The X formats get their alpha set there, since WebGL 2 has no swizzles.
const GlTextureFormat kEsTextureFormats[] = {
    {D3DFMT_A8R8G8B8, 4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true},
    {D3DFMT_X8R8G8B8, 4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false},
    {D3DFMT_R5G6B5, 2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false},
    {D3DFMT_X1R5G5B5, 2, GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, false},
    {D3DFMT_A1R5G5B5, 2, GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, true},
    {D3DFMT_A4R4G4B4, 2, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, true},
};

// Rotates alpha from the top bits, where Direct3D keeps it, to the bottom bits, where ES's
// packings want it: A1R5G5B5 0xFC00, opaque red, becomes 0xF801, and A4R4G4B4 0xF123 becomes
// 0x123F. For X1R5G5B5 the unused bit is shifted out and alpha is forced to 1.
std::uint16_t esTexel16(D3DFORMAT format, std::uint16_t v) noexcept {
    switch (format) {
    case D3DFMT_X1R5G5B5: return std::uint16_t(v << 1 | 1);
    case D3DFMT_A1R5G5B5: return std::uint16_t(v << 1 | v >> 15);
    case D3DFMT_A4R4G4B4: return std::uint16_t(v << 4 | v >> 12);
    default: return v;  // R5G6B5 packs as ES's 5_6_5
    }
}

// An 8-bit channel in `bits` bits, rounded as GL's own conversion rounds.
unsigned narrow(BYTE c, unsigned bits) noexcept {
    unsigned most = (1u << bits) - 1;
    // Adding 127 before the division rounds to the nearest step: in 5 bits, 128 gives (3968 + 127)
    // / 255 = 16, and 255 gives 31.
    return (c * most + 127u) / 255u;
}

std::uint16_t d3dTexel16(D3DFORMAT format, const BYTE* p) noexcept {
    switch (format) {
    case D3DFMT_R5G6B5: return std::uint16_t(narrow(p[0], 5) << 11 | narrow(p[1], 6) << 5 | narrow(p[2], 5));
    case D3DFMT_A4R4G4B4:
        return std::uint16_t(narrow(p[3], 4) << 12 | narrow(p[0], 4) << 8 | narrow(p[1], 4) << 4 | narrow(p[2], 4));
    default:  // the 5-5-5 formats; X reads its bit as it is, like core's readback
        // One bit of alpha is left, set from 128 upwards: 127 reads back as 0 and 128 as 0x8000.
        return std::uint16_t((p[3] >= 128 ? 0x8000u : 0u) | narrow(p[0], 5) << 10 | narrow(p[1], 5) << 5 |
                             narrow(p[2], 5));
    }
}

}  // namespace

GlApi glApi() noexcept {
    if (gChosen) return gApi;
    return requestedGlApi().value_or(GlApi::Core33);
}

void* createDeviceContext(HostWindow* window, std::string& failure) noexcept {
    // Later contexts use the API already fixed, with no fallback, since shaders and texture
    // formats are picked by that one answer.
    if (gChosen) return createHostContext(window, gApi, failure);
    const std::optional<GlApi> requested = requestedGlApi();
    const GlApi es = requested.value_or(GlApi::Es30);
    std::string coreFailure;
    void* context = nullptr;
    // Core is tried only when nothing was requested. A request goes straight to the branch below,
    // so it fails rather than falling back to another API.
    if (!requested && (context = createHostContext(window, GlApi::Core33, coreFailure))) {
        gApi = GlApi::Core33;
    } else if ((context = createHostContext(window, es, failure))) {
        gApi = es;
    } else {
        // coreFailure is filled only if core was tried first; both reasons are then reported,
        // core's in front.
        if (!coreFailure.empty()) failure = coreFailure + "; " + failure;
        return nullptr;
    }
    // Set only on success, so a failed first attempt leaves the choice open for the next call.
    gChosen = true;
    return context;
}

const char* shaderPrologue() noexcept {
    // The version line has to come first in a shader, so this text goes ahead of everything else.
    // ES fragment shaders have no default float precision and would not compile without one.
    return onEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n" : "#version 330 core\n";
}

const GlTextureFormat* esTextureFormat(D3DFORMAT format) noexcept {
    for (const GlTextureFormat& f : kEsTextureFormats)
        if (f.format == format) return &f;
    // Null means that ES has no row for the format; callers must check before using it.
    return nullptr;
}

const void* uploadTexels(const GlTextureFormat& format, const BYTE* bits, UINT pitch, UINT width,
                         UINT height) noexcept {
    if (!onEs()) return bits;
    // Kept between calls: a dynamic texture written every frame converts without allocating.
    static std::vector<BYTE> scratch;
    try {
        // The buffer only grows, so it stays as large as the largest upload so far.
        if (scratch.size() < std::size_t(pitch) * height) scratch.resize(std::size_t(pitch) * height);
    } catch (...) {
        // The function is noexcept, so a failed allocation must be caught here. On ES a null
        // result means out of memory.
        return nullptr;
    }
    for (UINT y = 0; y < height; ++y) {
        const BYTE* from = bits + std::size_t(y) * pitch;
        BYTE* to = scratch.data() + std::size_t(y) * pitch;
        for (UINT x = 0; x < width; ++x) {
            if (format.bytesPerTexel == 4) {
                const BYTE* p = from + 4 * x;
                BYTE* q = to + 4 * x;
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                q[3] = format.hasAlpha ? p[3] : 255;
            } else {
                std::uint16_t v;
                // Copied through memcpy because a row of bytes need not be aligned for 16-bit
                // reads.
                std::memcpy(&v, from + 2 * x, 2);
                v = esTexel16(format.format, v);
                std::memcpy(to + 2 * x, &v, 2);
            }
        }
    }
    return scratch.data();
}

void texelsFromRgba(const GlTextureFormat& format, const BYTE* rgba, BYTE* bits, UINT pitch, UINT width,
                    UINT height) noexcept {
    for (UINT y = 0; y < height; ++y) {
        // The source rows are packed at width * 4 bytes while the destination steps by its own
        // pitch, so padding at the end of a destination row is left untouched.
        const BYTE* from = rgba + std::size_t(y) * width * 4;
        BYTE* to = bits + std::size_t(y) * pitch;
        for (UINT x = 0; x < width; ++x) {
            const BYTE* p = from + 4 * x;
            if (format.bytesPerTexel == 4) {
                BYTE* q = to + 4 * x;
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                q[3] = p[3];
            } else {
                std::uint16_t v = d3dTexel16(format.format, p);
                std::memcpy(to + 2 * x, &v, 2);
            }
        }
    }
}

void clearDepth(float z) noexcept {
    // glClearDepthf came to desktop GL only after 3.3, so core has to take the double version.
    if (onEs()) glClearDepthf(z);
    else glClearDepth(z);
}

void depthRange(float near, float far) noexcept {
    if (onEs()) glDepthRangef(near, far);
    else glDepthRange(near, far);
}

void fillMode(DWORD mode) noexcept {
    if (onEs()) return;
    switch (mode) {
    case D3DFILL_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
    case D3DFILL_WIREFRAME: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    // Solid and any unknown mode fill. Core profiles accept only GL_FRONT_AND_BACK as the face.
    default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }
}

}  // namespace platform_gl
