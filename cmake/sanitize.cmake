# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build, and the dlclose that
# keeps every library loaded, linked into each program (tools/sanitize/keep_libraries.cpp).
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# Called once every target is defined: each executable, the tests' helpers and the fuzz targets
# included, links the object.
function(zandor_keep_libraries_in_programs)
  add_library(keep_libraries OBJECT ${PROJECT_SOURCE_DIR}/tools/sanitize/keep_libraries.cpp)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${children})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE keep_libraries)
      endif()
    endforeach()
  endwhile()
endfunction()
