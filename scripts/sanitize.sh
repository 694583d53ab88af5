#!/usr/bin/env bash
# Builds the logic, qor and the test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (without the Qt shell and the benchmarks) and runs the quick tests there.
# The deep ones repeat the quick ones over thousands of games; under the sanitizers they take
# many minutes, so the ordinary build runs them. A memory error, a leak or undefined
# behaviour stops its test, so the run fails. Safe to run again: it then only rebuilds what
# changed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_SANITIZE_BUILD_DIR:-$root/build-asan}"

"$root/scripts/install-packages.sh" sanitize build-essential cmake ninja-build g++ libgtest-dev \
    libgmock-dev

generator=()
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" -DQOR_SANITIZE=ON -DQOR_BUILD_SHELL=OFF \
    -DQOR_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE deep || status=$?
bash "$root/scripts/skipped-tests.sh" "$build/Testing/Temporary/LastTest.log"
exit "$status"
