#!/usr/bin/env bash
# The names check on small trees: a misspelled identifier is refused with
# its file, line and word; stored keys in string literals, comments, numbers
# and a script's regular expressions are not names; a word of the allowed
# list passes.
#
#   check_cases.sh PYTHON CHECK_NAMES_PY NAMES_ALLOWED_TXT
set -uo pipefail
python=$1 check=$2 allowed=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME WANTED_EXIT WANTED_OUTPUT FILE CONTENT: a tree holding FILE only.
run() {
  local name=$1 wanted=$2 output=$3 file=$4 content=$5
  local tree="$work/$name"
  mkdir -p "$tree/scripts" "$(dirname "$tree/$file")"
  cp "$allowed" "$tree/scripts/names_allowed.txt"
  printf '%s\n' "$content" > "$tree/$file"
  local got rc
  got=$("$python" "$check" "$tree" 2>&1)
  rc=$?
  if [[ $rc -ne $wanted ]] || [[ -n $output && $got != *"$output"* ]]; then
    echo "case $name: exit $rc (wanted $wanted), output:"
    echo "$got"
    [[ -n $output ]] && echo "(wanted it to hold: $output)"
    failures=$((failures + 1))
  fi
}

run plain 0 "" game/a.cpp $'struct PaletteBehavior {\n  int bombCount = 0;\n};'
run misspelled 1 "game/a.cpp:2: 'Bihavior' in PaletteBihavior" game/a.cpp $'// the palette\nstruct PaletteBihavior {};'
run run_together 1 "'isdailysccreen' in isdailysccreen" menus/b.h 'bool isdailysccreen = false;'
run stored_keys 0 "" model/keys.h $'inline constexpr const char* SoundEffects = "enabletSound";  // "viphour"\nconst char* raw = R"({"isvideo":true})";'
run numbers 0 "" game/c.cpp 'unsigned mask = 0xFFu + 1e-3f + 1'"'"'000;'
run script_regex 0 "" scripts/d.mjs 'const wanted = /\bbr\b/.test(accepted) ? "br" : null;'
run allowed_word 0 "" platform/e.cpp 'std::unique_ptr<int> ptr; int fd = getpid();'
run script_name 1 "scripts/f.mjs:1: 'Notif' in showNotif" scripts/f.mjs 'function showNotif() {}'

if (( failures )); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
