#!/usr/bin/env bash
# Refuses an include that runs against the library order. The order is the
# fenced block under "## Library order" in docs/engine.md, highest folder
# first: a folder may include its own files and the folders on lines below
# its own, never one on its own line or above. The block is the rule itself,
# so the documentation cannot drift from what the build enforces.
#
# One rule more than the order: the engine (platform/) includes nothing of
# the game, even where the order puts an engine folder (the backend, the
# demo, the test host) above the game's folders.
#
# Every source file outside tests/ and bench/ (they sit above everything)
# must belong to a folder of the order, and every quoted include must name a
# file of one. Prints file:line and the broken rule for each offence and
# exits 1; exits 0 when the tree keeps the order.
#
#   scripts/check_library_order.sh [project root]
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
order_doc="$root/docs/engine.md"

declare -A rank
folders=()
lines=0
in_section=0
in_block=0
while IFS= read -r text; do
  if (( !in_section )); then
    [[ $text == "## Library order" ]] && in_section=1
    continue
  fi
  if [[ $text == '```'* ]]; then
    (( in_block )) && break
    in_block=1
    continue
  fi
  (( in_block )) || continue
  read -ra words <<< "$text"
  (( ${#words[@]} )) || continue
  lines=$((lines + 1))
  for folder in "${words[@]}"; do
    rank[$folder]=$lines
    folders+=("$folder")
  done
done < "$order_doc"

if (( ${#folders[@]} == 0 )); then
  echo "docs/engine.md: no fenced block under \"## Library order\"; the include check has no order to hold the tree to" >&2
  exit 1
fi

# Lines were counted from the top (the highest folder), so a larger number is
# a lower folder. folder_of leaves the longest folder of the order that holds
# the path in $folder (empty when none does).
folder_of() {
  local path=$1 candidate
  folder=""
  for candidate in "${folders[@]}"; do
    if [[ $path == "$candidate/"* && ${#candidate} -gt ${#folder} ]]; then folder=$candidate; fi
  done
}

failures=0
report() {
  echo "$1" >&2
  failures=$((failures + 1))
}

while IFS= read -r file; do
  rel=${file#"$root"/}
  case $rel in tests/* | bench/*) continue ;; esac
  folder_of "$rel"
  own=$folder
  if [[ -z $own ]]; then
    report "$rel: this folder is not in the library order; add it to the block under \"## Library order\" in docs/engine.md"
    continue
  fi
  while IFS=: read -r number include; do
    include=${include#*\"}
    include=${include%%\"*}
    folder_of "$include"
    target=$folder
    if [[ -z $target ]]; then
      report "$rel:$number: includes \"$include\", which is in no folder of the library order (docs/engine.md)"
      continue
    fi
    own_line=${rank[$own]}
    target_line=${rank[$target]}
    if [[ $target == "$own" ]]; then
      continue
    elif [[ $own == platform/* && $target != platform/* ]]; then
      report "$rel:$number: includes \"$include\": the engine (platform/) includes nothing of the game ($target)"
    elif (( target_line == own_line )); then
      report "$rel:$number: includes \"$include\": $own and $target stand on one line of the library order (docs/engine.md) and may not include each other"
    elif (( target_line < own_line )); then
      report "$rel:$number: includes \"$include\": $own may not include $target, which stands above it in the library order (docs/engine.md)"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o \
           -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -print | sort)

if (( failures )); then
  echo "library order: $failures include(s) break the order written in docs/engine.md" >&2
  exit 1
fi
echo "library order: every include keeps the order written in docs/engine.md"
