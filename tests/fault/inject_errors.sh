#!/usr/bin/env bash
# Makes every writing operation of qor meet a full disk (ENOSPC) or a failing disk (EIO) in a
# write, an EIO in a rename and in a sync, each at several call numbers, through the preloaded
# library qor_fault_inject.so, and checks that each file is left either as it was or as the
# finished operation writes it, and that a failure met is told: never exit status 0.
#
#   tests/fault/inject_errors.sh QOR INJECT.so [CALLS] [OPERATION...]
#
# CALLS: the call numbers tried for each fault (default "1 2 3 5 8 13 40 200"); the
# operations of operations.sh, all unless named. Exits 1 on any finding.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
qor="$(realpath "$1")"
inject="$(realpath "$2")"
calls="${3:-1 2 3 5 8 13 40 200}"
shift $(($# >= 3 ? 3 : $#))
source "$here/operations.sh"
harness_start "$@"

faults=(write:ENOSPC write:EIO rename:EIO fsync:EIO)
failed=0
for op in "${operations[@]}"; do
    if ! operation_available "$op"; then
        echo "$op: skipped (qorchess not beside qor)"
        continue
    fi
    "setup_$op" "$scratch/before"
    snapshot "$scratch/before" >"$scratch/old.txt"
    cp -a "$scratch/before" "$scratch/through"
    (cd "$scratch/through" && "run_$op" >/dev/null 2>&1)
    snapshot "$scratch/through" >"$scratch/new.txt"
    rm -rf "$scratch/through"

    runs=0 fired=0 bad=0
    for fault in "${faults[@]}"; do
        for n in $calls; do
            rm -rf "$scratch/run" "$scratch/fired"
            cp -a "$scratch/before" "$scratch/run"
            status=0
            (cd "$scratch/run" && QOR_FAULT="$fault:$n" QOR_FAULT_FIRED="$scratch/fired" \
                LD_PRELOAD="$inject" "run_$op" >"$scratch/out.txt" 2>"$scratch/err.txt") ||
                status=$?
            runs=$((runs + 1))
            [[ -e $scratch/fired ]] || continue  # the operation makes fewer such calls
            fired=$((fired + 1))
            if ! report="$(check_old_or_new "$scratch/run" "$scratch/old.txt" "$scratch/new.txt" "$op")"; then
                echo "$op: $fault at call $n:"
                echo "$report"
                bad=$((bad + 1))
            elif ((status == 0)) &&
                ! check_old_or_new "$scratch/run" "$scratch/new.txt" "$scratch/new.txt" "$op" \
                    >/dev/null; then
                # Said to have worked, yet the files are not what the operation writes.
                echo "$op: $fault at call $n: exit status 0 with the work not done"
                head -3 "$scratch/err.txt"
                bad=$((bad + 1))
            fi
        done
    done
    rm -rf "$scratch/before" "$scratch/run"
    echo "$op: $runs runs, $fired with the fault met, $bad with a finding"
    ((bad == 0)) || failed=1
done
exit $failed
