# Install and packages. `cmake --install build --prefix P` lays out, in the layout
# packaging/install_layout.cmake chooses for P (Debian's games layout for /usr, the usual one
# for ~/.local and /usr/local):
#   the launchers zandor and zandorconfig   P/games or P/bin; they run the programs in the
#                                           user's $XDG_DATA_HOME/zandor
#   the programs and zandor-message         P/lib/games/zandor or P/libexec/zandor
#   models/ and textures/                   P/share/games/zandor or P/share/zandor
#   P/share/applications/*.desktop, P/share/icons/hicolor/<n>x<n>/apps/zandor.png,
#   P/share/metainfo/zandor.metainfo.xml, P/share/man/man6/*.6.gz, P/share/doc/zandor*/
# in two components, "programs" and "data". `cpack` (in the build directory) packs the same
# tree for /usr: `-G DEB` as the packages zandor and zandor-data, `-G RPM` as one RPM.
if(WIN32)
  return()  # the Windows build packs its own way
endif()
include(GNUInstallDirs)

set(ZANDOR_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(ZANDOR_PACKAGE_RELEASE 1)  # the packaging's own revision of PROJECT_VERSION
set(ZANDOR_MAINTAINER "The Tidra Zandor developers")

# The launchers' failure box: the desktop layer's own message box in a program of its own.
if(TARGET platform_sdl)
  add_executable(zandor-message ${ZANDOR_PACKAGING_DIR}/message_main.cpp)
  target_link_libraries(zandor-message PRIVATE platform_sdl)
  set_target_properties(zandor-message PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${packaging_out})
endif()

string(TIMESTAMP ZANDOR_RELEASE_DATE "%Y-%m-%d" UTC)  # SOURCE_DATE_EPOCH, when set, fixes it
# A software centre shows screenshots only from the web: the metainfo names those of
# docs/screenshots once they are published somewhere.
set(ZANDOR_SCREENSHOT_URL "" CACHE STRING
    "Web address where docs/screenshots is published, for the metainfo's screenshots (none if empty)")
set(ZANDOR_SCREENSHOTS "")
if(ZANDOR_SCREENSHOT_URL)
  string(REGEX REPLACE "/+$" "" ZANDOR_SCREENSHOT_BASE "${ZANDOR_SCREENSHOT_URL}")
  file(READ ${ZANDOR_PACKAGING_DIR}/screenshots.xml.in screenshots)
  string(CONFIGURE "${screenshots}" ZANDOR_SCREENSHOTS @ONLY)
endif()
configure_file(${ZANDOR_PACKAGING_DIR}/zandor.metainfo.xml ${packaging_out}/zandor.metainfo.xml @ONLY)

# Man pages and the changelog, compressed as Debian wants them; -n keeps the bytes free of a
# time stamp.
find_program(GZIP gzip REQUIRED)
set(compressed "")
foreach(program zandor zandorconfig)
  configure_file(${ZANDOR_PACKAGING_DIR}/${program}.6 ${packaging_out}/${program}.6 @ONLY)
  list(APPEND compressed ${program}.6)
endforeach()
configure_file(${ZANDOR_PACKAGING_DIR}/changelog ${packaging_out}/changelog.Debian COPYONLY)
list(APPEND compressed changelog.Debian)
set(compressed_outputs "")
foreach(file ${compressed})
  add_custom_command(OUTPUT ${packaging_out}/${file}.gz
    COMMAND ${GZIP} -9nkf ${packaging_out}/${file}
    DEPENDS ${packaging_out}/${file}
    VERBATIM)
  list(APPEND compressed_outputs ${packaging_out}/${file}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed_outputs})

# What the install-time script needs from here; the layout itself is only known then.
set(ZANDOR_TITLE_zandor "Tidra Zandor")
set(ZANDOR_TITLE_zandorconfig "Tidra Zandor Config")
set(ZANDOR_LAUNCHER_BEFORE_zandor [=[if [ ! -f d3d.ini ]; then
    # A new player picks a mode first; Cancel saves nothing, and then there is nothing to play.
    # A tool that fails (no display, say) ends the start with its own exit code.
    status=0
    "$programs/zandorconfig" || status=$?
    [ "$status" -eq 0 ] || exit "$status"
    [ -f d3d.ini ] || exit 0
fi]=])
set(ZANDOR_LAUNCHER_BEFORE_zandorconfig "")
set(layout_settings "")
foreach(name ZANDOR_PACKAGING_DIR ZANDOR_TITLE_zandor ZANDOR_TITLE_zandorconfig
             ZANDOR_LAUNCHER_BEFORE_zandor ZANDOR_LAUNCHER_BEFORE_zandorconfig)
  string(APPEND layout_settings "set(${name} [==[${${name}}]==])\n")
endforeach()
string(APPEND layout_settings "set(ZANDOR_PACKAGING_OUT [==[${packaging_out}]==])\n")
install(CODE "${layout_settings}include(${ZANDOR_PACKAGING_DIR}/install_layout.cmake)" ALL_COMPONENTS)

# Destinations named by the install-time script's variables: escaped here, read at install.
set(commands_dir \${zandor_commands})
set(programs_dir \${zandor_programs})
set(data_dir \${zandor_data})
set(generated_dir ${packaging_out}/install/\${zandor_prefix_key})

foreach(program zandor zandorconfig)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${programs_dir} COMPONENT programs)
    install(PROGRAMS ${generated_dir}/${program} DESTINATION ${commands_dir} COMPONENT programs)
    install(FILES ${packaging_out}/${program}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
            COMPONENT programs)
    install(FILES ${generated_dir}/${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
            COMPONENT programs)
  endif()
endforeach()
if(TARGET zandor-message)
  install(TARGETS zandor-message RUNTIME DESTINATION ${programs_dir} COMPONENT programs)
endif()

if(TARGET zandor)
  install(DIRECTORY ${ZANDOR_RUN_DIR}/models ${ZANDOR_RUN_DIR}/textures
          DESTINATION ${data_dir} COMPONENT data)
  install(FILES ${packaging_out}/zandor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          COMPONENT programs)
endif()
if(DEFINED ZANDOR_ICON_DIR)
  install(DIRECTORY ${ZANDOR_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT programs)
endif()

# Each package's licence and changelog, where Debian looks for them.
foreach(component programs data)
  install(FILES ${ZANDOR_PACKAGING_DIR}/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/\${zandor_doc_${component}} COMPONENT ${component})
  install(FILES ${packaging_out}/changelog.Debian.gz RENAME \${zandor_changelog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/\${zandor_doc_${component}} COMPONENT ${component})
endforeach()
foreach(component_package programs:zandor data:zandor-data)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(CODE "
    if(zandor_layout STREQUAL debian)
      file(INSTALL ${ZANDOR_PACKAGING_DIR}/lintian-overrides.${package}
           DESTINATION \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/lintian/overrides
           RENAME ${package})
    endif()" COMPONENT ${component})
endforeach()

# The packages.
set(CPACK_PACKAGE_NAME zandor)
set(CPACK_PACKAGE_VENDOR "${ZANDOR_MAINTAINER}")
# There is no mail address for the project yet, and none is made up; the README's packaging
# section says so.
set(CPACK_PACKAGE_CONTACT "${ZANDOR_MAINTAINER} <>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL programs data)
set(CPACK_STRIP_FILES ON)
# Each generator installs in its distribution's layout.
set(CPACK_PROJECT_CONFIG_FILE ${packaging_out}/cpack_layout.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} [[
if(CPACK_GENERATOR STREQUAL "DEB")
  set(ENV{ZANDOR_INSTALL_LAYOUT} debian)
else()
  set(ENV{ZANDOR_INSTALL_LAYOUT} fhs)
endif()
]])

set(zandor_description [[
Tidra Zandor is a full-screen 3D bat-and-brick game: a wall of 90 floating
bricks, a ball and a bat on the water of a walled pool in a summer garden. The
farther rows take more hits and score more; a knocked-out brick dents the
water, sends ripples across the pool and sinks. Four follow cameras are a key
away.

Tidra Zandor Config picks the display adapter, the screen resolution and the
drawing options. The game needs OpenGL 3.3, which Mesa gives any machine.]])

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZANDOR_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME zandor)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "3D bat-and-brick game on a rippling pool of water\n${zandor_description}")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME zandor-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION "3D bat-and-brick game on a rippling pool of water - data\n${zandor_description}

This package holds the game's models and textures.")
# The programs need their own version of the data.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_PROGRAMS_DEPENDS data)
# Shared-library dependencies come from the built programs (dpkg-shlibdeps), which sees only
# what they link. OpenGL itself is opened at run time (SDL and libepoxy load libGL.so.1 for
# GLX), so libgl1 is named here; it brings a GLX vendor library, and Mesa's with it, which
# gives a machine without a GPU driver its OpenGL 3.3. On a native Wayland display SDL opens
# libEGL.so.1 instead, and the dialogs draw their text in DejaVu Sans when it is there (a
# built-in font otherwise).
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libgl1")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl1, fonts-dejavu-core")

# The RPM, as Fedora lays out a game; the same files in one package.
set(CPACK_RPM_COMPONENT_INSTALL OFF)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE ${ZANDOR_PACKAGE_RELEASE})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP Amusements/Games)
set(CPACK_RPM_PACKAGE_SUMMARY "3D bat-and-brick game on a rippling pool of water")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${zandor_description}")
# The programs open libGL.so.1 at run time (see above), so it is asked for by name.
set(CPACK_RPM_PACKAGE_REQUIRES "libGL.so.1()(64bit)")
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${ZANDOR_MAINTAINER}")
# Folders of the file system itself, which other packages own.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/libexec /usr/share/applications /usr/share/metainfo /usr/share/man /usr/share/man/man6
    /usr/share/icons /usr/share/icons/hicolor /usr/share/doc)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
       /usr/share/icons/hicolor/${size}x${size} /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
set(CPACK_RPM_CHANGELOG_FILE ${packaging_out}/changelog.rpm)
include(${ZANDOR_PACKAGING_DIR}/rpm_changelog.cmake)
zandor_rpm_changelog(${ZANDOR_PACKAGING_DIR}/changelog ${CPACK_RPM_CHANGELOG_FILE})
include(CPack)
