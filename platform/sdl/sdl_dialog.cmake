# The dialog manager's window on SDL draws with Dear ImGui (Debian libimgui-dev), whose SDL2
# and OpenGL 3 backends Debian ships as sources; they are built here into a library of their
# own, without our warnings, since they are not our code. The OpenGL 3 backend gets its GL
# functions from libepoxy, as our Direct3D 8 does: the loader bundled with it writes one entry
# past its table.
#
# The backends are looked for where Debian and other systems put them, under the SDL2 backend's
# name before and after Dear ImGui 1.87 (imgui_impl_sdl.cpp, imgui_impl_sdl2.cpp), both from
# the same folder; ZANDOR_IMGUI_BACKENDS names the one folder to take them from instead.
set(ZANDOR_IMGUI_BACKENDS "" CACHE PATH "Folder holding Dear ImGui's imgui_impl_sdl2.cpp (or imgui_impl_sdl.cpp) and imgui_impl_opengl3.cpp")
if(ZANDOR_IMGUI_BACKENDS)
  set(imgui_backend_dirs ${ZANDOR_IMGUI_BACKENDS})
else()
  set(imgui_backend_dirs "")
  foreach(prefix ${IMGUI_PREFIX} /usr /usr/local)
    list(APPEND imgui_backend_dirs ${prefix}/share/doc/libimgui-dev/examples/backends
         ${prefix}/share/imgui/backends ${prefix}/include/imgui/backends ${prefix}/src/imgui/backends)
  endforeach()
  list(REMOVE_DUPLICATES imgui_backend_dirs)
endif()
set(imgui_sdl2_backend "")
foreach(dir ${imgui_backend_dirs})
  foreach(name imgui_impl_sdl2.cpp imgui_impl_sdl.cpp)
    if(NOT imgui_sdl2_backend AND EXISTS ${dir}/${name} AND EXISTS ${dir}/imgui_impl_opengl3.cpp)
      set(imgui_sdl2_backend ${dir}/${name})
      set(imgui_opengl3_backend ${dir}/imgui_impl_opengl3.cpp)
    endif()
  endforeach()
endforeach()
if(NOT imgui_sdl2_backend)
  list(JOIN imgui_backend_dirs "\n  " looked)
  message(FATAL_ERROR "Dear ImGui's SDL2 and OpenGL 3 backend sources are not found; looked in\n"
                      "  ${looked}\n"
                      "Debian's libimgui-dev puts them under share/doc (a system that leaves out "
                      "documentation files drops them); reinstall it with documentation, or set "
                      "ZANDOR_IMGUI_BACKENDS to a folder that holds imgui_impl_sdl2.cpp (or "
                      "imgui_impl_sdl.cpp) and imgui_impl_opengl3.cpp.")
endif()
message(STATUS "Dear ImGui backends: ${imgui_sdl2_backend}, ${imgui_opengl3_backend}")

# The OpenGL 3 backend once more, for OpenGL ES 3.0: the same source, also on libepoxy, read
# after a header that switches it to ES and renames what it exports (sdl_dialog_imgui_es.h).
set(imgui_opengl3_es_backend ${CMAKE_CURRENT_BINARY_DIR}/imgui_impl_opengl3_es.cpp)
file(CONFIGURE OUTPUT ${imgui_opengl3_es_backend} CONTENT
     "#include \"platform/sdl/sdl_dialog_imgui_es.h\"\n#include \"${imgui_opengl3_backend}\"\n")

add_library(platform_sdl_imgui STATIC ${imgui_sdl2_backend} ${imgui_opengl3_backend} ${imgui_opengl3_es_backend})
target_compile_options(platform_sdl_imgui PRIVATE -w)
set_source_files_properties(${imgui_opengl3_backend} PROPERTIES
                            COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_LOADER_CUSTOM
                            COMPILE_OPTIONS "-include;epoxy/gl.h")
set_source_files_properties(${imgui_opengl3_es_backend} PROPERTIES COMPILE_OPTIONS "-include;epoxy/gl.h")
get_filename_component(imgui_backend_dir ${imgui_sdl2_backend} DIRECTORY)
target_include_directories(platform_sdl_imgui SYSTEM PUBLIC ${imgui_backend_dir} ${IMGUI_INCLUDEDIR}/backends)
target_include_directories(platform_sdl_imgui PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_sdl_imgui PUBLIC PkgConfig::IMGUI PkgConfig::SDL2 PkgConfig::EPOXY)
