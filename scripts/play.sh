#!/usr/bin/env bash
# Builds the release configuration and runs the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target gladiator
exec build/release/gladiator "$@"
