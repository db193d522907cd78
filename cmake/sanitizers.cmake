# The sanitizer flags, defined once: AddressSanitizer,
# UndefinedBehaviorSanitizer, and the standard library's own index checks
# (an index past a string's end aborts even where it is still inside the
# string's storage, out of AddressSanitizer's sight). VOR_SANITIZE builds
# everything with them; the fuzz targets add them to what they build.
set(VOR_SANITIZE_FLAGS
    -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
set(VOR_SANITIZE_LINK_FLAGS -fsanitize=address,undefined)

option(VOR_SANITIZE "Build everything with the sanitizers" OFF)
if(VOR_SANITIZE)
  add_compile_options(${VOR_SANITIZE_FLAGS})
  add_link_options(${VOR_SANITIZE_LINK_FLAGS})
endif()
