#!/usr/bin/env bash
# Times qor's bulk jobs beside the chess programs that do the same job, in one run, and prints
# the table: import (one job, and the default jobs), export with ECO, the library build and a
# library look-up as a whole process, qor eco over every game file, and the peak memory of
# import and export at a hundred thousand games. The peers are Scid (sc_import into an empty
# database, scidpgn, a board search through tkscid) and pgn-extract -e with an ECO file made
# from data/eco. Each run is pinned with taskset: the one-job runs and every peer to one core,
# the jobs that use several threads (default jobs, library build, eco) to CORES cores. Each
# qor run alternates with its peer's, and a figure is the median of RUNS such pairs.
#
# Usage: bench/peers_timing.sh BUILD GAMES.pgn [--copies N] [--runs N] [--core C] [--cores N]
#            [--big-copies N] [--no-memory]
#   BUILD       a build folder with cli/qor
#   GAMES.pgn   the games; the corpus timed is COPIES (5) copies made by bench/make_corpus.sh
#   --core C    the first core to pin to (default 2); several-thread runs take C to C+N-1
#   --cores N   cores for the several-thread runs (default 4)
#   --big-copies N  copies for the memory runs (default 50: 100,000 games from 2,000)
# Needs: scid (sc_import, scidpgn, tkscid), pgn-extract, python3.
set -uo pipefail
{
export PATH="$PATH:/usr/games"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"

copies=5
runs=3
core=2
cores=4
bigcopies=50
memory=1
positional=()
while (($#)); do
    case "$1" in
        --copies) copies="$2"; shift ;;
        --runs) runs="$2"; shift ;;
        --core) core="$2"; shift ;;
        --cores) cores="$2"; shift ;;
        --big-copies) bigcopies="$2"; shift ;;
        --no-memory) memory=0 ;;
        *) positional+=("$1") ;;
    esac
    shift
done
if ((${#positional[@]} != 2)); then
    sed -n '11,18p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
build="$(realpath "${positional[0]}")"
qor="$build/cli/qor"
games="$(realpath "${positional[1]}")"
[[ -x "$qor" ]] || { echo "peers_timing: no $qor" >&2; exit 2; }
for tool in sc_import scidpgn tkscid pgn-extract python3 taskset; do
    command -v "$tool" >/dev/null || { echo "peers_timing: $tool is missing" >&2; exit 2; }
done
one="taskset -c $core"
many="taskset -c $core-$((core + cores - 1))"

T="$(mktemp -d /tmp/qor-peers.XXXXXX)"
trap 'rm -rf "$T"' EXIT
export HOME="$T/home" XDG_DATA_HOME="$T/home/.local/share" LC_ALL=C.UTF-8
mkdir -p "$HOME"
cd "$T" || exit 2

bash "$here/make_corpus.sh" "$games" corpus.pgn "$copies" || exit 2
ngames=$(grep -c '^\[Event ' corpus.pgn)
eco="$root/data/seed"

# Scid's empty database, its board search, and pgn-extract's ECO file from the ECO table.
printf 'set b [sc_base create [lindex $argv 0]]\nsc_base close $b\n' >mkdb.tcl
cat >board.tcl <<'EOF'
proc ::progressCallBack {args} {}
set db [sc_base open [lindex $argv 0]]
sc_base switch $db
sc_game new
foreach m [lrange $argv 1 end] { sc_move addSan $m }
sc_search board RESET Exact false 0
puts [sc_filter count]
exit 0
EOF
python3 - "$root/data/eco" eco.pgn <<'EOF'
import csv, glob, sys
with open(sys.argv[2], "w", encoding="latin-1", errors="replace") as out:
    for path in sorted(glob.glob(sys.argv[1] + "/*.tsv")):
        with open(path, encoding="utf-8") as f:
            for row in csv.DictReader(f, delimiter="\t"):
                family, _, variation = row["name"].partition(": ")
                out.write('[ECO "%s"]\n[Opening "%s"]\n' % (row["eco"], family))
                if variation:
                    out.write('[Variation "%s"]\n' % variation)
                out.write("\n%s *\n\n" % row["pgn"])
EOF
newdb() { rm -f "$1".s*; tkscid mkdb.tcl "$T/$1" >/dev/null 2>&1; }

# The folders timed: the corpus as game files, once left out of the library and once in it.
$qor import corpus.pgn games --jobs "$cores" >/dev/null 2>&1
$qor import corpus.pgn libgames --jobs "$cores" --include-in-library >/dev/null 2>&1
newdb scid && sc_import "$T/scid" corpus.pgn >/dev/null 2>&1
plies=$($qor show games/*.qor 2>/dev/null | awk '/^Nodes|nodes/ {n += $NF - 1} END {print n + 0}')

secs() {  # COMMAND... -> wall seconds
    local s0 s1
    s0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    s1=$(date +%s.%N)
    echo "$s1 - $s0" | bc -l
}
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
rows=()
row() {  # JOB QOR-SECONDS PEER PEER-SECONDS
    local ratio
    ratio=$(echo "$2 / $4" | bc -l)
    rows+=("$(printf '| %s | %.3f s | %s %.3f s | %.2f |' "$1" "$2" "$3" "$4" "$ratio")")
    printf '%s\n' "${rows[-1]}" >&2
}
# PAIR JOB PEER-NAME PREPARE-QOR QOR-COMMAND PREPARE-PEER PEER-COMMAND: RUNS alternations.
pair() {
    local job="$1" peer="$2" qprep="$3" qcmd="$4" pprep="$5" pcmd="$6" i qs=() ps=()
    for ((i = 1; i <= runs; ++i)); do
        eval "$qprep"
        qs+=("$(secs bash -c "$qcmd")")
        eval "$pprep"
        ps+=("$(secs bash -c "$pcmd")")
    done
    row "$job" "$(median "${qs[@]}")" "$peer" "$(median "${ps[@]}")"
}
# A look-up is short: each sample is the mean of ten processes.
ten() { printf 'for i in 1 2 3 4 5 6 7 8 9 10; do %s; done' "$1"; }
pairten() {
    local job="$1" peer="$2" qcmd="$3" pcmd="$4" i qs=() ps=()
    for ((i = 1; i <= runs; ++i)); do
        qs+=("$(echo "$(secs bash -c "$(ten "$qcmd")") / 10" | bc -l)")
        ps+=("$(echo "$(secs bash -c "$(ten "$pcmd")") / 10" | bc -l)")
    done
    row "$job" "$(median "${qs[@]}")" "$peer" "$(median "${ps[@]}")"
}

echo "qor: $qor ($(git -C "$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")" log -1 --format=%h 2>/dev/null || echo '?'))" >&2
echo "games: $ngames from $(basename "$games"), $plies plies; median of $runs; one core: $core, several: $core-$((core + cores - 1))" >&2

pair "qor import, 1 job" "Scid sc_import" \
    "rm -rf in1" "$one $qor import corpus.pgn in1 --jobs 1" \
    "newdb s1" "$one sc_import $T/s1 corpus.pgn"
pair "qor import, default jobs ($cores cores)" "Scid sc_import (1 core)" \
    "rm -rf inN" "$many $qor import corpus.pgn inN" \
    "newdb s1" "$one sc_import $T/s1 corpus.pgn"
pair "qor export, 1 job, with ECO" "scidpgn" \
    ":" "$one $qor export games out.pgn --jobs 1 --eco $eco" \
    ":" "$one scidpgn $T/scid >scid.pgn"
pair "qor library build ($cores cores)" "Scid sc_import (1 core)" \
    ":" "$many $qor library build libgames" \
    "newdb s1" "$one sc_import $T/s1 corpus.pgn"
pairten "qor library find e4 (whole process)" "Scid board search (tkscid)" \
    "$one $qor library find libgames e4 >/dev/null" \
    "$one tkscid board.tcl $T/scid e4 >/dev/null"
pair "qor eco over $ngames files ($cores cores)" "pgn-extract -e (1 core)" \
    ":" "$many $qor eco --eco $eco games/*.qor >eco.txt" \
    ":" "$one pgn-extract -s -eeco.pgn -o pe.pgn corpus.pgn"
pair "qor eco over $ngames files (1 core)" "pgn-extract -e (1 core)" \
    ":" "$one $qor eco --eco $eco games/*.qor >eco.txt" \
    ":" "$one pgn-extract -s -eeco.pgn -o pe.pgn corpus.pgn"

if ((memory)); then
    bash "$here/make_corpus.sh" "$games" big.pgn "$bigcopies" || exit 2
    nbig=$(grep -c '^\[Event ' big.pgn)
    peak() { /usr/bin/time -f %M -o peak.txt "$@" >/dev/null 2>&1; echo "$(($(tail -1 peak.txt) / 1024))"; }
    rm -rf bigin
    qm=$(peak $many $qor import big.pgn bigin)
    newdb sbig
    sm=$(peak $one sc_import "$T/sbig" big.pgn)
    rows+=("| peak memory, qor import of $nbig games | $qm MB | Scid sc_import $sm MB | $(echo "$qm / $sm" | bc -l | xargs printf %.1f) |")
    printf '%s\n' "${rows[-1]}" >&2
    qm=$(peak $one $qor export bigin big-out.pgn --jobs 1 --eco "$eco")
    sm=$(peak $one scidpgn "$T/sbig")
    rows+=("| peak memory, qor export of $nbig games (1 job, ECO) | $qm MB | scidpgn $sm MB | $(echo "$qm / $sm" | bc -l | xargs printf %.1f) |")
    printf '%s\n' "${rows[-1]}" >&2
    qm=$(peak $many $qor export bigin big-out.pgn --eco "$eco")
    rows+=("| peak memory, qor export of $nbig games (default jobs, ECO) | $qm MB | scidpgn $sm MB | $(echo "$qm / $sm" | bc -l | xargs printf %.1f) |")
    printf '%s\n' "${rows[-1]}" >&2
fi

echo
echo "| job | QOR | peer | QOR / peer |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
exit 0
}
