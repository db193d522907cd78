# A release's date and time, from the heading of its entry in CHANGELOG.md:
# "## [3.0.0] - 2026-12-21 18:30 UTC" (in the oldest entries without the
# brackets, or without the time, for midnight). The arithmetic is date(1)'s.

# Sets OUT_VERSION and OUT_EPOCH (seconds since 1970) from HEADING, or
# clears OUT_VERSION when HEADING is no release heading.
function(vor_release_of heading out_version out_epoch)
  set(${out_version} "" PARENT_SCOPE)
  if(NOT heading MATCHES
     "^## \\[?([0-9][^] ]*)\\]? - ([0-9]+-[0-9]+-[0-9]+)( ([0-9]+:[0-9]+) UTC)?$")
    return()
  endif()
  set(version ${CMAKE_MATCH_1})
  set(when "${CMAKE_MATCH_2} ${CMAKE_MATCH_4}")
  execute_process(COMMAND date -u -d "${when} UTC" +%s
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "date cannot read the time of ${heading}")
  endif()
  set(${out_version} ${version} PARENT_SCOPE)
  set(${out_epoch} ${epoch} PARENT_SCOPE)
endfunction()

# Sets OUT_VERSION and OUT_EPOCH from the newest release in CHANGELOG.
function(vor_newest_release changelog out_version out_epoch)
  file(STRINGS ${changelog} headings REGEX "^## \\[?[0-9]")
  foreach(heading IN LISTS headings)
    vor_release_of("${heading}" version epoch)
    if(version)
      set(${out_version} ${version} PARENT_SCOPE)
      set(${out_epoch} ${epoch} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${changelog} names no release")
endfunction()

# Sets OUT to EPOCH as RFC 2822 gives it, as in "Mon, 21 Dec 2026 18:30:00
# +0000", the form of a Debian changelog's trailer.
function(vor_rfc2822 epoch out)
  execute_process(COMMAND date -u -R -d @${epoch}
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${date}" PARENT_SCOPE)
endfunction()
