# What `cmake --install` puts under its prefix, in two components that
# become the two Debian packages: `program` (the vor program, its manual
# page, and its copyright and changelog) and `development` (the public
# headers, the CMake package, vor.pc, the library's guide and the manual
# page, whose token rules the library follows).
#
# The library is header-only, so the development files are the same on
# every architecture: the CMake package goes to share/cmake and vor.pc to
# share/pkgconfig, where CMake and pkg-config look on any system. The files
# built first are installed first, so an install from a build folder that
# lacks one stops before it has installed anything.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(vor_cmake_dir ${CMAKE_INSTALL_DATADIR}/cmake/vor)
set(vor_pkgconfig_dir ${CMAKE_INSTALL_DATADIR}/pkgconfig)
set(vor_dev_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libvor-dev)

if(VOR_BUILD_PROGRAM)
  install(TARGETS vor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/vor.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)
endif()

install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/vor.1.gz
              packaging/copyright docs/library.md
        DESTINATION ${vor_dev_doc_dir} COMPONENT development)

install(TARGETS vor_token vor_lexer EXPORT vorTargets
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/vor DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)

# find_package(vor 3 CONFIG REQUIRED [COMPONENTS token lexer]) gives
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

# vor.pc finds the prefix from its own place, as the exported targets do,
# so it is made once, here, for any prefix the install is given.
file(RELATIVE_PATH vor_pc_to_prefix
     /prefix/${vor_pkgconfig_dir} /prefix)
set(VOR_PC_PREFIX "\${pcfiledir}/${vor_pc_to_prefix}")
set(VOR_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
configure_file(cmake/vor.pc.in pkgconfig/vor.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/vor.pc
        DESTINATION ${vor_pkgconfig_dir} COMPONENT development)
