#!/usr/bin/env bash
# Source rules that the compiler does not enforce. Exits non-zero, naming the lines, when
# one is broken.
#
# 1. No lambda inside a co_await expression: g++ 12 destroys such a closure twice (its
#    captures are released twice, a use-after-free). Bind the lambda to a named variable
#    (std::function or auto) first, then co_await the call that uses it.
# 2. Includes run one way, from the bottom up, between the top folders
#      engine < common < data < core < square < arena < tutorial < content < game < app
#    and between the subfolders of core, square and arena (the orders in `suborders` below,
#    the same as ARCHITECTURE.md's). A folder may include its own files and those of the
#    folders below it, nothing above; a subfolder missing from its order is named as such.
#    tests/ and bench/ may include anything.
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
order="engine common data core square arena tutorial content game app"
suborders=(
  "core: roles tools presenters resources services pools audio anim appearance app ui camera input startup"
  "square: spots storage level ui player production gym npc"
  "arena: markers ui battle level fighters"
)
present=()
for f in "${folders[@]}"; do [ -d "$f" ] && present+=("$f"); done
wrong=$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${present[@]}" |
  awk -v order="$order" -v suborders="$(printf '%s\n' "${suborders[@]}")" '
    BEGIN {
      n = split(order, top, " ")
      for (i = 1; i <= n; i++) rank[top[i]] = i
      m = split(suborders, lines, "\n")
      for (l = 1; l <= m; l++) {
        k = split(lines[l], words, " ")
        parent = words[1]; sub(/:$/, "", parent)
        list[parent] = ""
        for (i = 2; i <= k; i++) {
          subrank[parent "/" words[i]] = i - 1
          list[parent] = list[parent] (i == 2 ? "" : " < ") words[i]
        }
      }
    }
    function below(r, names, count,   i, out) {
      out = ""
      for (i = 1; i <= r; i++) out = out (out == "" ? "" : ", ") names[i]
      return out
    }
    {
      file = $0; sub(/:.*/, "", file)
      line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
      target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      nf = split(file, f, "/"); nt = split(target, t, "/")
      if (!(f[1] in rank) || !(t[1] in rank)) next          # a library header or a local one
      if (rank[t[1]] > rank[f[1]]) {
        printf "%s:%s: includes \"%s\": %s sits below %s and may include only %s\n", file, line, target, f[1], t[1], below(rank[f[1]], top)
        next
      }
      if (f[1] != t[1] || !(f[1] in list) || nf < 3 || nt < 3 || f[2] == t[2]) next
      from = f[1] "/" f[2]; to = t[1] "/" t[2]
      if (!(from in subrank)) { printf "%s:%s: %s is not in the order of %s/ (%s)\n", file, line, from, f[1], list[f[1]]; next }
      if (!(to in subrank)) { printf "%s:%s: includes \"%s\": %s is not in the order of %s/ (%s)\n", file, line, target, to, t[1], list[t[1]]; next }
      if (subrank[to] > subrank[from])
        printf "%s:%s: includes \"%s\": %s sits below %s in %s/ (%s)\n", file, line, target, from, to, f[1], list[f[1]]
    }')
if [ -n "$wrong" ]; then
  echo "An include runs against the folder order (engine < common < data < core < square < arena < tutorial < content < game < app, and the subfolder orders):"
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
