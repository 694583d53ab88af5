#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, the slow "deep" tests
# included.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"

# Without a display, Qt tests draw off screen.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi

ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
