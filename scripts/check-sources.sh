#!/usr/bin/env bash
# Source rules that the compiler does not enforce. Exits non-zero, naming the lines, when
# one is broken.
#
# 1. No lambda inside a co_await expression: g++ 12 destroys such a closure twice (its
#    captures are released twice, a use-after-free). Bind the lambda to a named variable
#    (std::function or auto) first, then co_await the call that uses it.
# 2. Includes run one way between folders, from the bottom up:
#      engine < common < data < core < square < arena < tutorial < content < game < app
#    A folder may include its own files and those of the folders below it, nothing above.
#    core/common (the shared enumerations and module interfaces) is the one part of core
#    that data may include. tests/ and bench/ may include anything.
# 3. Every C++ file is formatted as .clang-format says (`clang-format -i FILE` mends it).
#    Skipped, with a note, where clang-format is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
hits=$(grep -rnE --include='*.h' --include='*.cpp' 'co_await[^;]*\[[^]]*\][[:space:]]*(\(|\{|mutable)' \
  engine core data square arena tutorial game content app tests bench 2>/dev/null || true)
if [ -n "$hits" ]; then
  echo "A lambda is written inside a co_await expression; bind it to a name first:"
  echo "$hits"
  status=1
fi

folders=(engine common data core square arena tutorial content game app)
present=()
for f in "${folders[@]}"; do [ -d "$f" ] && present+=("$f"); done
wrong=$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${present[@]}" |
  awk '
    BEGIN {
      n = split("engine common data core square arena tutorial content game app", order, " ")
      for (i = 1; i <= n; i++) rank[order[i]] = i
    }
    # The layer of a repository path: its top folder, or core/common.
    function layer(path,   parts) {
      split(path, parts, "/")
      if (parts[1] == "core" && parts[2] == "common") return "core/common"
      return parts[1]
    }
    {
      file = $0; sub(/:.*/, "", file)
      line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
      target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      from = layer(file); to = layer(target)
      if (!(to in rank) || !(from in rank)) next            # a library header or a local one
      if (from == "core" && to == "core/common") next       # core/common is part of core
      if (rank[to] > rank[from]) {
        below = ""
        for (i = 1; i <= rank[from]; i++) below = below (below == "" ? "" : ", ") order[i]
        printf "%s:%s: includes \"%s\": %s sits below %s and may include only %s\n", file, line, target, from, to, below
      }
    }')
if [ -n "$wrong" ]; then
  echo "An include runs against the folder order engine < common < data < core < square < arena < tutorial < content < game < app:"
  echo "$wrong"
  status=1
fi
if command -v clang-format >/dev/null 2>&1; then
  mapfile -d '' sources < <(find "${present[@]}" tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)
  mapfile -t unformatted < <(clang-format --dry-run --Werror "${sources[@]}" 2>&1 |
    sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' | sort -u)
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format says (run clang-format -i on them):"
    printf '  %s\n' "${unformatted[@]}"
    status=1
  fi
else
  echo "clang-format is not installed: the formatting is not checked"
fi
exit $status
