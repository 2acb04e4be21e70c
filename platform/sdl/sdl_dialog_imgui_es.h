// Read before Dear ImGui's OpenGL 3 backend, after libepoxy's gl.h, to build it for OpenGL ES 3.0 under names of its own.
#pragma once

#define IMGUI_IMPL_OPENGL_ES3
// The backend includes GLES3/gl3.h for ES; libepoxy has declared all of it already.
#define __gles2_gl3_h_ 1
// The backend calls glPolygonMode wherever the name is defined, and ES has no polygon modes.
#undef GL_POLYGON_MODE

// The desktop build of the same backend keeps the usual names; sdl_dialog_gl.cpp calls both.
#define ImGui_ImplOpenGL3_Data ImGui_ImplOpenGLEs3_Data
#define ImGui_ImplOpenGL3_Init ImGui_ImplOpenGLEs3_Init
#define ImGui_ImplOpenGL3_Shutdown ImGui_ImplOpenGLEs3_Shutdown
#define ImGui_ImplOpenGL3_NewFrame ImGui_ImplOpenGLEs3_NewFrame
#define ImGui_ImplOpenGL3_RenderDrawData ImGui_ImplOpenGLEs3_RenderDrawData
#define ImGui_ImplOpenGL3_CreateFontsTexture ImGui_ImplOpenGLEs3_CreateFontsTexture
#define ImGui_ImplOpenGL3_DestroyFontsTexture ImGui_ImplOpenGLEs3_DestroyFontsTexture
#define ImGui_ImplOpenGL3_CreateDeviceObjects ImGui_ImplOpenGLEs3_CreateDeviceObjects
#define ImGui_ImplOpenGL3_DestroyDeviceObjects ImGui_ImplOpenGLEs3_DestroyDeviceObjects
