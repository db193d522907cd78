# The Debian package: `cpack -G DEB` in the build folder makes
# vor_<version>_<arch>.deb from what `cmake --install` installs, under /usr.
set(CPACK_PACKAGE_NAME vor)
set(CPACK_PACKAGE_VENDOR "The vor authors")
set(CPACK_PACKAGE_CONTACT ${VOR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "tokeniser for a small toy programming language")
# Debian shows the extended description as it stands, so its lines are
# broken here.
set(CPACK_PACKAGE_DESCRIPTION
    "vor is an interactive command-line program that greets the user by
login name, prompts for lines of a small toy language on standard input
and prints the tokens of each line: identifiers, integers, operators,
delimiters and seven keywords, with ILLEGAL for any other byte. It reads
no files or settings, takes no options, and ends when its input does.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
