// What desktop OpenGL has and WebGL 2 lacks, declared for the web build so that the device's
// desktop branches compile there. They are never taken: a browser's context is always ES
// (onEs()), and each call reports itself once should one ever be reached.
#pragma once

#include "platform/core/core_unsupported.h"

#define GL_POINT 0x1B00
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#define GL_TEXTURE_BORDER_COLOR 0x1004
#define GL_CLIP_DISTANCE0 0x3000
#define GL_CLIP_DISTANCE1 0x3001
#define GL_BGRA 0x80E1
#define GL_CLAMP_TO_BORDER 0x812D
#define GL_TEXTURE_LOD_BIAS 0x8501
#define GL_UNSIGNED_SHORT_4_4_4_4_REV 0x8365
#define GL_UNSIGNED_SHORT_1_5_5_5_REV 0x8366
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#define GL_MIRROR_CLAMP_TO_EDGE 0x8743
#define GL_DEPTH_CLAMP 0x864F
#define GL_LOWER_LEFT 0x8CA1
#define GL_FIRST_VERTEX_CONVENTION 0x8E4D
#define GL_NEGATIVE_ONE_TO_ONE 0x935E
#define GL_ZERO_TO_ONE 0x935F

inline void glPolygonMode(GLenum, GLenum) { platform_core::reportUnsupported("glPolygonMode on WebGL 2"); }
inline void glProvokingVertex(GLenum) { platform_core::reportUnsupported("glProvokingVertex on WebGL 2"); }
inline void glClipControl(GLenum, GLenum) { platform_core::reportUnsupported("glClipControl on WebGL 2"); }
inline void glClearDepth(double) { platform_core::reportUnsupported("glClearDepth on WebGL 2"); }
inline void glDepthRange(double, double) { platform_core::reportUnsupported("glDepthRange on WebGL 2"); }
inline void glBindFragDataLocation(GLuint, GLuint, const GLchar*) {
    platform_core::reportUnsupported("glBindFragDataLocation on WebGL 2");
}
inline void glGetTexImage(GLenum, GLint, GLenum, GLenum, void*) {
    platform_core::reportUnsupported("glGetTexImage on WebGL 2");
}
