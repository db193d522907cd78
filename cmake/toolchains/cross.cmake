# What every cross target shares: Debian's cross compiler for TRIPLE's
# machine, its runtime under /usr/TRIPLE, and qemu-user as the emulator
# that CMake starts each target program through (ctest, the test
# discovery, and the tests that start the vor program, which take it from
# CMAKE_CROSSCOMPILING_EMULATOR).
macro(vor_cross_target processor)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${processor})
  set(_vor_triple ${processor}-linux-gnu)
  set(CMAKE_C_COMPILER ${_vor_triple}-gcc)
  set(CMAKE_CXX_COMPILER ${_vor_triple}-g++)
  set(CMAKE_FIND_ROOT_PATH /usr/${_vor_triple})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  find_program(_vor_qemu qemu-${processor} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${_vor_qemu} -L /usr/${_vor_triple})
endmacro()
