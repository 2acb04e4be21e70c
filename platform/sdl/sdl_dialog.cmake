# The dialog manager's window on SDL draws with Dear ImGui (Debian libimgui-dev), whose SDL2
# and OpenGL 3 backends Debian ships as sources; they are built here into a library of their
# own, without our warnings, since they are not our code. The OpenGL 3 backend gets its GL
# functions from libepoxy, as our Direct3D 8 does: the loader bundled with it writes one entry
# past its table.
pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
find_file(ZANDOR_IMGUI_SDL2_BACKEND imgui_impl_sdl.cpp
          PATHS /usr/share/doc/libimgui-dev/examples/backends /usr/share/imgui/backends
          NO_DEFAULT_PATH)
find_file(ZANDOR_IMGUI_OPENGL3_BACKEND imgui_impl_opengl3.cpp
          PATHS /usr/share/doc/libimgui-dev/examples/backends /usr/share/imgui/backends
          NO_DEFAULT_PATH)

if(TARGET PkgConfig::IMGUI AND TARGET PkgConfig::EPOXY AND ZANDOR_IMGUI_SDL2_BACKEND AND
   ZANDOR_IMGUI_OPENGL3_BACKEND)
  add_library(platform_sdl_imgui STATIC ${ZANDOR_IMGUI_SDL2_BACKEND} ${ZANDOR_IMGUI_OPENGL3_BACKEND})
  target_compile_options(platform_sdl_imgui PRIVATE -w)
  set_source_files_properties(${ZANDOR_IMGUI_OPENGL3_BACKEND} PROPERTIES
                              COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_LOADER_CUSTOM
                              COMPILE_OPTIONS "-include;epoxy/gl.h")
  target_include_directories(platform_sdl_imgui SYSTEM PUBLIC ${IMGUI_INCLUDEDIR}/backends)
  target_link_libraries(platform_sdl_imgui PUBLIC PkgConfig::IMGUI PkgConfig::SDL2 PkgConfig::EPOXY)
  target_link_libraries(platform_sdl PRIVATE platform_sdl_imgui)
  set(dialog_left_out "sdl_dialog_unavailable\\.cpp$")
else()
  # Without them no dialog can be shown: the entry points say they are not supported.
  message(WARNING "Dear ImGui, its SDL2 and OpenGL 3 backend sources (libimgui-dev) or "
                  "libepoxy are missing: this build's config tool cannot show its dialog")
  set(dialog_left_out "sdl_dialog(_draw|_font|_window)?\\.cpp$")
endif()
# The layer's sources are every sdl_*.cpp; one of the two dialog implementations stays out.
get_target_property(sources platform_sdl SOURCES)
list(FILTER sources EXCLUDE REGEX "${dialog_left_out}")
set_target_properties(platform_sdl PROPERTIES SOURCES "${sources}")
target_link_libraries(platform_sdl PUBLIC platform_dialog)
