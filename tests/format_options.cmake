# The formatter of a Token takes a bare {} and refuses any option: SOURCE
# must compile with FORMAT "{}" and must fail to with FORMAT "{:>30}", its
# error naming the format string, so that the failure is the one meant.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
foreach(format "{}" "{:>30}")
  execute_process(
    COMMAND ${COMPILER} ${flags} -std=c++20 -fsyntax-only -I ${INCLUDE}
            "-DFORMAT=\"${format}\"" ${SOURCE}
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(format STREQUAL "{}" AND failed)
    message(FATAL_ERROR "std::format(\"{}\", token) does not compile:\n${err}")
  elseif(format STREQUAL "{:>30}" AND NOT failed)
    message(FATAL_ERROR "std::format(\"{:>30}\", token) compiles")
  elseif(format STREQUAL "{:>30}" AND NOT err MATCHES "format")
    message(FATAL_ERROR "std::format(\"{:>30}\", token) fails, but not for "
                        "its format string:\n${err}")
  endif()
endforeach()
message(STATUS "std::format takes {} and refuses {:>30} for a Token")
