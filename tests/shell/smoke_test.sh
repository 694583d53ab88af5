#!/usr/bin/env bash
# Starts the real program through its launcher under Xvfb with a game file as the argument
# and waits for the main window to carry the game's name in its title.
#   smoke_test.sh <qorchess> <launcher>
set -euo pipefail
program="$(realpath "$1")"
launcher="$(realpath "$2")"
[[ -x "$program" && -x "$launcher" ]] || { echo "smoke: $program or $launcher missing" >&2; exit 1; }
for tool in xvfb-run xwininfo; do
    command -v "$tool" >/dev/null || { echo "smoke: $tool is not installed" >&2; exit 1; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
mkdir -p "$HOME" "$scratch/games"

# A game in which only 1. e4 has been played, as the program writes it.
fs=$'\x1c'
game="$scratch/games/Smoke1.qor"
printf '%s\r\n' "Anne${fs}Bert${fs}Smoke test${fs}${fs}${fs}${fs}${fs}U-" "2 LEXW*" \
    "2${fs}1${fs}0${fs}2${fs}T${fs}${fs}${fs}${fs} e2-e4${fs}e4${fs}-1" \
    "1${fs}0${fs}2${fs}0${fs}T${fs}${fs}${fs}${fs}Start node${fs}Start${fs}-1" >"$game"

# Started from the games folder with a relative name: the launcher makes it absolute.
expected="QOR Chess : $game"
cd "$scratch/games"
# The program draws on the Xvfb display even when the caller runs its tests off screen.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    QT_QPA_PLATFORM=xcb "$1" Smoke1.qor &
    pid=$!
    for _ in $(seq 1 80); do
        if xwininfo -root -tree | grep -qF "\"$2\""; then
            kill "$pid"; wait "$pid" 2>/dev/null || true
            echo "smoke: window title \"$2\""
            exit 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then echo "smoke: the program ended early" >&2; exit 1; fi
        sleep 0.25
    done
    echo "smoke: no window titled \"$2\"; windows:" >&2
    xwininfo -root -tree | grep -F "QOR" >&2 || true
    kill "$pid"; exit 1
' smoke "$launcher" "$expected"

# The launcher seeded the working folder with the board pictures.
[[ -f "$XDG_DATA_HOME/qor-chess/wkl.bmp" && -d "$XDG_DATA_HOME/qor-chess/Green.bmp" ]] || {
    echo "smoke: the working folder was not seeded" >&2; exit 1; }
