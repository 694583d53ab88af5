#!/usr/bin/env bash
# Kills every writing operation of qor with SIGKILL at random moments and checks that each
# file is left either as it was or as the finished operation writes it: none empty, none
# half written, none lost. An import cut off is resumed and must then end as an import that
# ran through.
#
#   tests/fault/kill_writes.sh QOR [KILLS] [OPERATION...]
#
# KILLS per operation (100 unless given); the operations are those of operations.sh (all
# unless named). Prints one line per operation; exits 1 when a file was neither old nor new.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
qor="$(realpath "$1")"
kills="${2:-100}"
shift $(($# >= 2 ? 2 : $#))
source "$here/operations.sh"
harness_start "$@"

now_ms() { date +%s%3N; }
failed=0
for op in "${operations[@]}"; do
    if ! operation_available "$op"; then
        echo "$op: skipped (qorchess not beside qor)"
        continue
    fi
    # The folder before, and after the operation ran through: the two states allowed.
    "setup_$op" "$scratch/before"
    snapshot "$scratch/before" >"$scratch/old.txt"
    # Timed on the second of two runs, started as the trials start them: the first one finds
    # the files cold.
    for run in 1 2; do
        rm -rf "$scratch/through"
        cp -a "$scratch/before" "$scratch/through"
        started=$(now_ms)
        setsid bash -c 'cd "$1" && source "$2" && qor="$3" && "run_$4"' _ "$scratch/through" \
            "$here/operations.sh" "$qor" "$op" >/dev/null 2>&1
        took=$(($(now_ms) - started + 1))
    done
    snapshot "$scratch/through" >"$scratch/new.txt"
    rm -rf "$scratch/through"

    bad=0 cut=0
    for ((k = 1; k <= kills; k++)); do
        rm -rf "$scratch/run"
        cp -a "$scratch/before" "$scratch/run"
        # Anywhere from the start to a little after the usual end.
        delay_ms=$((RANDOM * RANDOM % (took * 13 / 10 + 1)))
        # In a process group of its own, so that the kill reaches every process it started
        # (qor print runs the desktop program).
        setsid bash -c 'cd "$1" && source "$2" && qor="$3" && "run_$4"' _ "$scratch/run" \
            "$here/operations.sh" "$qor" "$op" >/dev/null 2>&1 &
        pid=$!
        sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
        kill -KILL -- "-$pid" 2>/dev/null && cut=$((cut + 1))
        wait "$pid" 2>/dev/null
        if ! report="$(check_old_or_new "$scratch/run" "$scratch/old.txt" "$scratch/new.txt" "$op")"; then
            echo "$op: kill $k after ${delay_ms} ms:"
            echo "$report"
            bad=$((bad + 1))
            continue
        fi
        if declare -F "finish_$op" >/dev/null; then
            "finish_$op" "$scratch/run"
            if ! cmp -s <(snapshot "$scratch/run") "$scratch/new.txt"; then
                echo "$op: kill $k after ${delay_ms} ms: the resumed operation did not end whole"
                diff <(snapshot "$scratch/run") "$scratch/new.txt" | head -5
                bad=$((bad + 1))
            fi
        fi
    done
    rm -rf "$scratch/before" "$scratch/run"
    echo "$op: $kills kills ($cut while running, ${took} ms a run), $bad with a file neither old nor new"
    ((bad == 0)) || failed=1
done
exit $failed
