#!/usr/bin/env bash
# Builds the browser version of Tinto and serves it.
#
#   ./web.sh                    installs what is missing, builds, serves on
#                               http://127.0.0.1:8080/ (Ctrl-C stops it)
#   ./web.sh --port N           another port
#   ./web.sh --host ADDRESS     listen on another address (0.0.0.0: your
#                               network, to open the game on a phone)
#   ./web.sh --build-only       builds the site into one folder that any static
#                               server can host and prints its path last
#
# The site needs two headers on every file for the game's worker threads:
#   Cross-Origin-Opener-Policy: same-origin
#   Cross-Origin-Embedder-Policy: require-corp
# The server here sends them (scripts/web_serve.mjs).
set -euo pipefail
cd "$(dirname "$0")"

port=8080
host=127.0.0.1
buildOnly=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) buildOnly=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --host) host=${2:?--host needs an address}; shift ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

source scripts/web_deps.sh
tinto_web_install_tools >&2
tinto_web_build_deps >&2
site=$(tinto_web_build_site)
if [ "$buildOnly" = 1 ]; then
  echo "$site"
  exit 0
fi
exec node scripts/web_serve.mjs "$site" --port "$port" --host "$host"
