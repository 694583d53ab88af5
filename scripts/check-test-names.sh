#!/usr/bin/env bash
# Fails when a test that ctest lists has no readable name: a parameterised test without a
# name generator (ctest then names it by its number or by the raw bytes of its parameter),
# or one whose name carries a printed parameter value.
#
# Usage: scripts/check-test-names.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"

names="$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')"
if [[ -z "$names" ]]; then
    echo "test names: ctest lists no tests in $build" >&2
    exit 1
fi
bad="$(grep -E 'GetParam\(\)|-byte object <|/[0-9]+( |$)' <<<"$names" || true)"
if [[ -n "$bad" ]]; then
    echo "test names: these tests need a name generator for their parameters:" >&2
    sed 's/^/  /' <<<"$bad" | cut -c1-160 >&2
    exit 1
fi
echo "test names: every test has a readable name"
