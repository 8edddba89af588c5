#!/usr/bin/env bash
# Refuses a README whose "Where things live" table names a file or folder
# that is not in the tree: every `path` in backticks in that section (a word
# with a slash or a file ending) must exist. Moving or renaming a file then
# fails the tests until the table follows. Prints each missing path and
# exits 1; exits 0 when all are there.
#
#   scripts/check_readme_paths.sh [project root]
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
readme="$root/README.md"

section=$(awk '/^## Where things live/ { inside = 1; next } /^## / { inside = 0 } inside' "$readme")
if [[ -z $section ]]; then
  echo "README.md: no \"## Where things live\" section" >&2
  exit 1
fi

missing=0
checked=0
while IFS= read -r path; do
  [[ $path == */* || $path == *.* ]] || continue
  checked=$((checked + 1))
  if [[ ! -e "$root/$path" ]]; then
    echo "README.md: \"Where things live\" names $path, which is not in the tree" >&2
    missing=1
  fi
done < <(grep -o '`[^`]*`' <<< "$section" | tr -d '`')

if (( checked == 0 )); then
  echo "README.md: the \"Where things live\" section names no paths" >&2
  exit 1
fi
exit $missing
