# Turns CHANGELOG.md into the changelog a Debian package carries, one entry
# per released version:
#
#   vor (1.0.0) unstable; urgency=medium
#
#     Added:
#     * first item
#       continued
#
#    -- The vor authors <address>  Mon, 21 Dec 2026 00:00:00 +0000
#
# Run as: cmake -DINPUT=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=vor
#               -DMAINTAINER="Name <address>" -P debian-changelog.cmake

# The RFC 2822 form of midnight UTC on YEAR-MONTH-DAY.
function(rfc2822_date year month day result)
  set(names_of_days Sat Sun Mon Tue Wed Thu Fri)
  set(names_of_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  # Zeller's congruence, with January and February counted in the year
  # before as months 13 and 14.
  set(m ${month})
  set(y ${year})
  if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday
       "(${day} + (13 * (${m} + 1)) / 5 + ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400) % 7")
  list(GET names_of_days ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  list(GET names_of_months ${month_index} month_name)
  set(${result} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000"
      PARENT_SCOPE)
endfunction()

file(STRINGS ${INPUT} lines)
set(out "")
set(trailer "")
set(in_entry FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([0-9][^ ]*) - ([0-9]+)-([0-9]+)-([0-9]+)")
    string(APPEND out "${trailer}")
    set(version ${CMAKE_MATCH_1})
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    rfc2822_date(${CMAKE_MATCH_2} ${month} ${day} date)
    string(APPEND out "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
    set(in_entry TRUE)
  elseif(NOT in_entry OR line MATCHES "^## ")
    # the title and the text before the first release, or an unreleased part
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
