#!/usr/bin/env bash
# Builds the libFuzzer target of the JSON readers (preset "fuzz", clang with the address and
# undefined-behaviour sanitizers) and runs it for SECONDS (default 60).
#
#   scripts/fuzz.sh [SECONDS] [more libFuzzer options...]
#
# It starts from the checked-in corpus (fuzz/corpus/) and the game's assets, and keeps what
# it finds in build/fuzz/corpus/ (never in the checked-in corpus). A fault is written to
# build/fuzz/crash-*; once it is mended, copy the input into fuzz/corpus/ so the test suite
# replays it. Exits non-zero when the fuzzer found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [libFuzzer options...]" >&2; exit 2 ;;
esac

scripts/deps.sh clang libclang-rt-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${GLADIATOR_JOBS:-$(nproc)}"

mkdir -p build/fuzz/corpus
exec build/fuzz/fuzz/json_readers_fuzzer \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build/fuzz/ -dict=fuzz/json.dict -print_final_stats=1 "$@" \
  build/fuzz/corpus fuzz/corpus content/assets
