// The OpenGL declarations the device is written against: epoxy's on the desktop, the
// browser's WebGL 2 (as OpenGL ES 3.0) on the web.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include "platform/gl/gl_desktop_only.h"
#else
#include <epoxy/gl.h>
#endif
