#!/usr/bin/env bash
# Runs the built vor under valgrind's memcheck on short sessions that touch
# every path of a line: keywords, operators, bytes 128-255, CRLF, a 0 byte,
# the longest line that fits and one that does not.
# Usage: tests/memcheck.sh [PROGRAM]   (default: build/vor)
# ctest runs it as the test labelled memcheck when valgrind is installed.
set -euo pipefail
vor=${1:-build/vor}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  printf 'let add = fn(a, b) { return a + b; };\r\n'
  printf 'if (x != 10) { !y } else { z == 3 } <> , ; * / -\n'
  for byte in $(seq 128 255); do printf "\\$(printf '%03o' "$byte")"; done
  printf '\n"q" [1] \v\f a\0b\n\n'
  head -c 65535 /dev/zero | tr '\0' 'x'
  printf '\nlast'
} >"$work/fits"
{
  printf 'let x = 5;\n'
  head -c 65536 /dev/zero | tr '\0' 'y'
  printf '\nnever read\n'
} >"$work/too-long"

check() {
  local input=$1 expected=$2 status=0
  valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite --show-leak-kinds=definite \
    "$vor" <"$work/$input" >"$work/out" 2>"$work/err" || status=$?
  if [[ $status != "$expected" ]]; then
    echo "memcheck $input: exit status $status, expected $expected" >&2
    cat "$work/err" >&2
    exit 1
  fi
  echo "memcheck $input: clean (exit status $status)"
}

check fits 0
check too-long 1
