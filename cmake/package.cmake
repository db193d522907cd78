# The Debian packages: `cpack -G DEB` in the build folder makes, from what
# `cmake --install` installs under /usr,
#   vor_<version>_<arch>.deb        the program (component `program`), and
#   libvor-dev_<version>_all.deb    the header-only lexer library for C++
#                                   programs (component `development`).
include(${PROJECT_SOURCE_DIR}/cmake/release.cmake)

set(CPACK_PACKAGE_NAME vor)
set(CPACK_PACKAGE_VERSION ${VOR_VERSION})
set(CPACK_PACKAGE_VENDOR "The vor authors")
set(CPACK_PACKAGE_CONTACT ${VOR_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL development)
if(VOR_BUILD_PROGRAM)
  list(PREPEND CPACK_COMPONENTS_ALL program)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The program's dependencies come from the libraries it links, as
# dpkg-shlibdeps finds them; the development package has none.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "")

# Debian shows an extended description as it stands, so its lines are
# broken here; the first line is the summary.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME vor)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "tokeniser for a small toy programming language
vor is an interactive command-line program that greets the user by
login name, prompts for lines of a small toy language on standard input
and prints the tokens of each line: identifiers, integers, operators,
delimiters and seven keywords, with ILLEGAL for any other byte. It reads
no files or settings of its own, takes no options, and ends when its
input does.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvor-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "lexer of the vor toy language, as a header-only C++20 library
The token model and the lexer of vor, for C++20 programs that read the
language, such as a parser: the headers <vor/token/token.hpp> and
<vor/lexer/lexer.hpp>, a CMake package (targets vor::token and
vor::lexer), a pkg-config module, vor, the library's guide and the
manual page, vor(1), whose token rules the library follows.")

# Two builds of one version give the same packages: the time stamps in
# them are the release's own, from the newest CHANGELOG.md entry, unless
# SOURCE_DATE_EPOCH says otherwise when cpack runs.
vor_newest_release(${PROJECT_SOURCE_DIR}/CHANGELOG.md release_version
                   VOR_RELEASE_EPOCH)
if(NOT release_version STREQUAL VOR_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest release is ${release_version}, "
                      "not this project's version, ${VOR_VERSION}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/package-time.cmake.in
               ${PROJECT_BINARY_DIR}/package-time.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package-time.cmake)

include(CPack)
