#!/usr/bin/env bash
# The opening tree over a large collection beside Scid's, on the same PGN in the same run:
#   build:  `qor reference build` against Scid's sc_import (seconds, peak memory), and the
#           index's bytes per stored position;
#   tree:   the moves of early positions, cold (the index's or the database's pages dropped
#           from the page cache first) and warm, as whole processes, and the counts of the
#           first moves checked against Scid's; in the process through qor_bench's Reference
#           benchmarks (the build on one core too, the tree warm and cold, the game list).
# Usage: bench/reference_vs_scid.sh BUILD_DIR GAMES.pgn [WORK_DIR]
#   e.g. cmake --build build --target reference_games
#        bench/reference_vs_scid.sh build build/reference-games-1m.pgn
# Needs scid (sc_import, tkscid) and python3; WORK_DIR (default: a temporary folder, removed
# at the end) receives the Scid database and our index.
set -euo pipefail
export PATH="$PATH:/usr/games"
build=$(realpath "$1")
pgn=$(realpath "$2")
qor="$build/cli/qor"
if [[ $# -ge 3 ]]; then
    work=$(realpath -m "$3")
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
rm -rf "$work/index" "$work/scid".*

lines=("" "e4" "e4 e5" "d4 Nf6 c4" "e4 c5 Nf3")

# Drops the files' pages from the page cache (only theirs), so the next read comes from disk.
drop() {
    python3 - "$@" <<'PY'
import os, sys
for path in sys.argv[1:]:
    files = [os.path.join(r, f) for r, _, names in os.walk(path) for f in names] if os.path.isdir(path) else [path]
    for name in files:
        fd = os.open(name, os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)
PY
}
# Wall-clock milliseconds of a command.
millis() {
    local s0 s1
    s0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    s1=$(date +%s%N)
    echo $(((s1 - s0) / 1000000))
}
# "seconds peak-MB" of a command.
timed() {
    /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1
    awk '{printf "%.2f s, peak %.0f MB", $1, $2 / 1024}' "$work/time.txt"
}

games=$(grep -c '^\[Event ' "$pgn" || true)
echo "collection: $pgn ($games games, $(du -m "$pgn" | cut -f1) MB), $(nproc) cores"

echo "== build"
printf 'set b [sc_base create [lindex $argv 0]]\nsc_base close $b\n' >"$work/mk.tcl"
tkscid "$work/mk.tcl" "$work/scid" >/dev/null 2>&1
echo "scid sc_import (one core):  $(timed sc_import "$work/scid" "$pgn")"
echo "qor reference build:        $(timed "$qor" reference build "$pgn" --into "$work/index")"
head -5 "$work/out.txt"
index=$(head -1 "$work/out.txt" | cut -f1)  # the index folder the build names first
bytes=$(du -sb "$index" | cut -f1)
positions=$(grep -o '[0-9,]* positions' "$work/out.txt" | head -1 | tr -d ', positions' || true)
if [[ -n "$positions" && "$positions" -gt 0 ]]; then
    echo "index: $bytes bytes, $positions positions, $(echo "scale=2; $bytes / $positions" | bc) bytes per position"
else
    echo "index: $bytes bytes"
fi

echo "== tree, whole processes (ms: cold, then warm as the median of 5)"
cat >"$work/tree.tcl" <<'TCL'
set b [sc_base open [lindex $argv 0]]
sc_game new
foreach m [lrange $argv 1 end] { sc_move addSan $m }
sc_filter search $b tree board
puts [sc_tree stats $b tree 0 frequency]
TCL
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for line in "${lines[@]}"; do
    # shellcheck disable=SC2086
    drop "$index"
    qcold=$(millis "$qor" reference tree "$index" "$line")
    qwarm=$(for _ in 1 2 3 4 5; do millis "$qor" reference tree "$index" "$line"; done | median)
    drop "$work"/scid.*
    # shellcheck disable=SC2086
    scold=$(millis tkscid "$work/tree.tcl" "$work/scid" $line)
    # shellcheck disable=SC2086
    swarm=$(for _ in 1 2 3 4 5; do millis tkscid "$work/tree.tcl" "$work/scid" $line; done | median)
    printf '%-12s qor %5s cold %5s warm    scid %5s cold %5s warm\n' "'${line}'" "$qcold" "$qwarm" "$scold" "$swarm"
done

echo "== the counts of the first five moves, ours beside Scid's"
for line in "${lines[@]}"; do
    ours=$("$qor" reference tree "$index" "$line" | grep -v '^total' | head -5 | cut -f1,2 | tr '\t\n' ': ')
    # shellcheck disable=SC2086
    theirs=$(tkscid "$work/tree.tcl" "$work/scid" $line | awk '$1 ~ /^[0-9]+:$/ {sub(":", "", $3); printf "%s:%s ", $2, $3}' | cut -d' ' -f1-5)
    verdict=$([[ "${ours% }" == "${theirs% }" ]] && echo same || echo DIFFERENT)
    printf '%-12s %s\n             qor  %s\n             scid %s\n' "'${line}'" "$verdict" "$ours" "$theirs"
done

echo "== Scid's tree search in its process (ms: first, again)"
cat >"$work/inproc.tcl" <<'TCL'
set b [sc_base open [lindex $argv 0]]
foreach line [lrange $argv 1 end] {
    sc_game new
    foreach m $line { sc_move addSan $m }
    set t0 [clock microseconds]
    sc_filter search $b tree board
    sc_tree stats $b tree 0 frequency
    set t1 [clock microseconds]
    sc_filter search $b tree board
    sc_tree stats $b tree 0 frequency
    set t2 [clock microseconds]
    puts [format "%-12s %8.1f %8.1f" "'$line'" [expr {($t1 - $t0) / 1000.0}] [expr {($t2 - $t1) / 1000.0}]]
}
TCL
tkscid "$work/inproc.tcl" "$work/scid" "${lines[@]}"

echo "== ours in the process: the build on all cores and on one, the tree warm and cold, the game list"
QOR_REFERENCE_PGN="$pgn" "$build/bench/qor_bench" --benchmark_filter='Reference' 2>&1 | grep -E '^BM_'
