#!/usr/bin/env bash
# Installs what is missing, builds, and starts QOR Chess. Arguments go to the program (a game
# file to open, for example).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_BUILD_DIR:-$root/build}"

# Whether the program will find a screen to draw on: a Qt platform that needs none, a
# Wayland socket, or an X display (a local one by its socket; a remote one is trusted).
display_found() {
    case "${QT_QPA_PLATFORM:-}" in
        offscreen* | minimal* | vnc* | linuxfb* | eglfs*) return 0 ;;
    esac
    if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
        local socket="$WAYLAND_DISPLAY"
        [[ "$socket" == /* ]] || socket="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket"
        [[ -S "$socket" ]] && return 0
    fi
    if [[ -n "${DISPLAY:-}" ]]; then
        if [[ "$DISPLAY" =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]]; then
            [[ -S "/tmp/.X11-unix/X${BASH_REMATCH[2]}" ]] && return 0
        else
            return 0
        fi
    fi
    return 1
}

# Checked before the build: without a display the program could only stop at its start.
if ! display_found; then
    cat >&2 <<MESSAGE
run.sh: there is no display to show QOR Chess on (DISPLAY is ${DISPLAY:-not set}, and there
        is no Wayland display either). Start it from a desktop session, or on a virtual
        X display:

            xvfb-run -a scripts/run.sh ${*:-[GAME-FILE]}

        xvfb-run comes with the Debian package xvfb (scripts/setup.sh installs it).
MESSAGE
    exit 1
fi

"$root/scripts/setup.sh"

# The launcher runs the program in its working folder, seeded with the shipped data.
exec "$build/shell/qor-chess" "$@"
