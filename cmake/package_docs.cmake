# Run by cpack once the files are staged and before the package is made (CPACK_PRE_BUILD_SCRIPTS):
# the Debian package's own documents, usr/share/doc/diduv/copyright and changelog.gz (which names
# the package's maintainer: CPACK_DEBIAN_PACKAGE_MAINTAINER, from DIDUV_MAINTAINER or cpack -D),
# and the program without the .comment and .note sections a Debian binary is stripped of.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(CPACK_DEBIAN_PACKAGE_MAINTAINER STREQUAL "")
  message(FATAL_ERROR
    "The package needs its maintainer: configure with -DDIDUV_MAINTAINER=\"Name <address>\", "
    "or set DEBFULLNAME and DEBEMAIL before configuring.")
endif()
# The staged tree of the package: <staging>/usr/...
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/diduv)
list(LENGTH programs found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "The staged program was not found in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
get_filename_component(bin ${programs} DIRECTORY)
get_filename_component(prefix ${bin} DIRECTORY)
set(doc ${prefix}/share/doc/diduv)
file(MAKE_DIRECTORY ${doc})
file(COPY ${CPACK_DIDUV_PACKAGING_DIR}/copyright DESTINATION ${doc}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(PROJECT_VERSION ${CPACK_PACKAGE_VERSION})
set(DIDUV_MAINTAINER ${CPACK_DEBIAN_PACKAGE_MAINTAINER})
configure_file(${CPACK_DIDUV_PACKAGING_DIR}/changelog.in ${doc}/changelog @ONLY)
file(CHMOD ${doc}/changelog PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND gzip -9nf ${doc}/changelog RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip of the changelog failed: ${rc}")
endif()
find_program(objcopy NAMES objcopy)
if(objcopy)
  execute_process(COMMAND ${objcopy} --remove-section=.comment --remove-section=.note
                          ${programs} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objcopy of ${programs} failed: ${rc}")
  endif()
endif()
