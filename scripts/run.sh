#!/usr/bin/env bash
# Installs what is missing, builds, and starts QOR Chess. Arguments go to the program (a game
# file to open, for example).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"

# The launcher runs the program in its working folder, seeded with the shipped data.
exec "$build/shell/qor-chess" "$@"
