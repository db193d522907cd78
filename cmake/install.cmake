# What `cmake --install` puts under its prefix, in two components that
# become the two Debian packages: `program` (the vor program, its manual
# page, and its copyright and changelog) and `development` (the public
# headers, the libraries, the CMake package and vor.pc).
#
# On a system with multiarch library folders (Debian and its kind), the
# libraries go to lib/<multiarch>, under any prefix, as Debian's own
# packages have them and as its linker, pkg-config and CMake all search.
if(PROJECT_IS_TOP_LEVEL AND CMAKE_LIBRARY_ARCHITECTURE
   AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}"
      CACHE PATH "Object code libraries")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(vor_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vor)
set(vor_dev_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libvor-dev)

# The public libraries and their headers. A shared library's run-time file
# belongs with the program, which loads it; the link-time name belongs
# with the headers.
install(TARGETS vor_token vor_lexer EXPORT vorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT program
          NAMELINK_COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES vor/token/token.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vor/token
        COMPONENT development)
install(FILES vor/lexer/lexer.hpp vor/lexer/lexer_inline.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vor/lexer
        COMPONENT development)

# find_package(vor 1.1 CONFIG REQUIRED) gives vor::token and vor::lexer.
install(EXPORT vorTargets NAMESPACE vor:: DESTINATION ${vor_cmake_dir}
        COMPONENT development)
configure_package_config_file(cmake/vorConfig.cmake.in vorConfig.cmake
                              INSTALL_DESTINATION ${vor_cmake_dir})
write_basic_package_version_file(vorConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vorConfig.cmake
              ${PROJECT_BINARY_DIR}/vorConfigVersion.cmake
        DESTINATION ${vor_cmake_dir} COMPONENT development)

# vor.pc names the prefix it is installed under, which is known only when
# installing (`cmake --install --prefix` may choose another), so it is
# written then.
install(CODE "
  set(VOR_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(VOR_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(VOR_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(VOR_PC_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/vor.pc.in\"
                 \"${PROJECT_BINARY_DIR}/pkgconfig/vor.pc\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/pkgconfig/vor.pc\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
" COMPONENT development)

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

if(TARGET vor)
  install(TARGETS vor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/vor.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)
  # A program linked to shared libraries finds them where they are
  # installed, wherever the prefix is.
  if(BUILD_SHARED_LIBS)
    file(RELATIVE_PATH libdir_from_bindir ${CMAKE_INSTALL_FULL_BINDIR}
         ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(vor PROPERTIES
                          INSTALL_RPATH "$ORIGIN/${libdir_from_bindir}")
  endif()
endif()
