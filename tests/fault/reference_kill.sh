#!/usr/bin/env bash
# Kills `qor reference build` with SIGKILL at random moments and checks after each kill that
# the index answers whole: with the tree of the old build (for the old PGN) or of the new
# one (for the new PGN), at once and without building anything. Half the builds extend the
# index of a PGN that grew, half build it anew for a PGN that changed. Then runs two builds
# at once with a query beside them, and checks that all end on the new index.
#
# Usage: tests/fault/reference_kill.sh [QOR] [KILLS]   (defaults: build/cli/qor, 100)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
qor="$(realpath "${1:-$root/build/cli/qor}")"
kills="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Games of four half-moves, single steps of two pawns of each side in every order, under
# several events: enough games that a build can be killed in each of its phases.
games() {
    awk -v events="$1" -v tag="$2" 'BEGIN {
        split("a b c d e f g h", f, " ")
        for (e = 1; e <= events; e++)
            for (i = 1; i <= 8; i++) for (j = 1; j <= 8; j++) for (k = 1; k <= 8; k++) {
                if (k == i) continue
                for (l = 1; l <= 8; l++) {
                    if (l == j) continue
                    printf "[Event \"%s %d\"]\n[White \"W%d, A.\"]\n[Black \"B%d, B.\"]\n[Result \"1-0\"]\n\n1. %s3 %s6 2. %s3 %s6 1-0\n\n", tag, e, i, j, f[i], f[j], f[k], f[l]
                }
            }
    }'
}
games 6 old >"$work/old.pgn"
touch -d '2020-01-01 00:00:00' "$work/old.pgn"
cp -p "$work/old.pgn" "$work/grown.pgn"
games 2 grown >>"$work/grown.pgn"
games 7 changed >"$work/changed.pgn"

pgn="$work/collection.pgn"
index="$work/index"
query=(e3 e6)
# The tree of the index at $1 for the PGN $2 (copied in place with its time); fails when
# the index had to be built or did not answer.
probe() {
    rm -rf "$work/probe"
    cp -a "$1" "$work/probe"
    cp -p "$2" "$pgn"
    "$qor" reference tree "$work/probe" "${query[@]}" >"$work/probe.out" 2>"$work/probe.err" &&
        [[ ! -s "$work/probe.err" ]]
}

cp -p "$work/old.pgn" "$pgn"
"$qor" reference build "$pgn" --into "$work/root" >/dev/null
mv "$(ls -d "$work/root"/*)" "$work/old-index"
probe "$work/old-index" "$work/old.pgn"
cp "$work/probe.out" "$work/old.tree"

declare -A took
for new in grown changed; do
    rm -rf "$index"
    cp -a "$work/old-index" "$index"
    cp -p "$work/$new.pgn" "$pgn"
    start=$(date +%s%N)
    "$qor" reference tree "$index" "${query[@]}" >/dev/null 2>&1  # builds the index in place
    took[$new]=$((($(date +%s%N) - start) / 1000))  # microseconds
    rm -rf "$work/$new-index"
    cp -a "$index" "$work/$new-index"
    probe "$work/$new-index" "$work/$new.pgn"
    cp "$work/probe.out" "$work/$new.tree"
    cmp -s "$work/old.tree" "$work/$new.tree" && { echo "reference_kill: old and $new trees agree" >&2; exit 1; }
done

failures=0 olds=0 news=0
for ((k = 1; k <= kills; k++)); do
    new=$([[ $((k % 2)) -eq 0 ]] && echo grown || echo changed)
    rm -rf "$index"
    cp -a "$work/old-index" "$index"
    cp -p "$work/$new.pgn" "$pgn"
    t=${took[$new]}
    "$qor" reference tree "$index" "${query[@]}" >/dev/null 2>&1 &
    pid=$!
    delay=$(((RANDOM * 32768 + RANDOM) % (t + t / 5 + 1)))
    sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$work/after"
    cp -a "$index" "$work/after"
    if probe "$work/after" "$work/old.pgn" && cmp -s "$work/probe.out" "$work/old.tree"; then
        olds=$((olds + 1))
    elif probe "$work/after" "$work/$new.pgn" && cmp -s "$work/probe.out" "$work/$new.tree"; then
        news=$((news + 1))
    else
        failures=$((failures + 1))
        echo "kill $k ($new): neither the old nor the new index answers whole" >&2
        cat "$work/probe.err" >&2
    fi
done
echo "reference_kill: $kills kills of builds of ${took[grown]} and ${took[changed]} us: $olds old, $news new, $failures neither"

# Two builds at once and a query while they run: the query waits for a whole index, and
# what stays is the new one.
rounds=$((kills / 5 + 1))
for ((r = 1; r <= rounds; r++)); do
    rm -rf "$index"
    cp -a "$work/old-index" "$index"
    cp -p "$work/changed.pgn" "$pgn"
    "$qor" reference tree "$index" "${query[@]}" >/dev/null 2>&1 &
    first=$!
    "$qor" reference tree "$index" "${query[@]}" >/dev/null 2>&1 &
    second=$!
    status=0
    "$qor" reference tree "$index" "${query[@]}" >"$work/tree" 2>/dev/null || status=$?
    if [[ $status -ne 0 ]] || ! cmp -s "$work/tree" "$work/changed.tree"; then
        failures=$((failures + 1))
        echo "round $r: a query during two builds did not see the new index (exit $status)" >&2
    fi
    wait "$first" "$second" || { failures=$((failures + 1)); echo "round $r: a build failed" >&2; }
    if ! probe "$index" "$work/changed.pgn" || ! cmp -s "$work/probe.out" "$work/changed.tree"; then
        failures=$((failures + 1))
        echo "round $r: the index left is not the new one" >&2
    fi
    leftovers=$(ls -A "$index" | grep -c '^\.tmp-' || true)
    if [[ $leftovers -ne 0 ]]; then
        failures=$((failures + 1))
        echo "round $r: $leftovers temporary files left" >&2
    fi
done
echo "reference_kill: $rounds rounds of two builds at once"

# A disk that fills up during a build: the build fails and says why, the old index stays
# whole, and no file of the attempt is left. Needs the fault library of the tool's build.
inject="$(dirname "$qor")/../tests/fault/qor_fault_inject.so"
# A tool built with AddressSanitizer takes the preloaded library after its runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fulls=0
if [[ -f "$inject" ]]; then
    for n in 1 2 3 5 8 13 21; do
        rm -rf "$index"
        cp -a "$work/old-index" "$index"
        cp -p "$work/changed.pgn" "$pgn"
        status=0
        QOR_FAULT="write:ENOSPC:$n" LD_PRELOAD="$inject" \
            "$qor" reference tree "$index" "${query[@]}" >/dev/null 2>"$work/full.err" || status=$?
        if [[ $status -eq 0 ]]; then
            # The disk filled only after the build: a whole new index.
            probe "$index" "$work/changed.pgn" && cmp -s "$work/probe.out" "$work/changed.tree" ||
                { failures=$((failures + 1)); echo "full disk at write $n: no whole new index" >&2; }
            fulls=$((fulls + 1))
            continue
        fi
        fulls=$((fulls + 1))
        grep -q "disk is full" "$work/full.err" ||
            { failures=$((failures + 1)); echo "full disk at write $n: not named" >&2; cat "$work/full.err" >&2; }
        if [[ "$(ls -A "$index" | grep -v build.lock | sort)" != "$(ls -A "$work/old-index" | grep -v build.lock | sort)" ]]; then
            failures=$((failures + 1))
            echo "full disk at write $n: files of the failed build were left" >&2
        fi
        probe "$index" "$work/old.pgn" && cmp -s "$work/probe.out" "$work/old.tree" ||
            { failures=$((failures + 1)); echo "full disk at write $n: the old index is not whole" >&2; }
    done
fi
echo "reference_kill: $fulls builds on a disk that fills up"
echo "reference_kill: $failures failures in all"
[[ $failures -eq 0 ]]
