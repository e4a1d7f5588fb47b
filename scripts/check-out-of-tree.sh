#!/usr/bin/env bash
# Builds the game in a folder outside the checkout (release, without the tests and the
# benchmarks), installs it to a prefix, and runs both from a working directory that holds no
# content: each must find its own (the build folder's link beside the executable, the
# installed share/gladiator) and replay the demo to the same saves.
#
#   scripts/check-out-of-tree.sh
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLADIATOR_TESTS=OFF \
  -DGLADIATOR_BENCH=OFF >/dev/null
cmake --build "$work/build" -j "$(nproc)" --target gladiator
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null

cd "$work"
for side in build prefix; do
  if [ $side = build ]; then exe=$work/build/gladiator; else exe=$work/prefix/bin/gladiator; fi
  mkdir "$work/saves-$side"
  if ! "$exe" --headless --data-dir "$work/saves-$side" >"$work/$side.out" 2>"$work/$side.err"; then
    echo "check-out-of-tree: $exe failed:" >&2
    cat "$work/$side.out" "$work/$side.err" >&2
    exit 1
  fi
done
if ! diff -r "$work/saves-build" "$work/saves-prefix" >&2; then
  echo "check-out-of-tree: the build folder's and the installed game's saves differ" >&2
  exit 1
fi
echo "check-out-of-tree: built in $work/build and installed to $work/prefix; both replay the demo to the same saves"
