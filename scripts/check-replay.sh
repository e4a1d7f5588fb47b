#!/usr/bin/env bash
# Replays one input recording with two gladiator executables (the debug and the release
# build) into two fresh data folders and checks that they save the same bytes and print the
# same report: a run is the same in every build.
#
#   scripts/check-replay.sh EXECUTABLE_A EXECUTABLE_B [RECORDING]
#
# RECORDING defaults to the shipped demo (content/demo/first-game.rec), or, while there is
# none, the tests' recording of the first purchase.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: $0 EXECUTABLE_A EXECUTABLE_B [RECORDING]" >&2
  exit 2
fi
recording=${3:-}
if [ -z "$recording" ]; then
  recording=content/demo/first-game.rec
  [ -f "$recording" ] || recording=tests/game/recordings/first-purchase.rec
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for side in a b; do
  if [ $side = a ]; then exe=$1; else exe=$2; fi
  mkdir "$work/$side"
  if ! "$exe" --replay "$recording" --data-dir "$work/$side" >"$work/$side.out" 2>"$work/$side.err"; then
    echo "check-replay: $exe failed on $recording:" >&2
    cat "$work/$side.out" "$work/$side.err" >&2
    exit 1
  fi
done
if ! diff -r "$work/a" "$work/b" >&2 || ! diff "$work/a.out" "$work/b.out" >&2; then
  echo "check-replay: $1 and $2 differ on $recording" >&2
  exit 1
fi
echo "check-replay: $1 and $2 save the same files on $recording ($(ls "$work/a" | wc -l) files)"
