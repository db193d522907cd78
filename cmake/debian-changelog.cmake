# Turns CHANGELOG.md into the changelog a Debian package carries, one entry
# per released version:
#
#   vor (1.1.0) unstable; urgency=medium
#
#     Added:
#     * first item
#       continued
#
#    -- The vor authors <address>  Mon, 21 Dec 2026 16:05:00 +0000
#
# Run as: cmake -DINPUT=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=vor
#               -DMAINTAINER="Name <address>" -P debian-changelog.cmake

include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

file(STRINGS ${INPUT} lines)
set(out "")
set(trailer "")
set(in_entry FALSE)
foreach(line IN LISTS lines)
  vor_release_of("${line}" version epoch)
  if(version)
    vor_rfc2822(${epoch} date)
    string(APPEND out "${trailer}")
    string(APPEND out "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
    set(in_entry TRUE)
  elseif(NOT in_entry OR line MATCHES "^## ")
    # the title and the text before the first release, or an unreleased part
  elseif(line MATCHES "^\\[[^]]+\\]: ")
    # a release's link reference, at the foot: its commit
  elseif(line MATCHES "^### (.*)")
    string(APPEND out "  ${CMAKE_MATCH_1}:\n")
  elseif(line MATCHES "^- (.*)")
    string(APPEND out "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)")
    string(APPEND out "    ${CMAKE_MATCH_1}\n")
  elseif(line STREQUAL "")
    if(NOT out MATCHES "\n\n$")
      string(APPEND out "\n")
    endif()
  else()
    string(APPEND out "  ${line}\n")
  endif()
endforeach()
# One blank line before each entry's trailer, and one line end at the end.
string(REGEX REPLACE "\n+( -- )" "\n\n\\1" out "${out}${trailer}")
string(REGEX REPLACE "\n+$" "\n" out "${out}")
file(WRITE ${OUTPUT} "${out}")
