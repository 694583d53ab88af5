#!/usr/bin/env bash
# The variations of a PGN file through qor import --variations and qor export --variations,
# compared with pgn-extract's reading of the original: both files are normalised by
# pgn-extract (long algebraic, no comments, NAGs, move numbers or results, one game a line)
# and compared game by game, moves and variations.
# Usage: bench/variations_roundtrip.sh [GAMES.pgn] [QOR]    (needs pgn-extract, python3;
# the games default to the generated sample games of the build)
set -euo pipefail
export PATH="$PATH:/usr/games"
root=$(cd "$(dirname "$0")/.." && pwd)
pgn=$(realpath "${1:-$root/build/sample-games.pgn}")
qor=${2:-$root/build/cli/qor}
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT

start=$(date +%s.%N)
"$qor" import "$pgn" "$t/games" --variations >"$t/import.out" 2>"$t/import.err" || true
middle=$(date +%s.%N)
"$qor" export "$t/games" "$t/out.pgn" --variations >/dev/null
end=$(date +%s.%N)
tail -1 "$t/import.out"
if [ -s "$t/import.err" ]; then
    echo "import notices: $(wc -l <"$t/import.err") (first ones below)"
    head -5 "$t/import.err"
fi
printf 'import %.2f s, export %.2f s\n' "$(echo "$middle - $start" | bc -l)" \
    "$(echo "$end - $middle" | bc -l)"

normalise() {
    pgn-extract -s -C -N --nomovenumbers --noresults -w100000 -Wlalg -o "$2" "$1" 2>/dev/null
}
normalise "$pgn" "$t/original.norm"
normalise "$t/out.pgn" "$t/exported.norm"

python3 - "$t/original.norm" "$t/exported.norm" <<'PY'
import sys

def games(path):
    result, moves = [], []
    for line in open(path, encoding='latin-1'):
        line = line.strip()
        if line.startswith('['):
            if moves:
                result.append(' '.join(moves))
                moves = []
            continue
        if line:
            moves.append(line)
    if moves:
        result.append(' '.join(moves))
    return result

def variation_counts(text):
    depth = variations = moves = 0
    for token in text.replace('(', ' ( ').replace(')', ' ) ').split():
        if token == '(':
            depth += 1
            variations += 1
        elif token == ')':
            depth -= 1
        elif depth > 0:
            moves += 1
    return variations, moves

original, exported = games(sys.argv[1]), games(sys.argv[2])
counts = [variation_counts(g) for g in original]
print('games: %d read by pgn-extract, %d exported' % (len(original), len(exported)))
print('games with variations: %d' % sum(1 for v, _ in counts if v))
print('variations: %d, moves in variations: %d' % (sum(v for v, _ in counts),
                                                   sum(m for _, m in counts)))
mismatches = [i + 1 for i, (a, b) in enumerate(zip(original, exported)) if a != b]
mismatches += list(range(min(len(original), len(exported)) + 1,
                         max(len(original), len(exported)) + 1))
with_variations = [i for i in mismatches if i <= len(counts) and counts[i - 1][0]]
print('mismatched games: %d (of them with variations: %d)%s' % (
    len(mismatches), len(with_variations),
    (': ' + ' '.join(map(str, mismatches[:20]))) if mismatches else ''))
sys.exit(1 if mismatches else 0)
PY
