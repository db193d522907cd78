# A lexer in place refuses a temporary string, at compile time, and takes
# whatever lives on: SOURCE (in_place_temporary.cpp) must compile with TEXT
# a string that lives on, a view or a literal, and must fail to with TEXT a
# temporary string, its error naming the deleted constructor, so that the
# failure is the one meant.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
foreach(text "kept" "view" "\"let x\"" "std::string(\"let x\")"
             "std::move(kept)")
  execute_process(
    COMMAND ${COMPILER} ${flags} -std=c++20 -fsyntax-only -I ${INCLUDE}
            "-DTEXT=${text}" ${SOURCE}
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(text MATCHES "^std::")
    if(NOT failed)
      message(FATAL_ERROR "a lexer in place of ${text} compiles")
    elseif(NOT err MATCHES "deleted")
      message(FATAL_ERROR "a lexer in place of ${text} fails, but not at "
                          "the deleted constructor:\n${err}")
    endif()
  elseif(failed)
    message(FATAL_ERROR "a lexer in place of ${text} does not compile:\n${err}")
  endif()
endforeach()
message(STATUS "a lexer in place takes a string that lives on, a view and "
               "a literal, and refuses a temporary string")
