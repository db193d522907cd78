# The documents that the install and the packages take from the build
# folder: the manual page, made from vor.1.in, and the changelog, made from
# CHANGELOG.md in the form Debian's tools read. Both are compressed at the
# highest level and without a time stamp, so that two builds of one
# version give the same bytes. The target `documents` makes them, in every
# build that installs (it is part of ALL) and before the program (which
# depends on it), so that a build of the program alone can be installed.
if(NOT (VOR_INSTALL OR VOR_BUILD_PROGRAM OR VOR_BUILD_TESTS))
  return()
endif()

configure_file(vor.1.in vor.1 @ONLY)
add_custom_command(
  OUTPUT changelog
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=changelog -DPACKAGE=${PROJECT_NAME}
          "-DMAINTAINER=${VOR_MAINTAINER}"
          -P ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
          ${PROJECT_SOURCE_DIR}/cmake/release.cmake
  VERBATIM)
foreach(document vor.1 changelog)
  add_custom_command(
    OUTPUT ${document}.gz
    COMMAND gzip -9 -n -c ${document} > ${document}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/${document})
endforeach()
if(VOR_INSTALL)
  set(vor_documents_in_all ALL)
endif()
add_custom_target(documents ${vor_documents_in_all}
                  DEPENDS ${PROJECT_BINARY_DIR}/vor.1.gz
                          ${PROJECT_BINARY_DIR}/changelog.gz)
