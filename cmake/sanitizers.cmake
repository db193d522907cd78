# The sanitizer flags, defined once: AddressSanitizer,
# UndefinedBehaviorSanitizer, and the standard library's own index checks
# (an index past a string's end aborts even where it is still inside the
# string's storage, out of AddressSanitizer's sight). VOR_SANITIZE puts
# them on every target of vor's (vor_flags); the fuzz targets and the
# documents' examples add them to what they build.
set(VOR_SANITIZE_FLAGS
    -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
set(VOR_SANITIZE_LINK_FLAGS -fsanitize=address,undefined)

option(VOR_SANITIZE "Build vor's targets with the sanitizers" OFF)
if(VOR_SANITIZE)
  target_compile_options(vor_flags INTERFACE ${VOR_SANITIZE_FLAGS})
  target_link_options(vor_flags INTERFACE ${VOR_SANITIZE_LINK_FLAGS})
endif()
