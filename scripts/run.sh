#!/usr/bin/env bash
# Installs what is missing, builds, and starts QOR Chess. Arguments go to the program (a game
# file to open, for example).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"

[[ -x "$build/shell/qor-chess" ]] && exec "$build/shell/qor-chess" "$@"; echo "The desktop program was not built; here is the command-line tool qor instead." >&2; exec "$build/cli/qor" --help
