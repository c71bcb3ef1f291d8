# The install tree: `cmake --install --strip` into a fresh prefix puts exactly the program
# (without its debugging information), its desktop entry, its icons, its AppStream metainfo, its
# recipe file types (with the prefix's MIME database brought up to date) and its manual page
# there, and the installed program answers --version without a display.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty dir to install into> -P install_tree_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --strip --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

# What update-mime-database and update-desktop-database write beside our files is theirs.
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(FILTER installed EXCLUDE REGEX "^share/mime/[^p]|^share/applications/mimeinfo.cache$")
list(SORT installed)
set(expected
    bin/diduv
    share/applications/org.diduv.DiduV.desktop)
foreach(size 128x128 16x16 24x24 256x256 32x32 48x48 64x64)
  list(APPEND expected share/icons/hicolor/${size}/apps/diduv.png)
endforeach()
list(APPEND expected share/man/man1/diduv.1.gz share/metainfo/org.diduv.DiduV.metainfo.xml
     share/mime/packages/org.diduv.DiduV.xml)
list(SORT expected)
string(REPLACE ";" "\n  " shown "${installed}")
message(STATUS "Installed into ${PREFIX}:\n  ${shown}")
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " wanted "${expected}")
  message(FATAL_ERROR "The install tree differs; expected:\n  ${wanted}")
endif()

# The prefix's MIME database knows the recipe file types, where update-mime-database is installed.
find_program(update_mime update-mime-database)
if(update_mime)
  file(READ ${PREFIX}/share/mime/types types)
  if(NOT types MATCHES "application/x-beerxml\n" OR NOT types MATCHES "application/x-zxf\n")
    message(FATAL_ERROR "the MIME database of ${PREFIX} lacks the recipe file types: ${types}")
  endif()
endif()

# The manual page as man reads it: gzip-compressed.
file(READ ${PREFIX}/share/man/man1/diduv.1.gz header LIMIT 2 HEX)
if(NOT header STREQUAL "1f8b")
  message(FATAL_ERROR "the manual page is not compressed with gzip")
endif()

# --strip: no debugging information in the installed program.
find_program(readelf readelf)
if(readelf)
  execute_process(COMMAND ${readelf} -S ${PREFIX}/bin/diduv OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_")
    message(FATAL_ERROR "the installed program keeps its debugging information")
  endif()
endif()

# Every icon is a PNG of the size its folder names.
foreach(size 16 24 32 48 64 128 256)
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/diduv.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width)
  math(EXPR width "0x${width}")
  if(NOT header MATCHES "^89504e47" OR NOT width EQUAL size)
    message(FATAL_ERROR "icon ${size}x${size} is not a ${size} pixel PNG")
  endif()
endforeach()

# The installed program, with no display at all.
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
                        ${PREFIX}/bin/diduv --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "3\\.1")
  message(FATAL_ERROR "installed diduv --version: status ${rc}, output '${out}', errors '${err}'")
endif()

# The desktop's own checkers, where they are installed.
find_program(desktop_file_validate desktop-file-validate)
if(desktop_file_validate)
  execute_process(COMMAND ${desktop_file_validate}
                          ${PREFIX}/share/applications/org.diduv.DiduV.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
find_program(appstreamcli appstreamcli)
if(appstreamcli)
  execute_process(COMMAND ${appstreamcli} validate --no-net
                          ${PREFIX}/share/metainfo/org.diduv.DiduV.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
