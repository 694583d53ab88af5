#!/usr/bin/env bash
# Names every test of a ctest log that skipped, with the reason it gave (the line after
# GoogleTest's "Skipped"). Usage: scripts/skipped-tests.sh build/Testing/Temporary/LastTest.log
set -euo pipefail

log="$1"
[[ -f "$log" ]] || { echo "skipped-tests: no test log at $log" >&2; exit 2; }
awk '
    / Testing: / { test = $0; sub(/^.* Testing: /, "", test); reason = "" }
    /: Skipped$/ { getline reason }
    /^\[  SKIPPED \] [^ ]+ \(/ {
        if (!(test in seen)) { seen[test] = 1; names[++count] = test; why[test] = reason }
    }
    END {
        if (count == 0) { print "skipped tests: none"; exit }
        print "skipped tests: " count
        for (i = 1; i <= count; ++i)
            printf "  %s: %s\n", names[i], (why[names[i]] == "" ? "(no reason given)" : why[names[i]])
    }
' "$log"
