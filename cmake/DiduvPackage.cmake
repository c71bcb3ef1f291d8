# Installing DiduV and packaging it as a Debian package.
#
#   cmake --install build --prefix DIR   bin/diduv, the desktop entry, the icons in the desktop's
#                                        icon theme (hicolor) and the AppStream metainfo
#   cpack -G DEB (in build/)             diduv_<version>_<arch>.deb with the same files under /usr
#
# The program needs no file beside it: the seed files and the help file are compiled in. Its data
# lives in the user's data location (~/.local/share/DiduV/).
include(GNUInstallDirs)

set(diduv_app_id org.diduv.DiduV)
set(diduv_desktop_dir ${CMAKE_SOURCE_DIR}/resources/desktop)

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

# The install tree, checked by a test: installed into a fresh prefix, listed, the program run.
if(diduv_build_tests)
  add_test(NAME install_tree_test
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DPREFIX=${CMAKE_BINARY_DIR}/install-tree-test
                   -P ${CMAKE_SOURCE_DIR}/cmake/install_tree_test.cmake)
  set_tests_properties(install_tree_test PROPERTIES TIMEOUT 120)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME diduv)
set(CPACK_PACKAGE_VENDOR "DiduV")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brewer's database of beer recipes and brewing logs")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "DiduV keeps beer recipes and the log of every batch brewed from them, helps design recipes "
  "against the ranges of a beer style, works out hop bitterness, scores tastings and prints "
  "recipes, logs and bottle labels.")
set(CPACK_PACKAGE_CONTACT "DiduV developers <diduv@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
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
