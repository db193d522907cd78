# The hardening that Debian's own packages get (dpkg-buildflags with
# hardening=+all), each flag only where the compiler or linker takes it, so
# that g++ and clang both build without a warning. VOR_HARDENING=OFF builds
# without any of it, as the sanitizer and fuzz builds do: fortified library
# calls would step around the sanitizers' own checks. As a part of a larger
# project, vor leaves such choices to it.
option(VOR_HARDENING "Harden the build as distributions do"
       ${PROJECT_IS_TOP_LEVEL})
if(NOT VOR_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

foreach(flag -fstack-protector-strong -fstack-clash-protection)
  string(MAKE_C_IDENTIFIER "VOR_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  check_cxx_compiler_flag(-fcf-protection VOR_HAS_CF_PROTECTION)
  if(VOR_HAS_CF_PROTECTION)
    add_compile_options(-fcf-protection)
  endif()
endif()

# Fortified calls need the optimiser's view of buffer sizes, so not in a
# Debug build, where the headers would warn. Any level a compiler sets by
# itself gives way to this one.
add_compile_options(
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

foreach(flag -Wl,-z,relro -Wl,-z,now)
  string(MAKE_C_IDENTIFIER "VOR_HAS${flag}" known)
  check_linker_flag(CXX ${flag} ${known})
  if(${known})
    add_link_options(${flag})
  endif()
endforeach()
