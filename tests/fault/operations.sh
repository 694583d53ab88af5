# The writing operations of qor that the fault harnesses interrupt, and the check that every
# file is either as it was before or as the finished operation leaves it. Sourced by
# kill_writes.sh and inject_errors.sh.
#
# Each operation NAME has:
#   setup_NAME DIR   the start folder as the user has it before (old files included)
#   run_NAME DIR     the operation (run in DIR, with $qor)
# The harness runs each operation once to its end on a copy of the set-up folder for the
# new state.

# The harnesses' common start: the operations named (all when none) in $operations, and a
# scratch folder in $scratch, removed on exit, with a home of its own for the settings.
harness_start() {
    operations=("$@")
    ((${#operations[@]} > 0)) || read -ra operations <<<"$all_operations"
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    export QT_QPA_PLATFORM=offscreen HOME="$scratch/home"
    mkdir -p "$HOME"
}

# Games for the fixtures: n games of an opening line, each with its own event and players.
make_pgn() {
    local n=$1 i
    for ((i = 1; i <= n; i++)); do
        printf '[Event "Fault %d"]\r\n[White "White %d"]\r\n[Black "Black %d"]\r\n' "$i" "$i" "$i"
        printf '[Result "1-0"]\r\n\r\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 '
        printf '6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 {game %d} 1-0\r\n\r\n' "$i"
    done
}

# A start folder: games/ with game files, a PGN file, a settings file.
base_setup() {
    local dir=$1 games=${2:-40}
    mkdir -p "$dir"
    make_pgn 600 >"$dir/big.pgn"
    make_pgn "$games" >"$dir/few.pgn"
    "$qor" import "$dir/few.pgn" "$dir/games" --include-in-library >/dev/null
    printf 'SZE a`\r\nFTTTTTTTT\r\n' >"$dir/RIDUZURE.INI"
}

setup_resave() { base_setup "$1" 3; cp "$1/games/0002.qor" "$1/game.qor"; }
run_resave() { exec "$qor" resave games/0001.qor game.qor; }

setup_import() { base_setup "$1" 3; }
run_import() { exec "$qor" import big.pgn imported --jobs 2; }
# After an interruption the import is resumed (or run again when it never began), and must
# then leave what an uninterrupted one leaves.
finish_import() {
    if [[ -e $1/imported/.qor-import ]]; then
        (cd "$1" && "$qor" import big.pgn imported --resume --jobs 2 >/dev/null 2>&1) || true
    elif [[ ! -e $1/imported ]]; then
        (cd "$1" && "$qor" import big.pgn imported --jobs 2 >/dev/null 2>&1) || true
    fi
}

# Games that could not be written are kept, whole, for mending in not-imported.pgn: each of its
# games must be one of the source file's, as it stands there.
allowed_import() {
    local dir=$1 path=$2
    [[ $path == ./imported/not-imported.pgn ]] || return 1
    awk 'BEGIN { RS = "" } FNR == NR { games[$0] = 1; next } !($0 in games) { bad = 1 }
         END { exit bad }' <(tr -d '\r' <"$dir/big.pgn") <(tr -d '\r' <"$dir/$path")
}

setup_export() { base_setup "$1" 1000; printf 'an older export\r\n' >"$1/out.pgn"; }
run_export() { exec "$qor" export games out.pgn; }

setup_backup() {
    base_setup "$1" 1000
    printf 'an older backup of today\r\n' >"$1/$(date +%Y%m%d).bck"
}
run_backup() { exec "$qor" backup .; }

setup_compress() { base_setup "$1" 1000; }
run_compress() { exec "$qor" compress games; }

setup_library() {
    base_setup "$1" 1000
    printf 'old positions' >"$1/LibFile2.dat"
    printf 'old games' >"$1/LibFile1.dat"
}
run_library() { exec "$qor" library build .; }
# A build cut off is done again, and must then leave what one that ran through leaves.
finish_library() { (cd "$1" && "$qor" library build . >/dev/null 2>&1) || true; }

setup_unix2dos() {
    base_setup "$1" 3
    # It writes only a new file: the one before is its absence.
    tr -d '\r' <"$1/big.pgn" >"$1/lf.pgn"
}
run_unix2dos() { exec "$qor" unix2dos lf.pgn dos.pgn; }

setup_genius() { base_setup "$1" 3; printf 'older' >"$1/out.gam"; }
run_genius() { exec "$qor" genius export games/0001.qor out.gam; }

setup_print() { base_setup "$1" 3; printf 'an older printout' >"$1/out.pdf"; }
run_print() { exec "$qor" print games/0001.qor out.pdf; }
# Each printout carries the time it was made: any whole PDF is the new file.
allowed_print() {
    [[ $2 == ./out.pdf ]] && head -c 5 "$1/$2" | grep -q '^%PDF-' &&
        tail -c 7 "$1/$2" | grep -q '%%EOF'
}

all_operations="resave import export backup compress library unix2dos genius print"

# Printing needs the desktop program beside qor.
operation_available() {
    [[ $1 != print ]] && return 0
    [[ -x $(dirname "$qor")/qorchess || -x $(dirname "$qor")/../shell/qorchess ]]
}

# "path<TAB>checksum" of every file below DIR, leaving out the temporary files of writes cut
# off (removed by the next write of their target), the import's marker and folder in the
# making, and the library's staged files and switch record (finished or dropped by the next
# load or build): the record of an interruption, not files of the user's.
snapshot() {
    (cd "$1" && find . \( -name '~*.tmp' -o -name '.qor-import' -o -name '.*.new-*' \
        -o -name 'Lib*.dat.new' -o -name 'LibFiles.switch' \) -prune \
        -o -type f -print0 | sort -z | xargs -0 -r sha1sum | awk '{ print $2 "\t" $1 }')
}

# Every file below DIR is as in OLD or as in NEW (snapshots), and no file present in both is
# gone; a file that is neither may be allowed by the operation's allowed_NAME. Prints each file
# that is neither; returns 1 if there is one.
check_old_or_new() {
    local dir=$1 old=$2 new=$3 op=${4:-} line path verdict=0
    while IFS= read -r line; do
        path=${line#  neither old nor new: }
        if [[ $path != "$line" ]] && declare -F "allowed_$op" >/dev/null &&
            "allowed_$op" "$dir" "$path"; then
            continue
        fi
        echo "$line"
        verdict=1
    done < <(compare_with "$dir" "$old" "$new")
    return $verdict
}

compare_with() {
    local dir=$1 old=$2 new=$3
    snapshot "$dir" | awk -F'\t' -v old="$old" -v new="$new" '
        BEGIN {
            while ((getline line < old) > 0) { split(line, f, "\t"); o[f[1]] = f[2] }
            while ((getline line < new) > 0) { split(line, f, "\t"); n[f[1]] = f[2] }
        }
        { seen[$1] = 1
          if (!($1 in o && o[$1] == $2) && !($1 in n && n[$1] == $2)) {
              print "  neither old nor new: " $1; bad = 1 } }
        END {
            for (p in o) if ((p in n) && !(p in seen)) { print "  lost: " p; bad = 1 }
            exit bad
        }'
}
