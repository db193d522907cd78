# What `cmake --install` puts under its prefix, in two components that
# become the two Debian packages: `program` (the vor program, its manual
# page, and its copyright and changelog) and `development` (the public
# headers, the CMake package, vor.pc and the library's documentation).
#
# The library is header-only, so the development files are the same on
# every architecture: the CMake package goes to share/cmake and vor.pc to
# share/pkgconfig, where CMake and pkg-config look on any system.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(vor_cmake_dir ${CMAKE_INSTALL_DATADIR}/cmake/vor)
set(vor_dev_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libvor-dev)

# An install checks first that every file it copies from the build folder
# is there, so that it installs all of them or nothing: after a build of
# the program alone (the README's run command) the compressed manual page
# and changelog are missing, and the install would stop half-way, after
# the headers, with no install_manifest.txt to undo it by.
set(vor_built_files ${PROJECT_BINARY_DIR}/changelog.gz)
if(VOR_BUILD_PROGRAM)
  list(APPEND vor_built_files $<TARGET_FILE:vor> ${PROJECT_BINARY_DIR}/vor.1.gz)
endif()
install(CODE "
  foreach(built IN ITEMS ${vor_built_files})
    if(NOT EXISTS \"\${built}\")
      message(FATAL_ERROR \"\${built} is not built, so nothing was \"
        \"installed: build everything first (cmake --build ${PROJECT_BINARY_DIR})\")
    endif()
  endforeach()
")

install(TARGETS vor_token vor_lexer EXPORT vorTargets
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/vor DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)

# find_package(vor 2 CONFIG REQUIRED [COMPONENTS token lexer]) gives
# vor::token and vor::lexer. Another major version is refused.
install(EXPORT vorTargets NAMESPACE vor:: DESTINATION ${vor_cmake_dir}
        COMPONENT development)
configure_package_config_file(cmake/vorConfig.cmake.in vorConfig.cmake
                              INSTALL_DESTINATION ${vor_cmake_dir})
write_basic_package_version_file(vorConfigVersion.cmake
                                 VERSION ${VOR_VERSION}
                                 COMPATIBILITY SameMajorVersion
                                 ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/vorConfig.cmake
              ${PROJECT_BINARY_DIR}/vorConfigVersion.cmake
        DESTINATION ${vor_cmake_dir} COMPONENT development)

# vor.pc names the prefix it is installed under, which is known only when
# installing (`cmake --install --prefix` may choose another), so it is
# written then.
install(CODE "
  set(VOR_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(VOR_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(VOR_PC_VERSION \"${VOR_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/vor.pc.in\"
                 \"${PROJECT_BINARY_DIR}/pkgconfig/vor.pc\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/pkgconfig/vor.pc\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/pkgconfig\")
" COMPONENT development)

install(FILES docs/library.md DESTINATION ${vor_dev_doc_dir}
        COMPONENT development)

# The manual page and the changelog are installed compressed at the highest
# level and without a time stamp, so that two builds of one version give
# the same bytes. The changelog is CHANGELOG.md in the form Debian's tools
# read; each package carries it with its copyright.
configure_file(vor.1.in vor.1 @ONLY)
add_custom_command(
  OUTPUT changelog
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=changelog -DPACKAGE=${PROJECT_NAME}
          "-DMAINTAINER=${VOR_MAINTAINER}"
          -P ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          ${PROJECT_SOURCE_DIR}/cmake/debian-changelog.cmake
          ${PROJECT_SOURCE_DIR}/cmake/release-date.cmake
  VERBATIM)
foreach(document vor.1 changelog)
  add_custom_command(
    OUTPUT ${document}.gz
    COMMAND gzip -9 -n -c ${document} > ${document}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/${document})
endforeach()
add_custom_target(documents ALL DEPENDS ${PROJECT_BINARY_DIR}/vor.1.gz
                                        ${PROJECT_BINARY_DIR}/changelog.gz)

install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${vor_dev_doc_dir} COMPONENT development)

if(VOR_BUILD_PROGRAM)
  install(TARGETS vor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/vor.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)
endif()
