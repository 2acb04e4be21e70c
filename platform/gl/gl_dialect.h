// What OpenGL ES 3.0 and the WebGL 2 subset of it do otherwise than OpenGL 3.3 core, in one place.
#pragma once

#include "platform/gl/gl_formats.h"

#include <d3d8.h>

#include <string>

namespace platform_gl {

struct HostWindow;

// The API of the contexts this process makes. Fixed by the first context: core where it is
// offered, ES 3.0 otherwise; ES from the start when ZANDOR_GL=es asks for it, the WebGL 2
// subset with ZANDOR_GL=webgl, and always in a browser.
GlApi glApi() noexcept;
inline bool onEs() noexcept { return glApi() != GlApi::Core33; }
inline bool onWebGl() noexcept { return glApi() == GlApi::WebGl2; }

// Makes a context of the chosen API current on `window` (attributes set here), or null with
// the reason in `failure`.
void* createDeviceContext(HostWindow* window, std::string& failure) noexcept;

// "#version" and, on ES, the default precisions.
const char* shaderPrologue() noexcept;

// The table row ES uploads a format with: RGBA byte order and ES's own 16-bit packings.
const GlTextureFormat* esTextureFormat(D3DFORMAT format) noexcept;

// Texels as the upload of `format` takes them. Core takes Direct3D's memory as it is and gets
// `bits` back; ES gets a converted copy with the same pitch, valid until the next call.
const void* uploadTexels(const GlTextureFormat& format, const BYTE* bits, UINT pitch, UINT width,
                         UINT height) noexcept;

// Converts rows read as RGBA bytes (ES reads only those) into `format`'s memory, in place
// for four-byte formats; `rgba` holds width * 4 bytes per row, packed.
void texelsFromRgba(const GlTextureFormat& format, const BYTE* rgba, BYTE* bits, UINT pitch, UINT width,
                    UINT height) noexcept;

// The single-precision depth calls ES has, the double ones core has.
void clearDepth(float z) noexcept;
void depthRange(float near, float far) noexcept;

// ES has no polygon modes: points and wireframe draw filled there.
void fillMode(DWORD mode) noexcept;

}  // namespace platform_gl
