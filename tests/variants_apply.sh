#!/bin/sh
# Checks that each variant of bench/variants/ still applies to the code it
# varies: one in bench/variants/ to this tree, one in a folder of its own
# to the commit that the folder's file `base` names (the code it varied
# before that code was replaced), so that every figure measured with a
# variant names code that can be built again.
# Usage: tests/variants_apply.sh (from the root of a git clone)
set -eu
status=0
for patch in bench/variants/*.patch; do
  git apply --check "$patch" || {
    echo "$patch no longer applies" >&2
    status=1
  }
done
for base in bench/variants/*/base; do
  dir=$(dirname "$base")
  commit=$(cat "$base")
  tree=$(mktemp -d)
  git archive "$commit" | tar -x -C "$tree"
  for patch in "$dir"/*.patch; do
    (cd "$tree" && git apply --check "$OLDPWD/$patch") || {
      echo "$patch no longer applies to $commit" >&2
      status=1
    }
  done
  rm -rf "$tree"
done
exit "$status"
