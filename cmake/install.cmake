# Install and Debian package: `cmake --install build --prefix P` lays out
#   P/bin/zandor, P/bin/zandorconfig        launchers that run the programs in the user's
#                                           $XDG_DATA_HOME/zandor
#   P/share/zandor/                         the programs, models/ and textures/
#   P/share/applications/*.desktop, P/share/icons/hicolor/<n>x<n>/apps/zandor.png,
#   P/share/metainfo/zandor.metainfo.xml, P/share/man/man6/*.6.gz
# and `cpack -G DEB` (in the build directory) packs the same tree for /usr.
if(WIN32)
  return()  # the Windows build packs its own way
endif()
include(GNUInstallDirs)

set(ZANDOR_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ZANDOR_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/zandor)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

# The launchers find the programs relative to themselves, so the installed tree can move.
file(RELATIVE_PATH LAUNCHER_BIN_TO_DATA /${CMAKE_INSTALL_BINDIR} /${ZANDOR_DATA_DESTINATION})
set(LAUNCHER_TITLE "Tidra Zandor")
set(LAUNCHER_PROGRAM zandor)
set(LAUNCHER_BEFORE [=[if [ ! -f d3d.ini ]; then
    # A new player picks a mode first; Cancel saves nothing, and then there is nothing to play.
    # A tool that fails (no display, say) ends the start with its own exit code.
    status=0
    "$share/zandorconfig" || status=$?
    [ "$status" -eq 0 ] || exit "$status"
    [ -f d3d.ini ] || exit 0
fi]=])
configure_file(${ZANDOR_PACKAGING_DIR}/launcher.sh.in ${packaging_out}/zandor @ONLY)
set(LAUNCHER_TITLE "Tidra Zandor Config")
set(LAUNCHER_PROGRAM zandorconfig)
set(LAUNCHER_BEFORE "")
configure_file(${ZANDOR_PACKAGING_DIR}/launcher.sh.in ${packaging_out}/zandorconfig @ONLY)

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

# Man pages, compressed as Debian wants them; -n keeps the bytes free of a time stamp.
find_program(GZIP gzip REQUIRED)
set(man_pages "")
foreach(program zandor zandorconfig)
  configure_file(${ZANDOR_PACKAGING_DIR}/${program}.6 ${packaging_out}/${program}.6 @ONLY)
  add_custom_command(OUTPUT ${packaging_out}/${program}.6.gz
    COMMAND ${GZIP} -9nkf ${packaging_out}/${program}.6
    DEPENDS ${packaging_out}/${program}.6
    VERBATIM)
  list(APPEND man_pages ${packaging_out}/${program}.6.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})

foreach(program zandor zandorconfig)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${ZANDOR_DATA_DESTINATION})
    install(PROGRAMS ${packaging_out}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${packaging_out}/${program}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    # The desktop entry names the launcher by its full path, which is known only at install
    # time (--prefix, DESTDIR); TryExec keeps a broken entry out of the menus.
    install(CODE "
      set(launcher \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
      file(READ \"${ZANDOR_PACKAGING_DIR}/${program}.desktop.in\" entry)
      string(REPLACE \"@ZANDOR_LAUNCHER@\" \"\${launcher}\" entry \"\${entry}\")
      file(WRITE \"${packaging_out}/install/${program}.desktop\" \"\${entry}\")
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
           TYPE FILE FILES \"${packaging_out}/install/${program}.desktop\")")
  endif()
endforeach()

if(TARGET zandor)
  install(DIRECTORY ${ZANDOR_RUN_DIR}/models ${ZANDOR_RUN_DIR}/textures
          DESTINATION ${ZANDOR_DATA_DESTINATION})
  install(FILES ${packaging_out}/zandor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
if(DEFINED ZANDOR_ICON_DIR)
  install(DIRECTORY ${ZANDOR_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The Debian package.
set(CPACK_PACKAGE_NAME zandor)
set(CPACK_PACKAGE_VENDOR "The Tidra Zandor developers")
set(CPACK_PACKAGE_CONTACT "The Tidra Zandor developers <zandor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D bat-and-brick game on a rippling pool of water")
set(CPACK_PACKAGE_DESCRIPTION
  "Tidra Zandor is a full-screen 3D bat-and-brick game: a wall of floating bricks, a ball and a\
 bat on the water of a walled pool, with four follow cameras. Tidra Zandor Config picks the\
 display mode and the drawing options. Needs OpenGL 3.3.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared-library dependencies come from the built programs (dpkg-shlibdeps), which sees only
# what they link. OpenGL itself is opened at run time (SDL and libepoxy load libGL.so.1 for
# GLX), so libgl1 is named here; it brings a GLX vendor library, and Mesa's with it, which
# gives a machine without a GPU driver its OpenGL 3.3. On a native Wayland display SDL opens
# libEGL.so.1 instead, and the dialogs draw their text in DejaVu Sans when it is there (a
# built-in font otherwise).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
