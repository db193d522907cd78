# Cross-builds vor for aarch64 with Debian's cross compiler
# (g++-aarch64-linux-gnu), and runs what it builds, the tests included,
# under qemu-user (qemu-aarch64), which finds the target's C and C++
# runtime under /usr/aarch64-linux-gnu:
#
#   cmake -S . -B build-aarch64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
#   cmake --build build-aarch64 -j"$(nproc)" && ctest --test-dir build-aarch64
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
vor_cross_target(aarch64)
