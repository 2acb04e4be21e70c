# Run by `cmake --install` (and by cpack) before anything is copied: chooses where the
# commands, the programs and the data go for the prefix installed into, and writes the
# launchers and the desktop entries, which name those places.
#
#   layout   commands           programs            data                 chosen for
#   debian   PREFIX/games       PREFIX/lib/games/   PREFIX/share/games/  the prefix /usr, and
#                                 zandor              zandor             the Debian packages
#   fhs      PREFIX/bin         PREFIX/libexec/     PREFIX/share/zandor  any other prefix
#                                 zandor                                 (~/.local, /usr/local)
#                                                                        and the RPM
#
# ZANDOR_INSTALL_LAYOUT in the environment picks one (cpack sets it for each generator).
set(zandor_layout "$ENV{ZANDOR_INSTALL_LAYOUT}")
if(zandor_layout STREQUAL "")
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr/*$")
    set(zandor_layout debian)
  else()
    set(zandor_layout fhs)
  endif()
endif()
if(zandor_layout STREQUAL debian)
  set(zandor_commands games)
  set(zandor_programs lib/games/zandor)
  set(zandor_data share/games/zandor)
elseif(zandor_layout STREQUAL fhs)
  set(zandor_commands bin)
  set(zandor_programs libexec/zandor)
  set(zandor_data share/zandor)
else()
  message(FATAL_ERROR "ZANDOR_INSTALL_LAYOUT is \"${zandor_layout}\": expected debian or fhs")
endif()
# Each Debian package has its own documents, and the changelog of a package with a revision
# of its own is changelog.Debian; elsewhere the one program has one folder and a changelog.
set(zandor_doc_programs zandor)
if(zandor_layout STREQUAL debian)
  set(zandor_doc_data zandor-data)
  set(zandor_changelog changelog.Debian.gz)
else()
  set(zandor_doc_data zandor)
  set(zandor_changelog changelog.gz)
endif()

# The launchers find the programs and the data relative to themselves, so the tree can move.
file(RELATIVE_PATH launcher_to_programs /${zandor_commands} /${zandor_programs})
file(RELATIVE_PATH launcher_to_data /${zandor_commands} /${zandor_data})
# Written per prefix, since two installs of one build tree may run at once.
string(MD5 zandor_prefix_key "${zandor_layout} ${CMAKE_INSTALL_PREFIX}")
set(zandor_generated ${ZANDOR_PACKAGING_OUT}/install/${zandor_prefix_key})

# A desktop entry's Exec argument: quoted when it holds a character the desktop-entry rules
# reserve, with ", `, $ and \ escaped inside the quotes; then every \ doubled once more, as a
# string value of the file wants it, and % written %% (a field code otherwise).
function(zandor_exec_argument path out)
  set(argument "${path}")
  if(argument MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "%" "%%" argument "${argument}")
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()

# A string value of a desktop entry (TryExec): only \ is escaped.
function(zandor_entry_string path out)
  string(REPLACE "\\" "\\\\" value "${path}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(program zandor zandorconfig)
  set(ZANDOR_LAUNCHER_TO_PROGRAMS ${launcher_to_programs})
  set(ZANDOR_LAUNCHER_TO_DATA ${launcher_to_data})
  set(LAUNCHER_TITLE "${ZANDOR_TITLE_${program}}")
  set(LAUNCHER_PROGRAM ${program})
  set(LAUNCHER_BEFORE "${ZANDOR_LAUNCHER_BEFORE_${program}}")
  configure_file(${ZANDOR_PACKAGING_DIR}/launcher.sh.in ${zandor_generated}/${program} @ONLY)

  set(launcher "${CMAKE_INSTALL_PREFIX}/${zandor_commands}/${program}")
  zandor_exec_argument("${launcher}" ZANDOR_EXEC_${program})
  zandor_entry_string("${launcher}" ZANDOR_TRY_EXEC_${program})
endforeach()
foreach(program zandor zandorconfig)
  configure_file(${ZANDOR_PACKAGING_DIR}/${program}.desktop.in ${zandor_generated}/${program}.desktop @ONLY)
endforeach()
