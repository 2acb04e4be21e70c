# The two Windows programs: GUI subsystem, and the runtime linked in statically so that each
# .exe runs from a folder holding only its data. The game carries the icon resource "IDI_ICON1";
# the config tool has no resources.
set(ZANDOR_DATA_DIR "" CACHE PATH
    "Run directory of a native build whose models/ and textures/ the Windows programs get")

function(zandor_windows_program name)
  add_executable(${name} WIN32)
  target_link_libraries(${name} PRIVATE ${ARGN} platform_win32)
  target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZANDOR_RUN_DIR})
endfunction()

zandor_windows_program(zandor zandor_game platform_d3dx)
target_sources(zandor PRIVATE ${PROJECT_SOURCE_DIR}/game/main.cpp
                              ${PROJECT_SOURCE_DIR}/platform/win32/resources.rc)
zandor_windows_program(zandorconfig zandor_config_lib)
target_sources(zandorconfig PRIVATE ${PROJECT_SOURCE_DIR}/config/main.cpp)

if(ZANDOR_DATA_DIR)
  if(NOT EXISTS ${ZANDOR_DATA_DIR}/models OR NOT EXISTS ${ZANDOR_DATA_DIR}/textures)
    message(FATAL_ERROR "ZANDOR_DATA_DIR (${ZANDOR_DATA_DIR}) holds no models/ and textures/: build the native programs first")
  endif()
  add_custom_target(windows_data ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZANDOR_DATA_DIR}/models ${ZANDOR_RUN_DIR}/models
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZANDOR_DATA_DIR}/textures ${ZANDOR_RUN_DIR}/textures
    COMMENT "Copying models/ and textures/ from ${ZANDOR_DATA_DIR}")
else()
  message(STATUS "ZANDOR_DATA_DIR is not set: the Windows run directory gets no models/ or textures/")
endif()

# The window inspector of the tests under Wine (tests/wine); it stays out of the run directory.
add_executable(win32_probe ${PROJECT_SOURCE_DIR}/tests/wine/win32_probe.cpp)
target_link_options(win32_probe PRIVATE -static -static-libgcc -static-libstdc++)

# The game's scene timed from inside (bench/scene), for the comparison with the native build.
zandor_windows_program(zandor-scene-run zandor_game platform_d3dx psapi)
target_sources(zandor-scene-run PRIVATE ${PROJECT_SOURCE_DIR}/bench/scene/scene_run.cpp)
set_target_properties(zandor-scene-run PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The Direct3D 8 conformance cases (tests/conformance) on the real Direct3D 8, to be run under
# Wine as a second implementation (docs/wine.md); GoogleTest is built from the sources Debian
# ships. Built on request only: `cmake --build B --target conformance_tests`.
set(ZANDOR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows build")
if(EXISTS ${ZANDOR_GTEST_SOURCE_DIR}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZANDOR_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -Wno-error)
  target_compile_options(gtest_main PRIVATE -Wno-error)
  file(GLOB conformance_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/conformance/*.cpp)
  add_executable(conformance_tests EXCLUDE_FROM_ALL ${conformance_sources})
  target_include_directories(conformance_tests PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(conformance_tests PRIVATE platform_win32 gtest gtest_main)
  target_link_options(conformance_tests PRIVATE -static -static-libgcc -static-libstdc++)
endif()
