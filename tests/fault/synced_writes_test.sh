#!/usr/bin/env bash
# Writes are synced: a save whose sync fails (of the temporary file before the rename, or of
# the folder after it) is told, exit status 2, and the old file stays whole when the failure
# comes before the rename. Through the preloaded qor_fault_inject.so.
#   synced_writes_test.sh QOR INJECT.so
set -uo pipefail
qor="$(realpath "$1")"
inject="$(realpath "$2")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "synced writes: $*" >&2; exit 1; }
# An instrumented qor takes the preloaded library before its sanitizer runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

fs=$'\x1c'
game() {
    printf '%s\r\n' "${fs}${fs}${fs}${fs}${fs}${fs}$1${fs}U-" "2 LEW*" \
        "2${fs}1${fs}0${fs}2${fs}T${fs}${fs}${fs}${fs} e2-e4${fs} e4${fs}-1" \
        "1${fs}0${fs}2${fs}0${fs}T${fs}${fs}${fs}${fs}Start node${fs}Start${fs}-1"
}
game new >"$scratch/new.qor"
for call in 1 2; do
    game old >"$scratch/game.qor"
    cp "$scratch/game.qor" "$scratch/before.qor"
    status=0
    QOR_FAULT="fsync:EIO:$call" QOR_FAULT_FIRED="$scratch/fired" LD_PRELOAD="$inject" \
        "$qor" resave "$scratch/new.qor" "$scratch/game.qor" 2>"$scratch/err.txt" || status=$?
    [[ -e $scratch/fired ]] || fail "sync $call: no sync made"
    rm -f "$scratch/fired"
    [[ $status -eq 2 ]] || fail "sync $call failed, yet the exit status is $status"
    grep -q "Input/output error" "$scratch/err.txt" || fail "sync $call: $(cat "$scratch/err.txt")"
    # Before the rename the old file is untouched.
    if ((call == 1)); then
        cmp -s "$scratch/game.qor" "$scratch/before.qor" || fail "the old file changed"
    fi
    [[ -z $(find "$scratch" -name '~*.tmp') ]] || fail "sync $call: a temporary file left"
done
echo "synced writes: both syncs made, and their failures told"
