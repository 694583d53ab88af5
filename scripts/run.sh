#!/usr/bin/env bash
# Installs what is missing, builds, and starts QOR Chess. Arguments go to the program (a game
# file to open, for example).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"

echo "The desktop program is not part of this build yet; here is the command-line tool qor instead." >&2; exec "$build/cli/qor" --help
