#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (installing clang and its runtime
# when missing) and runs one of them, or lists them.
#
# Usage: scripts/fuzz.sh                      list the targets
#        scripts/fuzz.sh TARGET [SECONDS]     fuzz TARGET for SECONDS (default 600)
#
# The corpus grows in fuzz-corpus/TARGET/ (not tracked), starting from fuzz/seeds/TARGET/;
# an input that crashes is saved as fuzz-corpus/crashes/TARGET-crash-... and can be replayed
# with: build-fuzz/fuzz/TARGET FILE
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"

"$root/scripts/install-packages.sh" fuzz clang libclang-rt-14-dev cmake ninja-build

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DQOR_FUZZ=ON \
        -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)"

if (($# == 0)); then
    echo "Fuzz targets:"
    for source in "$root"/fuzz/*_fuzz.cpp; do
        echo "  $(basename "$source" .cpp)"
    done
    exit 0
fi

target="$1"
seconds="${2:-600}"
if [[ ! -x "$build/fuzz/$target" ]]; then
    echo "fuzz: no target $target; run scripts/fuzz.sh to list them." >&2
    exit 1
fi
corpus="$root/fuzz-corpus/$target"
crashes="$root/fuzz-corpus/crashes"
mkdir -p "$corpus" "$crashes"
seeds=()
[[ -d "$root/fuzz/seeds/$target" ]] && seeds=("$root/fuzz/seeds/$target")
exec "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$crashes/$target-" "$corpus" "${seeds[@]}"
