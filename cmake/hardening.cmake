# The hardening of Debian's own packages, as this Debian's dpkg-buildflags
# gives it with hardening=+all: a stack protector (-fstack-protector-strong),
# fortified library calls (_FORTIFY_SOURCE=2), format checks (-Wformat
# -Werror=format-security), a position-independent executable, read-only
# relocations and immediate binding (-z relro, -z now). Each flag is set
# only where the compiler or linker takes it, on vor's own targets
# (vor_flags). VOR_HARDENING=OFF builds without any of it, as the sanitizer
# and fuzz builds do: fortified calls would step around the sanitizers' own
# checks. As a part of a larger project, vor leaves such choices to it.
option(VOR_HARDENING "Harden vor's targets as Debian's packages are"
       ${PROJECT_IS_TOP_LEVEL})
if(NOT VOR_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

# g++ ignores -Werror=format-security, with a warning, where -Wformat is
# not given too, so the two are tried together.
foreach(flags "-fstack-protector-strong" "-Wformat -Werror=format-security")
  string(MAKE_C_IDENTIFIER "VOR_HAS ${flags}" known)
  check_cxx_compiler_flag("${flags}" ${known})
  if(${known})
    separate_arguments(flags UNIX_COMMAND "${flags}")
    target_compile_options(vor_flags INTERFACE ${flags})
  endif()
endforeach()

# Fortified calls need the optimiser's view of buffer sizes, so not in a
# Debug build, where the headers would warn. Any level a compiler sets by
# itself gives way to this one.
target_compile_options(vor_flags INTERFACE
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

check_pie_supported(LANGUAGES CXX)
set_property(TARGET vor_flags PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)

foreach(flag -Wl,-z,relro -Wl,-z,now)
  string(MAKE_C_IDENTIFIER "VOR_HAS${flag}" known)
  check_linker_flag(CXX ${flag} ${known})
  if(${known})
    target_link_options(vor_flags INTERFACE ${flag})
  endif()
endforeach()
