# The one reader of a page's examples, for the documents' tests
# (docs/CMakeLists.txt) and the consumer check (tests/consumer/check.sh).
#
# vor_extract_page_examples(PAGE PREFIX COUNT_VARIABLE): writes the Nth
# ```cpp block of PAGE to PREFIX_N.cpp and, when the next block after it is
# an ```output block, that block to PREFIX_N.out (removing a PREFIX_N.out
# that an earlier run left, when there is none). Sets COUNT_VARIABLE to the
# number of blocks. A block counts only at the start of a line; one
# anywhere else (in a list item, indented) would go unbuilt, so it is a
# fatal error.
#
# As a script: cmake -DPAGE=FILE -DPREFIX=PATH -P docs/page-examples.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.21)
endif()

function(vor_extract_page_examples page prefix count_variable)
  file(READ ${page} rest)
  string(REGEX MATCHALL "```cpp" all_blocks "${rest}")
  list(LENGTH all_blocks expected_count)
  set(count 0)
  while(TRUE)
    string(FIND "${rest}" "\n```cpp\n" at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR count "${count} + 1")
    math(EXPR at "${at} + 8")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(FIND "${rest}" "\n```" close)
    math(EXPR code_length "${close} + 1")
    string(SUBSTRING "${rest}" 0 ${code_length} code)
    math(EXPR close "${close} + 4")
    string(SUBSTRING "${rest}" ${close} -1 rest)
    file(WRITE ${prefix}_${count}.cpp "${code}")

    set(output_written FALSE)
    string(FIND "${rest}" "\n```" next)
    if(NOT next EQUAL -1)
      string(SUBSTRING "${rest}" ${next} 11 fence)
      if(fence STREQUAL "\n```output\n")
        math(EXPR next "${next} + 11")
        string(SUBSTRING "${rest}" ${next} -1 output)
        string(FIND "${output}" "\n```" output_end)
        math(EXPR output_end "${output_end} + 1")
        string(SUBSTRING "${output}" 0 ${output_end} output)
        file(WRITE ${prefix}_${count}.out "${output}")
        set(output_written TRUE)
      endif()
    endif()
    if(NOT output_written)
      file(REMOVE ${prefix}_${count}.out)
    endif()
  endwhile()
  if(NOT count EQUAL expected_count)
    message(FATAL_ERROR "${page} has a ```cpp block that does not start a "
                        "line, which would go untested")
  endif()
  set(${count_variable} ${count} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED PAGE OR NOT DEFINED PREFIX)
    message(FATAL_ERROR "usage: cmake -DPAGE=FILE -DPREFIX=PATH -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  vor_extract_page_examples(${PAGE} ${PREFIX} count)
endif()
