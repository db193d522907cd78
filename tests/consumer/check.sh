#!/usr/bin/env bash
# Builds vor as a library user would get it and checks each way to use it:
#   - the headers, installed and in the source tree, each compiled on its
#     own through a plain -I path under strict warnings (the list below),
#     with g++ and clang, as C++20 and C++2b, and a C++17 compile of each
#     stopped at once by a single message that names C++20;
#   - that VOR_ASSERTIONS follows NDEBUG and libstdc++'s and libc++'s checked
#     modes unless it is set;
#   - the parser of docs/library.md, taken from the page as it stands,
#     which keeps the current and the next lexeme and reports errors at
#     line:column, built with the strict warnings, with -fno-exceptions
#     -fno-rtti, and with libc++, each build printing what the page says;
#   - a parser author's translation unit (parser_unit.cpp), with its own
#     namespaces token and lexer, a static initialiser that reads the
#     keyword table, a moved-from lexer and token offsets, under the same
#     warnings and with the standard library's debug mode;
#   - that the lexer's state cannot be written from outside;
#   - the example program (examples/count_tokens) and the parser unit built
#     by this folder's project against an install prefix with find_package
#     (components, and the refusal of another major version or an unknown
#     component), with pkg-config (through CMake, and by the one-line
#     compiler command of docs/library.md), with add_subdirectory of the source
#     tree, and against the files of the libvor-dev package, each time in a
#     project with its own token/token.hpp and its own targets named token
#     and lexer;
#   - that a parent project that adds vor as a subdirectory and enables
#     testing gets vor's targets and nothing else, builds nothing of vor's,
#     cannot include vor's private headers, and keeps its own version;
#   - that -DVOR_BUILD_PROGRAM=OFF installs and packages no program;
#   - that a build of the program alone installs every file that a whole
#     build does, that a library-only build (program and tests off)
#     installs the whole build's development files, and that a build folder
#     where nothing is built installs nothing, in either configuration.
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

# The version the headers say they are, as the build takes it.
version_part() { sed -n "s/^#define VOR_VERSION_$1 \([0-9]*\)$/\1/p" "$source/include/vor/version.hpp"; }
version=$(version_part MAJOR).$(version_part MINOR).$(version_part PATCH)
major=$(version_part MAJOR)

strict=(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wold-style-cast -Wcast-qual -Wnon-virtual-dtor -Werror)
compilers=(g++ clang++)
standards=(c++20 c++2b)

# build_vor BUILD PREFIX [CMAKE_ARGS...]: the library and the program,
# installed under PREFIX.
build_vor() {
  local build=$1 prefix=$2
  shift 2
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DVOR_BUILD_TESTS=OFF -DVOR_BUILD_BENCHMARKS=OFF "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" --prefix "$prefix" >/dev/null
}

step "installed"
prefix=$work/prefix
build_vor "$work/vor-build" "$prefix"
[[ -f $prefix/share/pkgconfig/vor.pc ]] || fail "no share/pkgconfig/vor.pc under $prefix"
[[ -f $prefix/share/cmake/vor/vorConfig.cmake ]] ||
  fail "no share/cmake/vor/vorConfig.cmake under $prefix"
libraries=$(cd "$prefix" && find . \( -name '*.a' -o -name '*.so*' \) | tr '\n' ' ')
[[ -z $libraries ]] || fail "a header-only library installs library files: $libraries"
echo "installed: headers, CMake package and vor.pc, and no library file"

step "each header compiles on its own, strictly, after a token/token.hpp of the user's"
# check_headers ROOT: every vor/**/*.hpp under ROOT, through -I ROOT.
check_headers() {
  local root=$1 header compiler standard
  while IFS= read -r header; do
    for compiler in "${compilers[@]}"; do
      for standard in "${standards[@]}"; do
        printf '#include "token/token.hpp"\n#include <%s>\n' "$header" |
          "$compiler" "-std=$standard" -fsyntax-only "${strict[@]}" \
            -I "$consumer" -I "$root" -x c++ - ||
          fail "$header does not compile on its own ($compiler, $standard)"
      done
    done
    echo "$header: compiles ($root)"
  done < <(cd "$root" && find vor -name '*.hpp' | sort)
}
check_headers "$prefix/include"
check_headers "$source/include"
installed_headers=$(cd "$prefix/include" && find . -type f | sort | tr '\n' ' ')
source_headers=$(cd "$source/include" && find . -type f | sort | tr '\n' ' ')
[[ $installed_headers == "$source_headers" ]] ||
  fail "installed headers: $installed_headers; include/ holds: $source_headers"

step "an older standard stops at the first line with a message that names C++20"
public_headers=$(cd "$prefix/include" && find vor -name '*.hpp' | sort)
for compiler in "${compilers[@]}"; do
  for header in $public_headers; do
    if errors=$(printf '#include <%s>\n' "$header" |
      "$compiler" -std=c++17 -fsyntax-only -I "$prefix/include" -x c++ - 2>&1); then
      fail "$header compiles as C++17 ($compiler)"
    fi
    first=$(grep -m1 'error' <<<"$errors")
    grep -q 'C++20' <<<"$first" ||
      fail "$header as C++17 ($compiler) first says: $first"
    count=$(grep -c 'error:' <<<"$errors" || true)
    ((count == 1)) || fail "$header as C++17 ($compiler) gives more errors: $errors"
  done
  echo "$compiler, C++17: stopped by \"$(sed 's/.*error: //' <<<"$first")\""
done

step "VOR_ASSERTIONS follows NDEBUG and the standard library's checks unless it is set"
# expect_assertions VALUE COMPILER [FLAGS...]: VOR_ASSERTIONS is VALUE there.
expect_assertions() {
  local value=$1 compiler=$2
  shift 2
  printf '#include <vor/lexer/lexer.hpp>\nstatic_assert(VOR_ASSERTIONS == %s);\n' "$value" |
    "$compiler" -std=c++20 -fsyntax-only "$@" -I "$prefix/include" -x c++ - ||
    fail "VOR_ASSERTIONS is not $value with $compiler $*"
  echo "$compiler $*: VOR_ASSERTIONS is $value"
}
expect_assertions 1 g++
expect_assertions 0 g++ -DNDEBUG
expect_assertions 1 g++ -DNDEBUG -D_GLIBCXX_ASSERTIONS
expect_assertions 1 g++ -DNDEBUG -D_GLIBCXX_DEBUG
expect_assertions 0 g++ -D_GLIBCXX_ASSERTIONS -DVOR_ASSERTIONS=0
expect_assertions 1 g++ -DNDEBUG -DVOR_ASSERTIONS=1
# A clang with a libc++ of its own version: Debian's libc++ headers serve
# one clang at a time.
libcxx_clang=clang++
command -v clang++-19 >/dev/null && libcxx_clang=clang++-19
expect_assertions 1 "$libcxx_clang" -stdlib=libc++
expect_assertions 0 "$libcxx_clang" -stdlib=libc++ -DNDEBUG
expect_assertions 1 "$libcxx_clang" -stdlib=libc++ -DNDEBUG \
  -D_LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_FAST

step "the guide's parser: strict warnings, -fno-exceptions -fno-rtti, libc++"
# The guide's parser, the example that holds one, as the documents' tests
# take it.
cmake -DPAGE="$source/docs/library.md" -DPREFIX="$work/guide" \
  -P "$source/docs/page-examples.cmake"
guide=$(grep -l 'class Parser' "$work"/guide_*.cpp | head -n 1)
[ -n "$guide" ] || fail "the guide has no parser"
cp "$guide" "$work/parser.cpp"
cp "${guide%.cpp}.out" "$work/parser.expected"
# build_parser COMPILER [FLAGS...]
build_parser() {
  local compiler=$1
  shift
  "$compiler" -std=c++20 "${strict[@]}" "$@" -I "$prefix/include" \
    "$work/parser.cpp" -o "$work/parser"
  "$work/parser" >"$work/parser.out" || fail "the parser ($compiler $*) failed"
  cmp -s "$work/parser.out" "$work/parser.expected" ||
    fail "the parser ($compiler $*) printed $(cat "$work/parser.out")"
  echo "$compiler $*: the guide's parser builds and prints what the guide says"
}
for compiler in "${compilers[@]}"; do
  build_parser "$compiler"
  build_parser "$compiler" -fno-exceptions -fno-rtti
done
build_parser "$libcxx_clang" -stdlib=libc++
build_parser "$libcxx_clang" -stdlib=libc++ -fno-exceptions -fno-rtti
# Keywords.at of a word that is not reserved: std::out_of_range with
# exceptions, the end of the process without them.
at_unit='#include <vor/token/token.hpp>
int main() { return static_cast<int>(vor::token::Keywords.at("x").size()); }'
g++ -std=c++20 -fno-exceptions -I "$prefix/include" -x c++ - -o "$work/at" <<<"$at_unit"
status=0
status=$(bash -c '"$0" 2>/dev/null; echo $?' "$work/at" 2>/dev/null)
((status == 134)) || fail "Keywords.at without exceptions ends with status $status, not SIGABRT"
echo "-fno-exceptions: Keywords.at of a word that is not reserved aborts"

step "a parser's translation unit, strictly and in debug mode"
# build_parser_unit OUTPUT INCLUDE_ROOT COMPILER STANDARD [FLAGS...]
build_parser_unit() {
  local output=$1 root=$2 compiler=$3 standard=$4
  shift 4
  "$compiler" "-std=$standard" "${strict[@]}" "$@" -I "$consumer" -I "$root" \
    "$consumer/parser_unit.cpp" "$consumer/early_keywords.cpp" \
    "$consumer/lexer/lexer.cpp" "$consumer/token/token.cpp" -o "$output"
}
for compiler in "${compilers[@]}"; do
  for standard in "${standards[@]}"; do
    build_parser_unit "$work/parser_unit" "$prefix/include" "$compiler" "$standard"
    "$work/parser_unit" >/dev/null ||
      fail "the parser unit ($compiler, $standard): $("$work/parser_unit")"
    "$compiler" "-std=$standard" -fsyntax-only "${strict[@]}" -I "$consumer" \
      -I "$prefix/include" "$source/examples/count_tokens/count_tokens.cpp" ||
      fail "count_tokens.cpp ($compiler, $standard)"
    echo "$compiler, $standard: the parser unit builds and passes, the example builds"
  done
done
build_parser_unit "$work/parser_unit_debug" "$prefix/include" g++ c++20 \
  -D_GLIBCXX_DEBUG -D_GLIBCXX_DEBUG_PEDANTIC
"$work/parser_unit_debug" || fail "the parser unit in the standard library's debug mode"
echo "-D_GLIBCXX_DEBUG: the parser unit passes"

step "the lexer's state cannot be written from outside"
# expect_rejected WHAT WORD CODE: CODE must not compile, and the compiler
# must say WORD, so that the failure is the one meant.
expect_rejected() {
  local what=$1 word=$2 code=$3 errors
  if errors=$(printf '#include <vor/lexer/lexer.hpp>\nvoid f() { %s }\n' "$code" |
    g++ -std=c++20 -fsyntax-only -I "$prefix/include" -x c++ - 2>&1); then
    fail "$what compiles: $code"
  fi
  grep -qi -- "$word" <<<"$errors" || fail "$what fails for another reason: $errors"
  echo "rejected: $what"
}
expect_rejected "writing the position" "private" \
  'vor::lexer::Lexer lx("x"); lx.cursor_ = 3;'
expect_rejected "assigning to pos()" "lvalue" \
  'vor::lexer::Lexer lx("x"); lx.pos() = 3;'
expect_rejected "writing the text" "const" \
  'vor::lexer::Lexer lx("x"); lx.input().clear();'
expect_rejected "designated initialisers" "designat\|no matching\|could not convert" \
  'vor::lexer::Lexer lx{.input_ = "x"}; static_cast<void>(lx);'

input=$'let x = 5;\nlet add = fn(a, b) { a + b };\n'
expected=$'( 1\n) 1\n+ 1\n, 1\n; 2\n= 2\nFUNCTION 1\nIDENT 6\nINT 1\nLET 2\n{ 1\n} 1'
# check_count_tokens PROGRAM HOW
check_count_tokens() {
  local got
  got=$(printf '%s' "$input" | "$1")
  [[ $got == "$expected" ]] || fail "$2: count_tokens printed:"$'\n'"$got"
  "$(dirname "$1")/parser_unit" >/dev/null || fail "$2: the parser unit failed"
  echo "$2: count_tokens counts the tokens, and the parser unit passes"
}

step "find_package"
cmake -S "$consumer" -B "$work/package" -DVOR_FROM=package \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/package" -j "$jobs" >/dev/null
check_count_tokens "$work/package/count_tokens" "find_package"
# expect_package_refused WHAT MESSAGE ARGUMENTS: find_package(vor ARGUMENTS)
# must fail and say MESSAGE.
expect_package_refused() {
  local what=$1 message=$2 arguments=$3 project=$work/refused output
  mkdir -p "$project"
  printf 'cmake_minimum_required(VERSION 3.21)\nproject(refused NONE)\nfind_package(vor %s)\n' \
    "$arguments" >"$project/CMakeLists.txt"
  if output=$(cmake -S "$project" -B "$project/build" -DCMAKE_PREFIX_PATH="$prefix" 2>&1); then
    fail "find_package(vor $arguments) succeeds"
  fi
  grep -q -- "$message" <<<"$(tr -s ' \n' ' ' <<<"$output")" ||
    fail "find_package(vor $arguments) fails without saying \"$message\": $output"
  rm -rf "$project"
  echo "find_package: $what is refused, and says so"
}
expect_package_refused "version 2.1" "version: $version" "2.1 CONFIG REQUIRED"
expect_package_refused "an unknown component" \
  "vor has no component parser; its components are token, lexer" \
  "$major CONFIG REQUIRED COMPONENTS lexer parser"

step "pkg-config"
export PKG_CONFIG_PATH=$prefix/share/pkgconfig
# vor.pc finds its prefix from where it lies, so the same file serves any
# prefix, that of the package included.
[[ $(realpath "$(pkg-config --variable=prefix vor)") == "$(realpath "$prefix")" ]] ||
  fail "vor.pc names the prefix $(pkg-config --variable=prefix vor)"
[[ $(pkg-config --modversion vor) == "$version" ]] || fail "vor.pc's version is $(pkg-config --modversion vor)"
[[ -z $(pkg-config --libs vor) ]] || fail "vor.pc names libraries: $(pkg-config --libs vor)"
cmake -S "$consumer" -B "$work/pkg-config" -DVOR_FROM=pkg-config >/dev/null
cmake --build "$work/pkg-config" -j "$jobs" >/dev/null
check_count_tokens "$work/pkg-config/count_tokens" "pkg-config, through CMake"
mkdir -p "$work/one-command"
# shellcheck disable=SC2046  # the flags are words
c++ -std=c++20 -I "$consumer" "$source/examples/count_tokens/count_tokens.cpp" \
  $(pkg-config --cflags vor) -o "$work/one-command/count_tokens"
cp "$work/parser_unit" "$work/one-command/"
check_count_tokens "$work/one-command/count_tokens" "pkg-config, by one compiler command"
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
built=$(find "$sub/vor" -type f \( -perm -u+x -o -name '*.a' -o -name '*.so*' -o -name '*.o' \) |
  sed "s|^$sub/vor/||" | sort)
[[ -z $built ]] || fail "vor built these in the parent: $built"
echo "add_subdirectory: vor builds nothing of its own"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$sub/CMakeCache.txt")
[[ -z $build_type ]] || fail "CMAKE_BUILD_TYPE was set to $build_type"
grep -q '^set(CPACK_PACKAGE_NAME "consumer")' "$sub/CPackConfig.cmake" ||
  fail "the parent's package is not named consumer"
cmake --install "$sub" --prefix "$work/parent-prefix" >/dev/null
installed=$(cd "$work/parent-prefix" && find . -type f | sort | tr '\n' ' ')
[[ $installed == "./bin/count_tokens ./bin/own_tokens " ]] ||
  fail "the parent's install installs: $installed"
echo "add_subdirectory: the build type, the package and the install are the parent's"
if errors=$(cmake --build "$sub" --target private_probe 2>&1); then
  fail "a parent can include entry/entry.hpp"
fi
grep -q 'entry/entry.hpp' <<<"$errors" || fail "private_probe fails for another reason: $errors"
echo "add_subdirectory: the program's entry/entry.hpp is out of the parent's reach"
# A parent whose project() gives no version keeps having none.
unversioned=$work/unversioned
mkdir -p "$unversioned"
cat >"$unversioned/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.21)
project(unversioned LANGUAGES CXX)
add_subdirectory("$source" vor)
set(CPACK_PACKAGE_CONTACT "unversioned <u@example.org>")
include(CPack)
file(WRITE "\${CMAKE_BINARY_DIR}/versions" "[\${CMAKE_PROJECT_VERSION}][\${PROJECT_VERSION}]")
END
cmake -S "$unversioned" -B "$unversioned/build" >/dev/null
[[ $(cat "$unversioned/build/versions") == "[][]" ]] ||
  fail "the parent's project versions became $(cat "$unversioned/build/versions")"
package_version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
  "$unversioned/build/CPackConfig.cmake")
[[ $package_version != "$version" ]] || fail "the parent's package version became $package_version"
echo "add_subdirectory: a parent without a version keeps none (CPack's is $package_version)"

step "-DVOR_BUILD_PROGRAM=OFF: no program installed or packaged, though the tests build it"
cmake -S "$source" -B "$work/no-program" -DVOR_BUILD_PROGRAM=OFF \
  -DVOR_BUILD_TESTS=ON -DVOR_BUILD_BENCHMARKS=OFF >/dev/null
! grep -q '"program"' "$work/no-program/cmake_install.cmake" ||
  fail "the program is installed"
grep -q '^set(CPACK_COMPONENTS_ALL "development")$' \
  "$work/no-program/CPackConfig.cmake" || fail "the program is packaged"
echo "VOR_BUILD_PROGRAM=OFF: only the library is installed and packaged"

step "the libvor-dev package's files"
(cd "$work/vor-build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
deb=$(find "$work/vor-build" -maxdepth 1 -name 'libvor-dev_*_all.deb')
[[ -n $deb ]] || fail "cpack made no libvor-dev_*_all.deb"
dpkg-deb -x "$deb" "$work/deb"
cmake -S "$consumer" -B "$work/from-deb" -DVOR_FROM=package \
  -DCMAKE_PREFIX_PATH="$work/deb/usr" >/dev/null
cmake --build "$work/from-deb" -j "$jobs" >/dev/null
check_count_tokens "$work/from-deb/count_tokens" "$(basename "$deb"), by find_package"
check_headers "$work/deb/usr/include"
[[ $(realpath "$(PKG_CONFIG_PATH=$work/deb/usr/share/pkgconfig pkg-config --variable=prefix vor)") == \
  "$(realpath "$work/deb/usr")" ]] || fail "the package's vor.pc does not find its prefix"
[[ -f $work/deb/usr/share/doc/libvor-dev/vor.1.gz ]] ||
  fail "libvor-dev does not carry the manual page, whose token rules it follows"
echo "$(basename "$deb"): vor.pc finds its prefix, and the manual page is there"


step "an install is whole after a build of the program alone, and empty after no build"
# Every file the whole build installs, from a build of the README's run
# command alone.
installed_files() { (cd "$1" && find . -type f | sort); }
cmake -S "$source" -B "$work/program-only" -DCMAKE_BUILD_TYPE=Release \
  -DVOR_BUILD_TESTS=OFF -DVOR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$work/program-only" -j "$jobs" --target vor >/dev/null
cmake --install "$work/program-only" --prefix "$work/program-only-prefix" >/dev/null
[[ $(installed_files "$work/program-only-prefix") == "$(installed_files "$prefix")" ]] ||
  fail "a build of the program alone installs: $(installed_files "$work/program-only-prefix")"
echo "a build of the program alone installs what a whole build does"
cmake -S "$source" -B "$work/unbuilt" -DCMAKE_BUILD_TYPE=Release \
  -DVOR_BUILD_TESTS=OFF -DVOR_BUILD_BENCHMARKS=OFF >/dev/null
if cmake --install "$work/unbuilt" --prefix "$work/unbuilt-prefix" >/dev/null 2>&1; then
  fail "an install from a build folder where nothing is built succeeds"
fi
[[ -z $(find "$work/unbuilt-prefix" -type f 2>/dev/null) ]] ||
  fail "an install that failed left: $(find "$work/unbuilt-prefix" -type f)"
echo "an install from a build folder where nothing is built fails, and installs nothing"

step "a library-only build (program and tests off) installs the library whole, and nothing unbuilt"
# What a library-only packager builds: the headers, the CMake package,
# vor.pc and the library's documents, exactly the whole build's development
# component.
library_only=(-DCMAKE_BUILD_TYPE=Release -DVOR_BUILD_PROGRAM=OFF
  -DVOR_BUILD_TESTS=OFF -DVOR_BUILD_BENCHMARKS=OFF)
cmake --install "$work/vor-build" --component development \
  --prefix "$work/development-prefix" >/dev/null
cmake -S "$source" -B "$work/library-only" "${library_only[@]}" >/dev/null
cmake --build "$work/library-only" -j "$jobs" >/dev/null
cmake --install "$work/library-only" --prefix "$work/library-only-prefix" >/dev/null ||
  fail "a library-only build does not install"
[[ $(installed_files "$work/library-only-prefix") == "$(installed_files "$work/development-prefix")" ]] ||
  fail "a library-only build installs: $(installed_files "$work/library-only-prefix")"
echo "a library-only build installs the $(installed_files "$work/library-only-prefix" | wc -l) files of the development component"
cmake -S "$source" -B "$work/library-unbuilt" "${library_only[@]}" >/dev/null
if cmake --install "$work/library-unbuilt" --prefix "$work/library-unbuilt-prefix" >/dev/null 2>&1; then
  fail "a library-only install from a build folder where nothing is built succeeds"
fi
[[ -z $(find "$work/library-unbuilt-prefix" -type f 2>/dev/null) ]] ||
  fail "a library-only install that failed left: $(find "$work/library-unbuilt-prefix" -type f)"
echo "a library-only install from a build folder where nothing is built fails, and installs nothing"

echo
echo "consumer check: all passed"
