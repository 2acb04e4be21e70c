# The web build's programs. zandor-replay runs under node on the machine's own files, so that
# its trace can be compared with the native one byte for byte.
target_link_options(zandor-replay PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)

# The game in the page (build-web/wasm/page): WebAssembly and its JavaScript, the models and
# textures packed beside them, our own index.html. The game's loop never returns: Asyncify
# lets the desktop layer go back to the browser after each drawn frame and come back. No
# d3d.ini is packed: the page's settings are the ones the config tool saved in the browser.
set(ZANDOR_DATA_DIR "" CACHE PATH "Run directory of a native build whose models/ and textures/ the page packs")
if(NOT EXISTS ${ZANDOR_DATA_DIR}/models OR NOT EXISTS ${ZANDOR_DATA_DIR}/textures)
  message(FATAL_ERROR "ZANDOR_DATA_DIR (${ZANDOR_DATA_DIR}) holds no models/ and textures/: tools/web-build.sh makes them")
endif()
set(ZANDOR_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(page_sources ${PROJECT_SOURCE_DIR}/platform/web/page)
add_executable(zandor ${PROJECT_SOURCE_DIR}/game/main.cpp)
target_link_libraries(zandor PRIVATE zandor_game platform_d3dx platform_gl platform_web_main)
target_link_options(zandor PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${ZANDOR_DATA_DIR}/models@/models"
  "SHELL:--preload-file ${ZANDOR_DATA_DIR}/textures@/textures")
# A changed model or texture packs again.
file(GLOB packed_files CONFIGURE_DEPENDS ${ZANDOR_DATA_DIR}/models/* ${ZANDOR_DATA_DIR}/textures/*)
set_target_properties(zandor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZANDOR_PAGE_DIR}
  LINK_DEPENDS "${packed_files}")
add_custom_command(OUTPUT ${ZANDOR_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${page_sources}/index.html ${ZANDOR_PAGE_DIR}/index.html
  DEPENDS ${page_sources}/index.html
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${ZANDOR_PAGE_DIR}/index.html)

# The config tool in the same page (zandorconfig.js and .wasm): a module made on request
# (createZandorConfig), so that it lives beside the game's; its dialog waits for the page's
# clicks back in the browser, through Asyncify. The page mounts the browser's storage and
# syncs it around the tool's run.
add_executable(zandorconfig ${PROJECT_SOURCE_DIR}/config/main.cpp)
target_link_libraries(zandorconfig PRIVATE zandor_config_lib platform_gl platform_web_main)
target_link_options(zandorconfig PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createZandorConfig
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency)
set_target_properties(zandorconfig PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZANDOR_PAGE_DIR})
