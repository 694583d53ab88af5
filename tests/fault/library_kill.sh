#!/usr/bin/env bash
# Kills `qor library build` with SIGKILL at random moments and checks after each kill that
# the library of the folder still loads, with the hits of the old build or of the new one,
# and that its three files are byte for byte those of the old build or of the new one.
# Then runs two builds at once, with a look-up beside them, and checks the same.
#
# Usage: tests/fault/library_kill.sh [QOR] [KILLS]   (defaults: build/cli/qor, 100)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
qor="$(realpath "${1:-$root/build/cli/qor}")"
kills="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Games of four half-moves, single steps of two pawns of each side in every order: many
# files, so that the build takes long enough to be killed in each of its phases.
files=(a b c d e f g h)
{
    for w1 in "${files[@]}"; do
        for b1 in "${files[@]}"; do
            for w2 in "${files[@]}"; do
                [[ $w2 == "$w1" ]] && continue
                for b2 in "${files[@]}"; do
                    [[ $b2 == "$b1" ]] && continue
                    printf '[Event "kill"]\n[Result "*"]\n\n1. %s3 %s6 2. %s3 %s6 *\n\n' \
                        "$w1" "$b1" "$w2" "$b2"
                done
            done
        done
    done
} >"$work/games.pgn"
mkdir "$work/lib"
"$qor" import "$work/games.pgn" "$work/lib/old" --include-in-library >/dev/null

files=(LibFile1.dat LibFile2.dat LibHash.dat)
query=(e3 e6)

# Copies the library's files from one folder to another, a missing one made missing there too
# (so that the script also runs against a program that writes only two files).
copy_library() {
    for f in "${files[@]}"; do
        rm -f "$2/$f"
        if [[ -e "$1/$f" ]]; then cp "$1/$f" "$2/$f"; fi
    done
}
# True when the file is the same in both folders, or missing in both.
same_file() {
    if [[ ! -e "$1/$3" && ! -e "$2/$3" ]]; then return 0; fi
    cmp -s "$1/$3" "$2/$3"
}

"$qor" library build "$work/lib" >/dev/null
mkdir "$work/old"
copy_library "$work/lib" "$work/old"
"$qor" library find "$work/lib" "${query[@]}" >"$work/old/hits" 2>/dev/null

# The new build sees a second folder of the same games.
"$qor" import "$work/games.pgn" "$work/lib/new" --include-in-library >/dev/null
start=$(date +%s%N)
"$qor" library build "$work/lib" >/dev/null
took=$((($(date +%s%N) - start) / 1000))  # microseconds
mkdir "$work/new"
copy_library "$work/lib" "$work/new"
"$qor" library find "$work/lib" "${query[@]}" >"$work/new/hits" 2>/dev/null
cmp -s "$work/old/hits" "$work/new/hits" && { echo "library_kill: old and new hits agree" >&2; exit 1; }

failures=0 olds=0 news=0
for ((k = 1; k <= kills; k++)); do
    copy_library "$work/old" "$work/lib"
    rm -f "$work/lib/"*.new "$work/lib/LibFiles.switch"
    "$qor" library build "$work/lib" >/dev/null 2>&1 &
    pid=$!
    # Half the kills anywhere in the build, half in its last tenth, where the files are
    # written and switched.
    delay=$((RANDOM * 32768 + RANDOM))
    if ((k % 2 == 0)); then
        delay=$((delay % (took + took / 5 + 1)))
    else
        delay=$((took - took / 10 + delay % (took / 5 + 1)))
    fi
    sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    status=0
    "$qor" library find "$work/lib" "${query[@]}" >"$work/hits" 2>"$work/err" || status=$?
    which=""
    if [[ $status -eq 0 ]] && cmp -s "$work/hits" "$work/old/hits"; then
        which=old
    elif [[ $status -eq 0 ]] && cmp -s "$work/hits" "$work/new/hits"; then
        which=new
    fi
    for f in "${files[@]}"; do
        if [[ -n "$which" ]] && ! same_file "$work/lib" "$work/$which" "$f"; then which=""; fi
    done
    case "$which" in
        old) olds=$((olds + 1)) ;;
        new) news=$((news + 1)) ;;
        *)
            failures=$((failures + 1))
            echo "kill $k: neither the old nor the new library (exit $status)" >&2
            cat "$work/err" >&2
            ;;
    esac
done
echo "library_kill: $kills kills of a build of ${took} us: $olds old, $news new, $failures neither"

# Two builds at once and a look-up while they run: the look-up sees a whole library, and
# what stays is the new library.
rounds=$((kills / 5 + 1))
for ((r = 1; r <= rounds; r++)); do
    copy_library "$work/old" "$work/lib"
    "$qor" library build "$work/lib" >/dev/null 2>&1 &
    first=$!
    "$qor" library build "$work/lib" >/dev/null 2>&1 &
    second=$!
    status=0
    "$qor" library find "$work/lib" "${query[@]}" >"$work/hits" 2>"$work/err" || status=$?
    if [[ $status -ne 0 ]] || ! { cmp -s "$work/hits" "$work/old/hits" ||
        cmp -s "$work/hits" "$work/new/hits"; }; then
        failures=$((failures + 1))
        echo "round $r: a look-up during two builds saw neither library (exit $status)" >&2
        cat "$work/err" >&2
    fi
    wait "$first" "$second" || { failures=$((failures + 1)); echo "round $r: a build failed" >&2; }
    for f in "${files[@]}"; do
        same_file "$work/lib" "$work/new" "$f" ||
            { failures=$((failures + 1)); echo "round $r: $f is not the new one" >&2; }
    done
done
echo "library_kill: $rounds rounds of two builds at once, $failures failures in all"
[[ $failures -eq 0 ]]
