# Runs one example of a document (docs/CMakeLists.txt): PROGRAM, through
# EMULATOR (its words joined by |) when that is set, must exit 0 and, when
# EXPECTED names a file, print exactly what it holds.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM}
                INPUT_FILE /dev/null
                OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}:\n${out}${err}")
endif()
if(EXPECTED)
  file(READ ${EXPECTED} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "${PROGRAM} printed\n${out}\ninstead of\n${expected}")
  endif()
endif()
message(STATUS "${PROGRAM}: as the page says")
