#!/usr/bin/env bash
# Source rules that the compiler does not enforce. Exits non-zero, naming the lines, when
# one is broken.
#
# 1. No lambda inside a co_await expression: g++ 12 destroys such a closure twice (its
#    captures are released twice, a use-after-free). Bind the lambda to a named variable
#    (std::function or auto) first, then co_await the call that uses it.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
hits=$(grep -rnE --include='*.h' --include='*.cpp' 'co_await[^;]*\[[^]]*\][[:space:]]*(\(|\{|mutable)' \
  engine core data square arena tutorial content app tests bench 2>/dev/null || true)
if [ -n "$hits" ]; then
  echo "A lambda is written inside a co_await expression; bind it to a name first:"
  echo "$hits"
  status=1
fi
exit $status
