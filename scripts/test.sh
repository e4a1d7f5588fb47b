#!/usr/bin/env bash
# Builds the sanitizer (debug) configuration and runs every test suite, then builds the
# release executable and checks that it replays a recording to the same saves as the debug one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -j "$(nproc)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target gladiator
scripts/check-replay.sh build/debug/gladiator build/release/gladiator
