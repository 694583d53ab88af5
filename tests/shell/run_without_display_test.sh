#!/usr/bin/env bash
# scripts/run.sh on a machine without a display stops before it installs or builds anything
# and says how to run the program instead.
#   run_without_display_test.sh <scripts/run.sh>
set -uo pipefail
run="$(realpath "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Stand-ins that note being called: the script must not get as far as them.
mkdir "$scratch/bin"
for tool in cmake apt-get sudo dpkg-query ninja; do
    printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$tool" "$scratch" >"$scratch/bin/$tool"
    chmod +x "$scratch/bin/$tool"
done

fail() { echo "run-without-display: $*" >&2; echo "$output" >&2; exit 1; }

for display in "" ":97"; do  # none at all; one whose X server is not running
    output="$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
        PATH="$scratch/bin:$PATH" QOR_BUILD_DIR="$scratch/build" timeout 20 "$run" 2>&1)"
    status=$?
    [[ $status -ne 0 && $status -ne 124 ]] || fail "DISPLAY='$display': status $status"
    [[ ! -e "$scratch/called" ]] || fail "DISPLAY='$display': it ran $(tr '\n' ' ' <"$scratch/called")"
    [[ ! -e "$scratch/build" ]] || fail "DISPLAY='$display': it made the build folder"
    grep -qF "xvfb-run -a scripts/run.sh" <<<"$output" || fail "DISPLAY='$display': no hint at xvfb-run"
done
echo "run-without-display: stopped before the build with the hint"
