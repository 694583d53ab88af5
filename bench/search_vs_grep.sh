#!/usr/bin/env bash
# Times qor search against grep -rl on the same 10,000 game files, one after the other in one
# run: a text that no file holds (every line read), case ignored and matched, best of 5.
# Usage: bench/search_vs_grep.sh [BUILD_DIR]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

# The benchmark program writes the collection into the folder and keeps it there.
QOR_REPORTS_FOLDER="$folder/games" "$build/bench/qor_bench" \
    --benchmark_filter=BM_MyResults --benchmark_min_time=0.01 >/dev/null

best() {
    local best_ms=999999 start end ms
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        "$@" >/dev/null || true
        end=$(date +%s%N)
        ms=$(((end - start) / 1000000))
        ((ms < best_ms)) && best_ms=$ms
    done
    echo "$best_ms"
}

files=$(find "$folder/games" -name '*.qor' | wc -l)
echo "files: $files"
printf '%-34s %6s ms\n' "qor search (case ignored)" "$(best "$build/cli/qor" search "$folder/games" Zugzwang)"
printf '%-34s %6s ms\n' "grep -rli" "$(best grep -rli Zugzwang "$folder/games")"
printf '%-34s %6s ms\n' "qor search --match-case" "$(best "$build/cli/qor" search "$folder/games" Zugzwang --match-case)"
printf '%-34s %6s ms\n' "grep -rl" "$(best grep -rl Zugzwang "$folder/games")"
