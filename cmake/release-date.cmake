# The date and time of a release, from the heading of its entry in
# CHANGELOG.md: "## [2.1.0] - 2026-12-21 16:05 UTC" (the time may be left
# out, for midnight; the brackets too, as in the oldest entries).

# Sets OUT_VERSION, OUT_EPOCH (seconds since 1970, UTC) and OUT_RFC2822
# (as in "Mon, 21 Dec 2026 16:05:00 +0000") from HEADING, or clears
# OUT_VERSION when HEADING is no release heading.
function(vor_release_of heading out_version out_epoch out_rfc2822)
  if(NOT heading MATCHES
     "^## \\[?([0-9][^] ]*)\\]? - ([0-9]+)-([0-9]+)-([0-9]+)( ([0-9]+):([0-9]+) UTC)?$")
    set(${out_version} "" PARENT_SCOPE)
    return()
  endif()
  set(version ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_2})
  math(EXPR month "${CMAKE_MATCH_3}")
  math(EXPR day "${CMAKE_MATCH_4}")
  set(hour 0)
  set(minute 0)
  if(CMAKE_MATCH_5)
    math(EXPR hour "${CMAKE_MATCH_6}")
    math(EXPR minute "${CMAKE_MATCH_7}")
  endif()
  # Days since 1970-01-01 of the civil date (Howard Hinnant's algorithm),
  # with years counted from March so that a leap day ends its year.
  set(y ${year})
  if(month LESS_EQUAL 2)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR year_of_era "${y} - ${era} * 400")
  math(EXPR shifted_month "(${month} + 9) % 12")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR epoch "${days} * 86400 + ${hour} * 3600 + ${minute} * 60")

  set(names_of_days Thu Fri Sat Sun Mon Tue Wed)  # 1970-01-01 was a Thursday
  set(names_of_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR weekday "${days} % 7")
  list(GET names_of_days ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  list(GET names_of_months ${month_index} month_name)
  string(LENGTH "${hour}" hour_digits)
  string(LENGTH "${minute}" minute_digits)
  if(hour_digits EQUAL 1)
    set(hour "0${hour}")
  endif()
  if(minute_digits EQUAL 1)
    set(minute "0${minute}")
  endif()
  set(${out_version} ${version} PARENT_SCOPE)
  set(${out_epoch} ${epoch} PARENT_SCOPE)
  set(${out_rfc2822}
      "${weekday_name}, ${day} ${month_name} ${year} ${hour}:${minute}:00 +0000"
      PARENT_SCOPE)
endfunction()

# Sets OUT_VERSION and OUT_EPOCH from the newest release in CHANGELOG.
function(vor_newest_release changelog out_version out_epoch)
  file(STRINGS ${changelog} headings REGEX "^## \\[?[0-9]")
  foreach(heading IN LISTS headings)
    vor_release_of("${heading}" version epoch rfc2822)
    if(version)
      set(${out_version} ${version} PARENT_SCOPE)
      set(${out_epoch} ${epoch} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${changelog} names no release")
endfunction()
