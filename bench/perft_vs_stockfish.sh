#!/usr/bin/env bash
# Perft from the initial position by Stockfish ("go perft N") and by qor_perft, run in turns
# in one go; prints the leaves per second of each and their ratio.
#
#   bench/perft_vs_stockfish.sh [depth]      depth 6 unless given
#   RUNS=5 STOCKFISH=/path/to/stockfish QOR_BUILD_DIR=build-release bench/perft_vs_stockfish.sh
#
# qor_perft is built in Release in QOR_BUILD_DIR (default build-release) when missing. Each side
# is timed from the moment the perft is asked for to the moment its count is printed; start-up
# (Stockfish's network, our attack tables) is left out of both. The best of RUNS runs counts, as
# other load on the machine can only slow a run down.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${QOR_BUILD_DIR:-$repo/build-release}
depth=${1:-6}
runs=${RUNS:-3}
stockfish=${STOCKFISH:-/usr/games/stockfish}

if [[ ! -x $stockfish ]]; then
    echo "Stockfish not found at $stockfish (Debian package stockfish)" >&2
    exit 1
fi
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if ! log=$(cmake --build "$build" --target qor_perft 2>&1); then
    echo "$log" >&2
    exit 1
fi
qor_perft=$build/bench/qor_perft

now_ns() { date +%s%N; }

# Prints "<leaves> <microseconds>".
stockfish_perft() {
    local line nodes="" start end
    coproc SF { "$stockfish" 2>/dev/null; }
    printf 'uci\nisready\n' >&"${SF[1]}"
    while read -r line <&"${SF[0]}"; do [[ $line == readyok ]] && break; done
    printf 'position startpos\n' >&"${SF[1]}"
    start=$(now_ns)
    printf 'go perft %d\n' "$depth" >&"${SF[1]}"
    while read -r line <&"${SF[0]}"; do
        if [[ $line == "Nodes searched:"* ]]; then
            nodes=${line##*: }
            break
        fi
    done
    end=$(now_ns)
    printf 'quit\n' >&"${SF[1]}"
    wait "$SF_PID" 2>/dev/null || true
    echo "$nodes $(((end - start) / 1000))"
}

# Prints "<leaves> <microseconds>" as qor_perft measures them.
qor_perft_run() {
    "$qor_perft" "$depth" | awk '/^Nodes searched:/ {n = $3} /^Time us:/ {t = $3} END {print n, t}'
}

nps() { awk -v n="$1" -v us="$2" 'BEGIN { printf "%.0f\n", (us > 0) ? n * 1e6 / us : 0 }'; }

best_sf=0 best_qor=0 sf_nodes="" qor_nodes=""
printf '%-4s %-10s %12s %10s %14s\n' run program leaves ms "leaves/s"
for ((run = 1; run <= runs; ++run)); do
    read -r sf_nodes sf_us < <(stockfish_perft)
    read -r qor_nodes qor_us < <(qor_perft_run)
    sf_nps=$(nps "$sf_nodes" "$sf_us")
    qor_nps=$(nps "$qor_nodes" "$qor_us")
    printf '%-4s %-10s %12s %10s %14s\n' "$run" stockfish "$sf_nodes" $((sf_us / 1000)) "$sf_nps"
    printf '%-4s %-10s %12s %10s %14s\n' "$run" qor "$qor_nodes" $((qor_us / 1000)) "$qor_nps"
    ((sf_nps > best_sf)) && best_sf=$sf_nps
    ((qor_nps > best_qor)) && best_qor=$qor_nps
done

if [[ $sf_nodes != "$qor_nodes" ]]; then
    echo "leaf counts differ: stockfish $sf_nodes, qor $qor_nodes" >&2
    exit 1
fi
echo
echo "perft $depth, best of $runs: stockfish $best_sf leaves/s, qor $best_qor leaves/s"
awk -v q="$best_qor" -v s="$best_sf" 'BEGIN { printf "ratio qor/stockfish: %.2f\n", q / s }'
