# Installing DiduV and packaging it as a Debian package.
#
#   cmake --install build [--strip] --prefix DIR
#       bin/diduv, the desktop entry, the icons in the desktop's icon theme (hicolor), the AppStream
#       metainfo, the recipe file types (share/mime/packages, the desktop's MIME database updated
#       when the prefix is installed into directly) and the manual page diduv(1)
#   cmake --build build --target package     (or cpack -G DEB in build/)
#       diduv_<version>_<arch>.deb: the same files under /usr, stripped, with the copyright file
#       and the changelog in /usr/share/doc/diduv/. The maintainer is DIDUV_MAINTAINER.
#
# The program needs no file beside it: the seed files and the help file are compiled in. Its data
# lives in the user's data location (~/.local/share/DiduV/), which no uninstall touches.
include(GNUInstallDirs)

set(diduv_app_id org.diduv.DiduV)
set(diduv_desktop_dir ${CMAKE_SOURCE_DIR}/resources/desktop)
set(diduv_packaging_dir ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS diduv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${diduv_desktop_dir}/${diduv_app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${diduv_desktop_dir}/${diduv_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The program's icon drawn in every size of the theme (resources/make_shell_images.py).
file(GLOB diduv_icon_sizes RELATIVE ${diduv_desktop_dir}/icons CONFIGURE_DEPENDS
     ${diduv_desktop_dir}/icons/*)
foreach(size ${diduv_icon_sizes})
  install(FILES ${diduv_desktop_dir}/icons/${size}/diduv.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# ZXF and BeerXML as file types of the desktop, so that a double-click opens DiduV. A Debian
# package's files reach the MIME database and the desktop's list of handlers through the triggers
# of shared-mime-info and desktop-file-utils; an install into a prefix (not staged with DESTDIR,
# as CPack and packagers stage it) brings the prefix's own up to date.
install(FILES ${diduv_desktop_dir}/${diduv_app_id}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${diduv_app_id}.xml)
install(CODE [[
  find_program(diduv_update_mime update-mime-database)
  find_program(diduv_update_desktop update-desktop-database)
  if("$ENV{DESTDIR}" STREQUAL "" AND diduv_update_mime)
    message(STATUS "Updating the MIME database: ${CMAKE_INSTALL_PREFIX}/share/mime")
    execute_process(COMMAND ${diduv_update_mime} "${CMAKE_INSTALL_PREFIX}/share/mime")
  endif()
  if("$ENV{DESTDIR}" STREQUAL "" AND diduv_update_desktop)
    execute_process(COMMAND ${diduv_update_desktop} "${CMAKE_INSTALL_PREFIX}/share/applications")
  endif()
]])

# The manual page, compressed as man and Debian keep it (gzip -9n: the same bytes every build).
find_program(DIDUV_GZIP gzip REQUIRED)
set(diduv_man_page ${CMAKE_BINARY_DIR}/man/diduv.1.gz)
add_custom_command(
  OUTPUT ${diduv_man_page}
  COMMAND ${CMAKE_COMMAND} -E copy ${diduv_packaging_dir}/diduv.1 ${CMAKE_BINARY_DIR}/man/diduv.1
  COMMAND ${DIDUV_GZIP} -9nf ${CMAKE_BINARY_DIR}/man/diduv.1
  DEPENDS ${diduv_packaging_dir}/diduv.1
  COMMENT "Compressing the manual page diduv(1)"
  VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${diduv_man_page})
install(FILES ${diduv_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package's maintainer, "Name <address>", set by whoever builds the package. By
# default it is taken from DEBFULLNAME and DEBEMAIL, which Debian's packaging tools read too;
# without either the package is not made (a package must name a real person or team to reach).
set(diduv_maintainer_default "")
if(NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if("$ENV{DEBEMAIL}" MATCHES "<")
    set(diduv_maintainer_default "$ENV{DEBEMAIL}")
  elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(diduv_maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  endif()
endif()
set(DIDUV_MAINTAINER "${diduv_maintainer_default}" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\" (default: DEBFULLNAME <DEBEMAIL>)")

# The install tree, checked by a test: installed into a fresh prefix, listed, the program run.
# The package, checked by another: made from this build and passed through lintian (a build
# without the hardening flags, such as the sanitizers' build, makes no package to ship).
if(diduv_build_tests)
  add_test(NAME install_tree_test
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DPREFIX=${CMAKE_BINARY_DIR}/install-tree-test
                   -P ${CMAKE_SOURCE_DIR}/cmake/install_tree_test.cmake)
  set_tests_properties(install_tree_test PROPERTIES TIMEOUT 120)
endif()
if(diduv_build_tests AND diduv_hardened)
  add_test(NAME package_test
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DOUT=${CMAKE_BINARY_DIR}/package-test
                   -P ${CMAKE_SOURCE_DIR}/cmake/package_test.cmake)
  set_tests_properties(package_test PROPERTIES TIMEOUT 120)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME diduv)
set(CPACK_PACKAGE_VENDOR "The DiduV developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brewer's database of beer recipes and brewing logs")
# Lines of at most 79 characters, as Debian's descriptions want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "DiduV keeps beer recipes and the log of every batch brewed from them. It\n"
  "helps to design a recipe against the ranges of a beer style (gravity,\n"
  "alcohol, bitterness and colour), works out the bitterness of hop additions,\n"
  "scores tastings, and prints recipes, logs and bottle labels.\n"
  "\n"
  "Recipes travel to and from other brewers as ZXF exchange files and as\n"
  "BeerXML. The data stays in plain dBase III tables in the user's own data\n"
  "directory. A command line lists, prints, imports and exports without a\n"
  "window, for scripts and backups.")
set(CPACK_PACKAGE_CONTACT "${DIDUV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DIDUV_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The copyright file and the changelog (which names the maintainer) join the staged files, and
# the program loses the sections a stripped Debian binary has not (package_docs.cmake).
set(CPACK_DIDUV_PACKAGING_DIR ${diduv_packaging_dir})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_docs.cmake)
# The libraries the program links come from dpkg-shlibdeps (dpkg-dev) when it is installed, else
# from this list. Qt's platform plugins are loaded at run time, which dpkg-shlibdeps cannot see.
find_program(DIDUV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DIDUV_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libstdc++6, libgcc-s1, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libpugixml1v5, libarchive13, qt6-qpa-plugins")
endif()
include(CPack)
