#!/usr/bin/env bash
# Whole-process times of the folder export and of qor eco beside their peers on the same games:
# qor export (1 job, with the shipped ECO table) against Scid's scidpgn of a database holding the
# games, and qor eco over the folder (1 job and the default jobs) against pgn-extract -e over
# the games as one PGN with an ECO file made from data/eco. Each timed command is pinned to one
# core (the default jobs to four), the peers' runs interleaved with ours, the median of three
# given with the ratio. Then the peak memory of the export (/usr/bin/time -v).
#
# Usage: bench/export_eco_vs_peers.sh BUILD GAMES.pgn [COPIES] [CORE]
#   BUILD   a build folder (with cli/qor)
#   GAMES   the games; COPIES of them (default 5) make the corpus, so 2,000 games give 10,000
#   CORE    the core the runs are pinned to (default 3; the default jobs use it and the next three)
# Needs: scid, pgn-extract, python3 (apt-get install scid pgn-extract).
set -euo pipefail

(($# >= 2)) || { sed -n '9,14p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
qor="$(realpath "$1")/cli/qor"
games="$(realpath "$2")"
copies="${3:-5}"
core="${4:-3}"
export PATH="$PATH:/usr/games"
for tool in "$qor" tkscid sc_import scidpgn pgn-extract python3; do
    command -v "$tool" >/dev/null || { echo "export_eco_vs_peers: no $tool" >&2; exit 2; }
done

t="$(mktemp -d)"
trap 'rm -rf "$t"' EXIT
for ((i = 0; i < copies; ++i)); do cat "$games"; done >"$t/corpus.pgn"
count=$(grep -c '^\[Event ' "$t/corpus.pgn" || true)
"$qor" import "$t/corpus.pgn" "$t/games" --jobs 4 >/dev/null 2>&1 || true
rm -f "$t/games/.qor-import" "$t/games/not-imported.pgn"
printf 'set b [sc_base create [lindex $argv 0]]\nsc_base close $b\n' >"$t/mk.tcl"
tkscid "$t/mk.tcl" "$t/db" >/dev/null 2>&1
sc_import "$t/db" "$t/corpus.pgn" >/dev/null 2>&1
python3 - "$root/data/eco" "$t/eco.pgn" <<'PY'
import csv, glob, sys
with open(sys.argv[2], 'w', encoding='latin-1', errors='replace') as out:
    for p in sorted(glob.glob(sys.argv[1] + '/*.tsv')):
        for r in csv.DictReader(open(p, encoding='utf-8'), delimiter='\t'):
            fam, _, var = r['name'].partition(': ')
            out.write('[ECO "%s"]\n[Opening "%s"]\n' % (r['eco'], fam) +
                      ('[Variation "%s"]\n' % var if var else '') + '\n%s *\n\n' % r['pgn'])
PY

# Seconds of one run of the command, its output thrown away.
secs() {
    local s0 s1
    s0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    s1=$(date +%s.%N)
    echo "$s1 - $s0" | bc -l
}
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

one="taskset -c $core"
four="taskset -c $core-$((core + 3))"
declare -a qe se qe1 qe4 pe
for round in 1 2 3; do
    qe+=("$(secs $one "$qor" export "$t/games" "$t/out.pgn" --jobs 1 --eco "$root/data/seed")")
    se+=("$(secs $one sh -c "scidpgn '$t/db' > '$t/scid.pgn'")")
    qe1+=("$(secs $one "$qor" eco --jobs 1 --eco "$root/data/seed" "$t/games")")
    pe+=("$(secs $one pgn-extract -s -e"$t/eco.pgn" -o "$t/eco-out.pgn" "$t/corpus.pgn")")
    qe4+=("$(secs $four "$qor" eco --jobs 4 --eco "$root/data/seed" "$t/games")")
done
row() {  # NAME OURS PEER-NAME PEER
    printf '%-28s %7.3f s   %-22s %7.3f s   %5.2fx\n' "$1" "$2" "$3" "$4" "$(echo "$2 / $4" | bc -l)"
}
echo "$count games, $(ls "$t/games" | wc -l) game files, medians of three, pinned from core $core"
row "qor export, 1 job, ECO" "$(median "${qe[@]}")" "scidpgn" "$(median "${se[@]}")"
row "qor eco, 1 job" "$(median "${qe1[@]}")" "pgn-extract -e" "$(median "${pe[@]}")"
row "qor eco, 4 jobs" "$(median "${qe4[@]}")" "pgn-extract -e" "$(median "${pe[@]}")"
peak=$(/usr/bin/time -v $one "$qor" export "$t/games" "$t/out.pgn" --jobs 1 --eco "$root/data/seed" 2>&1 >/dev/null |
    sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "qor export peak memory: $((peak / 1024)) MB"
