// The OpenGL declarations the device is written against (epoxy's on the desktop, the browser's
// WebGL 2 as OpenGL ES 3.0 on the web), and the APIs it can be asked to use.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include "platform/gl/gl_desktop_only.h"
#else
#include <epoxy/gl.h>
#endif

#include "platform/core/core_gl_api.h"

namespace platform_gl {

using platform_core::GlApi;
using platform_core::requestedGlApi;

}  // namespace platform_gl
