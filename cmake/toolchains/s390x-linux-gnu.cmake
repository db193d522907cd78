# Cross-builds vor for s390x with Debian's cross compiler
# (g++-s390x-linux-gnu), and runs what it builds, the tests included,
# under qemu-user (qemu-s390x), which finds the target's C and C++
# runtime under /usr/s390x-linux-gnu:
#
#   cmake -S . -B build-s390x --toolchain cmake/toolchains/s390x-linux-gnu.cmake
#   cmake --build build-s390x -j"$(nproc)" && ctest --test-dir build-s390x
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
vor_cross_target(s390x)
