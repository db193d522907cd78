# A lexer, a range and a reset in place each refuse a temporary string, at
# compile time, and take whatever lives on: SOURCE (in_place_temporary.cpp)
# is compiled for each of the three ways apart, and must compile with TEXT
# a string that lives on, a view or a literal, and must fail to with TEXT a
# temporary string, its error naming the deleted overload, so that the
# failure is the one meant.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
foreach(way LEXER LEXEMES RESET)
  foreach(text "kept" "view" "\"let x\"" "std::string(\"let x\")"
               "std::move(kept)")
    execute_process(
      COMMAND ${COMPILER} ${flags} -std=c++20 -fsyntax-only -I ${INCLUDE}
              "-D${way}" "-DTEXT=${text}" ${SOURCE}
      RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(text MATCHES "^std::")
      if(NOT failed)
        message(FATAL_ERROR "${way} in place of ${text} compiles")
      elseif(NOT err MATCHES "deleted")
        message(FATAL_ERROR "${way} in place of ${text} fails, but not at "
                            "the deleted overload:\n${err}")
      endif()
    elseif(failed)
      message(FATAL_ERROR "${way} in place of ${text} does not compile:\n${err}")
    endif()
  endforeach()
endforeach()
message(STATUS "a lexer, a range and a reset in place each take a string "
               "that lives on, a view and a literal, and refuse a temporary "
               "string")
