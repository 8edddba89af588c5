#!/usr/bin/env bash
# Installs the Debian packages Tinto needs to build and run (and to test),
# when any is missing. Sourced by run.sh, test.sh and bench.sh; installs nothing and asks
# for nothing on a machine that has them all.
set -euo pipefail

# What building and playing the game needs (run.sh).
TINTO_PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libjpeg-dev libpng-dev
  libsimdjson-dev libgif-dev libnotify-dev
)
# What the tests, the second compiler's build, the fuzzing and the benchmarks
# need besides (test.sh, fuzz.sh, bench.sh): the desktop metadata checkers
# included.
TINTO_TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang libclang-rt-dev llvm
  appstream desktop-file-utils xdotool x11-utils
  wamerican python3
)

# tinto_install_deps [play|test]: play installs what the game needs, test
# (the default) that and the test tools.
tinto_install_deps() {
  local wanted=("${TINTO_PLAY_PACKAGES[@]}")
  [ "${1:-test}" = play ] || wanted+=("${TINTO_TEST_PACKAGES[@]}")
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "tinto: installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
      sudo=(sudo)
    else
      echo "tinto: cannot install ${missing[*]}: not root and sudo is not available." >&2
      echo "tinto: install them with: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
