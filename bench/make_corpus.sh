#!/usr/bin/env bash
# Makes a larger PGN corpus from a smaller one, deterministically: the games are written COPIES
# times (5 unless given), each copy with its tags varied so that no two games are alike in
# their details, while the moves stay as they are. Copy 2 renames the event and the round,
# copy 3 swaps the players and moves the date a year on, copy 4 is written with
# CR LF line ends and a site of its own, copy 5 drops the Round tag and shifts the date back.
#
# Usage: bench/make_corpus.sh IN.pgn OUT.pgn [COPIES]
#        (games-2k.pgn five times gives the 10,000-game corpus the output comparison uses)
set -euo pipefail

if (($# < 2)); then
    echo "usage: $0 IN.pgn OUT.pgn [COPIES]" >&2
    exit 2
fi
in="$1"
out="$2"
copies="${3:-5}"
[[ -r "$in" ]] || { echo "$0: cannot read $in" >&2; exit 2; }

tmp="$(mktemp "$(dirname "$out")/.corpus.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
for ((k = 1; k <= copies; ++k)); do
    LC_ALL=C awk -v k="$k" '
        function value(line) { sub(/^\[[A-Za-z0-9_]+ "/, "", line); sub(/"\][ \t\r]*$/, "", line); return line }
        function tag(name, v) { return "[" name " \"" v "\"]" }
        {
            sub(/\r$/, "")
            line = $0
            if (line ~ /^\[[A-Za-z0-9_]+ "/) {
                name = line; sub(/^\[/, "", name); sub(/ .*/, "", name)
                v = value(line)
                if (k % 5 == 2 && name == "Event") line = tag(name, v " (copy " k ")")
                else if (k % 5 == 2 && name == "Round") line = tag(name, k "." v)
                else if (k % 5 == 3 && name == "White") line = tag("Black", v)
                else if (k % 5 == 3 && name == "Black") line = tag("White", v)
                else if (k % 5 == 3 && name == "Date" && v ~ /^[0-9][0-9][0-9][0-9]/) {
                    line = tag(name, (substr(v, 1, 4) + 1) substr(v, 5))
                } else if (k % 5 == 4 && name == "Site") line = tag(name, v ", copy " k)
                else if (k % 5 == 0 && name == "Round") next
                else if (k % 5 == 0 && name == "Date" && v ~ /^[0-9][0-9][0-9][0-9]/) {
                    line = tag(name, (substr(v, 1, 4) - k) substr(v, 5))
                }
            }
            if (k % 5 == 4) printf "%s\r\n", line; else print line
        }' "$in"
done >"$tmp"
mv "$tmp" "$out"
trap - EXIT
