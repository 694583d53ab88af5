#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, the slow "deep" tests
# included. At the end it names every test that skipped, with the reason the test gave.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"

# The window tests choose their own display (off screen, or Xvfb for the smoke test).
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?
bash "$root/scripts/skipped-tests.sh" "$build/Testing/Temporary/LastTest.log"
exit "$status"
