#!/usr/bin/env bash
# Builds vor as a library user would get it and checks each way to use it:
#   - the installed headers, each compiled on its own;
#   - the example program (examples/count_tokens) built by this folder's
#     project against an install prefix with find_package, with pkg-config
#     (through CMake, and by the one-line compiler command of the README),
#     and with add_subdirectory of the source tree, each time in a project
#     with its own token/token.hpp and its own targets named token and lexer;
#   - that a parent project that adds vor as a subdirectory and enables
#     testing gets vor's libraries and nothing else;
#   - a shared build: SONAMEs with the major version, and an installed vor
#     that starts, even after its prefix has moved.
# Usage: tests/consumer/check.sh [WORK_DIR]
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
consumer=$source/tests/consumer
work=${1:-$(mktemp -d)}
mkdir -p "$work"
jobs=$(nproc)

step() { printf '\n-- %s\n' "$*"; }
fail() {
  echo "consumer check FAILED: $*" >&2
  exit 1
}

input=$'let x = 5;\nlet add = fn(a, b) { a + b };\n'
expected=$'( 1\n) 1\n+ 1\n, 1\n; 2\n= 2\nFUNCTION 1\nIDENT 6\nINT 1\nLET 2\n{ 1\n} 1'
# check_count_tokens PROGRAM HOW
check_count_tokens() {
  local got
  got=$(printf '%s' "$input" | "$1")
  [[ $got == "$expected" ]] || fail "$2: count_tokens printed:"$'\n'"$got"
  echo "$2: count_tokens counts the tokens"
}

# build_vor BUILD PREFIX [CMAKE_ARGS...]: the libraries and the program,
# installed under PREFIX.
build_vor() {
  local build=$1 prefix=$2
  shift 2
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DVOR_BUILD_TESTS=OFF -DVOR_BUILD_BENCHMARKS=OFF "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" --prefix "$prefix" >/dev/null
}

step "static libraries, installed"
prefix=$work/prefix
build_vor "$work/vor-build" "$prefix"
pc=$(cd "$prefix" && find . -path '*/pkgconfig/vor.pc' | sed 's|^\./||')
[[ -n $pc ]] || fail "no vor.pc under $prefix"
libdir=${pc%/pkgconfig/vor.pc}

step "each installed header compiles on its own, after a token/token.hpp of the user's"
while IFS= read -r header; do
  printf '#include <%s>\n' "$header" |
    c++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I "$consumer" \
      -I "$prefix/include" -x c++ - ||
    fail "$header does not compile on its own"
  echo "$header: compiles"
done < <(cd "$prefix/include" && find vor -name '*.hpp' | sort)

step "find_package"
cmake -S "$consumer" -B "$work/package" -DVOR_FROM=package \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/package" -j "$jobs" >/dev/null
check_count_tokens "$work/package/count_tokens" "find_package"

step "pkg-config"
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
[[ $(pkg-config --variable=prefix vor) == "$prefix" ]] ||
  fail "vor.pc names the prefix $(pkg-config --variable=prefix vor)"
[[ $(pkg-config --modversion vor) == 1.1.* ]] || fail "vor.pc's version"
cmake -S "$consumer" -B "$work/pkg-config" -DVOR_FROM=pkg-config >/dev/null
cmake --build "$work/pkg-config" -j "$jobs" >/dev/null
check_count_tokens "$work/pkg-config/count_tokens" "pkg-config, through CMake"
# shellcheck disable=SC2046  # the flags are words
c++ -std=c++20 -I "$consumer" "$source/examples/count_tokens/count_tokens.cpp" \
  $(pkg-config --cflags --libs vor) -o "$work/count_tokens"
check_count_tokens "$work/count_tokens" "pkg-config, by one compiler command"
unset PKG_CONFIG_PATH

step "add_subdirectory"
sub=$work/subdirectory
cmake -S "$consumer" -B "$sub" -DVOR_FROM=subdirectory \
  -DVOR_SOURCE_DIR="$source" >/dev/null
cmake --build "$sub" -j "$jobs" >/dev/null
check_count_tokens "$sub/count_tokens" "add_subdirectory"
tests=$(ctest --test-dir "$sub" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[[ $tests == own_tokens ]] || fail "the parent's tests are: $tests"
echo "add_subdirectory: the parent sees its own test alone"
built=$(find "$sub/vor" -type f -perm -u+x | sed "s|^$sub/vor/||" | sort)
[[ -z $built ]] || fail "vor built programs in the parent: $built"
archives=$(cd "$sub/vor" && find . -name '*.a' | sed 's|^\./||' | sort | tr '\n' ' ')
[[ $archives == "libvor_lexer.a libvor_token.a " ]] ||
  fail "vor built these libraries in the parent: $archives"
echo "add_subdirectory: vor builds libvor_lexer.a and libvor_token.a, nothing else"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$sub/CMakeCache.txt")
[[ -z $build_type ]] || fail "CMAKE_BUILD_TYPE was set to $build_type"
grep -q '^set(CPACK_PACKAGE_NAME "consumer")' "$sub/CPackConfig.cmake" ||
  fail "the parent's package is not named consumer"
cmake --install "$sub" --prefix "$work/parent-prefix" >/dev/null
installed=$(cd "$work/parent-prefix" && find . -type f | sort | tr '\n' ' ')
[[ $installed == "./bin/count_tokens ./bin/own_tokens " ]] ||
  fail "the parent's install installs: $installed"
echo "add_subdirectory: the build type, the package and the install are the parent's"

step "shared libraries"
shared=$work/shared-prefix
build_vor "$work/vor-shared" "$shared" -DBUILD_SHARED_LIBS=ON
for library in vor_token vor_lexer; do
  soname=$(readelf -d "$shared/$libdir/lib$library.so" |
    sed -n 's/.*(SONAME) *Library soname: \[\(.*\)\]/\1/p')
  [[ $soname == "lib$library.so.1" ]] || fail "lib$library.so's SONAME: $soname"
  echo "lib$library.so: SONAME $soname"
done
session=$(printf 'let x = 5;\n' | "$shared/bin/vor" | tail -c 22)
[[ $session == $'{Type:; Literal:;}\n=> ' ]] || fail "the installed vor wrote: $session"
mv "$shared" "$work/moved-prefix"
session=$(printf 'x\n' | "$work/moved-prefix/bin/vor" | tail -c 26)
[[ $session == $'{Type:IDENT Literal:x}\n=> ' ]] || fail "the moved vor wrote: $session"
echo "shared: the installed vor runs, also from a moved prefix"
cmake -S "$consumer" -B "$work/package-shared" -DVOR_FROM=package \
  -DCMAKE_PREFIX_PATH="$work/moved-prefix" >/dev/null
cmake --build "$work/package-shared" -j "$jobs" >/dev/null
check_count_tokens "$work/package-shared/count_tokens" "find_package, shared"

echo
echo "consumer check: all passed"
