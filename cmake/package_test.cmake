# The Debian package: made from the build tree (cpack, as a packager makes it) into a fresh
# directory and passed through lintian, which must report no error, no warning and no hardening
# tag; it holds the manual page, the copyright file, the changelog and the recipe file types.
#   cmake -DBUILD_DIR=<build> -DOUT=<empty dir> -P package_test.cmake
# A build that names no maintainer (DIDUV_MAINTAINER) gets the test's own for this package.
file(REMOVE_RECURSE ${OUT})
find_program(lintian lintian)
if(NOT lintian)
  message(FATAL_ERROR "lintian is not installed (scripts/deps.sh test installs it)")
endif()
file(STRINGS ${BUILD_DIR}/CMakeCache.txt maintainer REGEX "^DIDUV_MAINTAINER:")
set(cpack_args -G DEB -B ${OUT})
if(maintainer MATCHES "^DIDUV_MAINTAINER:[A-Z]*=$")
  list(APPEND cpack_args -D "CPACK_DEBIAN_PACKAGE_MAINTAINER=DiduV package test <package-test@example.org>")
endif()
execute_process(COMMAND cpack ${cpack_args} WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb ${OUT}/*.deb)
if(NOT rc EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack failed: ${rc}\n${out}")
endif()

execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
foreach(file ./usr/bin/diduv ./usr/share/man/man1/diduv.1.gz ./usr/share/doc/diduv/copyright
             ./usr/share/doc/diduv/changelog.gz ./usr/share/mime/packages/org.diduv.DiduV.xml
             ./usr/share/applications/org.diduv.DiduV.desktop)
  string(FIND "${contents}" " ${file}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${file}:\n${contents}")
  endif()
endforeach()

# lintian keeps its scratch files in the temporary directory: the test's own.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${OUT}
                        ${lintian} --fail-on error,warning --display-info --tag-display-limit 0
                        ${deb}
                RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE errors)
message(STATUS "lintian ${deb}: status ${rc}\n${report}${errors}")
if(NOT rc EQUAL 0 OR report MATCHES "(^|\n)[EW]: " OR report MATCHES "hardening-")
  message(FATAL_ERROR "lintian finds fault with the package")
endif()
file(REMOVE_RECURSE ${OUT})
