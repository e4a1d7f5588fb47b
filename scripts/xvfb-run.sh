#!/usr/bin/env bash
# Runs a command on a virtual X display (Xvfb, with Mesa's software OpenGL), 1280 x 2048:
# room for the game's window at its full 1080 x 1920, so windowed runs have the headless
# screen size. Exits 77 (a skipped test for ctest) where xvfb-run is not installed
# (scripts/deps.sh installs it).
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed (Debian package xvfb): the window's tests are skipped"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x2048x24 -nolisten tcp" "$@"
