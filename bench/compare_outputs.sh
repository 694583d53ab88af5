#!/usr/bin/env bash
# Runs the qor of two builds over the same inputs and compares every output byte for byte:
# stdout, stderr, exit status and every file a command writes. Both builds run in the same
# scratch path one after the other, so paths printed by either are alike.
#
# Usage: bench/compare_outputs.sh NEW_BUILD BASELINE_BUILD [--quick] [--games FILE.pgn]
#            [--pgn FILE]... [--jobs N] [--keep DIR] [--scratch DIR] [--no-new-corpus]
#            [--max-diffs N]
#   NEW_BUILD, BASELINE_BUILD  build folders (each with cli/qor)
#   --quick      the per-file texts over a sample of the games and at most 40 inputs of each
#                fuzz corpus (about two minutes); without it every game file (each in every
#                style, the other switches for a sample) and every input
#   --games      the PGN games to start from (default: BASELINE_BUILD/sample-games.pgn); the
#                corpus of five times as many games is made from them by bench/make_corpus.sh
#   --pgn FILE   a further PGN file for the import, list and export jobs (may be repeated)
#   --jobs       commands run side by side (default 4)
#   --keep DIR   keep both output trees in DIR/new and DIR/base for a closer look
#   --scratch DIR  work in DIR (one run at a time) instead of a new temporary folder: the
#                baseline's outputs stay there and are taken again by the next run whose
#                baseline, jobs and inputs are the same (same day), and the new build's stay
#   --no-new-corpus  leave out the fuzz-corpus folders of NEW_BUILD's source (so that one
#                scratch folder's baseline serves the builds of several checkouts)
#   --max-diffs  differences listed (default 60); the count of all is given
#
# Inputs besides the games: the seeds of fuzz/seeds/TARGET and any fuzz-corpus/TARGET folders
# of this checkout and of NEW_BUILD's source, each fed to the commands that read that kind of
# bytes; the sample files of tests/data. The game files every text command reads are made once
# by the baseline's import, so a difference in a text is the text's own.
#
# Exit status: 0 all outputs identical; 1 differences (each listed with the first differing
# line of each side) or a crash or time-out in the new build; 2 could not run.
set -uo pipefail
# The whole script is one block, read before it runs, so that a run is not upset by a newer
# version of the file written while it runs.
{

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"

usage() {
    sed -n '6,23p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

quick=0
games=""
jobs=4
keep=""
scratch=""
newcorpus=1
maxdiffs=60
positional=()
extra=()
while (($#)); do
    case "$1" in
        --quick) quick=1 ;;
        --games) games="$2"; shift ;;
        --pgn) extra+=("$(realpath "$2")"); shift ;;
        --jobs) jobs="$2"; shift ;;
        --keep) keep="$2"; shift ;;
        --scratch) scratch="$2"; shift ;;
        --no-new-corpus) newcorpus=0 ;;
        --max-diffs) maxdiffs="$2"; shift ;;
        -h|--help) usage ;;
        --*) echo "compare_outputs: unknown option $1" >&2; usage ;;
        *) positional+=("$1") ;;
    esac
    shift
done
((${#positional[@]} == 2)) || usage
newbuild="$(realpath "${positional[0]}")"
basebuild="$(realpath "${positional[1]}")"
for b in "$newbuild" "$basebuild"; do
    [[ -x "$b/cli/qor" ]] || { echo "compare_outputs: no $b/cli/qor" >&2; exit 2; }
done
[[ -n "$games" ]] || games="$basebuild/sample-games.pgn"
[[ -r "$games" ]] || { echo "compare_outputs: cannot read $games" >&2; exit 2; }
games="$(realpath "$games")"

# The source folder a build was configured from, for its own fuzz corpora.
source_of() {
    sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null
}

if [[ -n "$scratch" ]]; then
    # A scratch folder of one's own keeps the baseline's outputs for the next run with the same
    # inputs; the new build's stay there to be looked at.
    mkdir -p "$scratch" || exit 2
    T="$(realpath "$scratch")"
    for old in in run new home; do
        [[ -e "$T/$old" ]] && mv "$T/$old" "$T/.old-$old-$$"
    done
    (rm -rf "$T"/.old-* &)
    trap '(rm -rf "$T/run" &)' EXIT
else
    T="$(mktemp -d /tmp/qor-compare.XXXXXX)"
    # (Removing a hundred thousand files takes a while: it goes on after the verdict.)
    trap '(rm -rf "$T" &)' EXIT
fi
IN="$T/in"
RUN="$T/run"
mkdir -p "$IN"
export IN RUN
export LC_ALL=C.UTF-8 TZ=UTC
export HOME="$T/home" XDG_DATA_HOME="$T/home/.local/share" XDG_CONFIG_HOME="$T/home/.config"
export QOR_ENGINE=/nonexistent QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$T/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
started=$(date +%s)
say() { printf '[%3ds] %s\n' "$(($(date +%s) - started))" "$*" >&2; }

# ---------------------------------------------------------------------------------------------
# Inputs, shared by both runs.
base_qor="$basebuild/cli/qor"
cp "$games" "$IN/games.pgn"
cp "$basebuild/sample-games.pgn" "$IN/sample-games.pgn" 2>/dev/null
bash "$here/make_corpus.sh" "$IN/games.pgn" "$IN/corpus.pgn" 5 || exit 2
sed 's/$/\r/' "$IN/games.pgn" >"$IN/games-crlf.pgn"
for b in "$newbuild" "$basebuild"; do
    src="$(source_of "$b")"
    say "build $b: source ${src:-?} at $(git -C "${src:-/nonexistent}" log -1 --format='%h %cd' --date=format:%H:%M 2>/dev/null || echo '?')$(git -C "${src:-/nonexistent}" status --porcelain -uno 2>/dev/null | grep -q . && echo ' (with changes not committed)')"
done
say "inputs: $(grep -c '^\[Event ' "$IN/games.pgn") games, corpus of $(grep -c '^\[Event ' "$IN/corpus.pgn")"
# Game files made once by the baseline: plain, with variations, and the corpus.
"$base_qor" import "$IN/games.pgn" "$IN/games" --jobs 1 >/dev/null 2>&1
# (The import leaves games out of the position library unless asked; the two folders the
# library jobs read are asked.)
"$base_qor" import "$IN/games.pgn" "$IN/gamesv" --variations --jobs 1 --include-in-library >/dev/null 2>&1
"$base_qor" import "$IN/corpus.pgn" "$IN/big" --jobs 4 --include-in-library >/dev/null 2>&1
for d in games gamesv big; do
    rm -f "$IN/$d/.qor-import"
    [[ -n "$(ls "$IN/$d" 2>/dev/null | head -1)" ]] || { echo "compare_outputs: the baseline imported nothing into $d" >&2; exit 2; }
done
# Game files as users have them: the reader's sample layouts and seeds.
mkdir -p "$IN/user"
for f in "$root"/tests/data/storage/*.qor "$root"/tests/data/compress/*.qor \
    "$root"/fuzz/seeds/load_game_fuzz/*; do
    [[ -f "$f" ]] && cp "$f" "$IN/user/$(basename "$f" .qor).qor"
done
# A few users' PGN files in the styles of servers and desktop databases.
mkdir -p "$IN/pgn"
for f in "$root"/tests/data/pgn/*.pgn "$root"/tests/data/pgn/annotated/*.pgn ${extra[@]+"${extra[@]}"}; do
    [[ -f "$f" ]] && cp "$f" "$IN/pgn/"
done
"$base_qor" import "$IN/pgn/lichess-study.pgn" "$IN/study" --variations --jobs 1 --include-in-library >/dev/null 2>&1
rm -f "$IN/study/.qor-import"
# The ECO table the program ships, given explicitly.
mkdir -p "$IN/eco"
cp "$root"/data/seed/ECO.dat "$root"/data/seed/ECO.lib "$root"/data/seed/ECOHash.dat "$IN/eco/" 2>/dev/null
# Fixed times for the folders whose reports show them.
find "$IN" -name '*.qor' -exec touch -d '2026-12-01 12:00:00 UTC' {} +

# Fuzz corpora: seeds of this checkout, then any grown corpus here or in the new build's source.
corpus_files() {  # TARGET -> the inputs, one a line, sampled in quick mode
    local target="$1"
    local dirs=("$root/fuzz/seeds/$target" "$root/fuzz-corpus/$target")
    local src
    src="$(source_of "$newbuild")"
    [[ -n "$src" && "$src" != "$root" ]] && ((newcorpus)) && dirs+=("$src/fuzz-corpus/$target")
    # The inputs a fuzzer found crashing (crashes/TARGET-crash-...) are always taken.
    for d in "${dirs[@]}"; do
        [[ -d "$d/../crashes" ]] && find "$d/../crashes" -maxdepth 1 -type f -name "$target-*"
    done | sort -u
    local list n
    list="$(for d in "${dirs[@]}"; do [[ -d "$d" ]] && find "$d" -maxdepth 1 -type f; done | sort -u)"
    [[ -n "$list" ]] || return 0
    n=$(printf '%s\n' "$list" | wc -l)
    if ((quick && n > 40)); then
        printf '%s\n' "$list" | awk -v n="$n" 'NR % int(n / 40 + 1) == 1' | head -40
    else
        printf '%s\n' "$list"
    fi
}
mkdir -p "$IN/fuzz"
for target in pgn_import_fuzz pgn_listing_fuzz clipboard_continuation_fuzz load_game_fuzz \
    game_text_fuzz folder_export_fuzz game_line_summary_fuzz genius_fuzz eco_table_fuzz \
    fen_fuzz move_token_fuzz library_load_fuzz tra_fuzz server_record_fuzz uci_info_fuzz \
    xfcc_reply_fuzz pgn_tokenizer_fuzz; do
    mkdir -p "$IN/fuzz/$target"
    i=0
    while IFS= read -r f; do
        [[ -n "$f" ]] || continue
        i=$((i + 1))
        cp "$f" "$IN/fuzz/$target/$(printf '%05d' "$i")"
    done < <(corpus_files "$target")
done
touch -d '2026-12-01 12:00:00 UTC' "$IN"/fuzz/*/*
say "fuzz inputs: $(find "$IN/fuzz" -type f | wc -l)"

# ---------------------------------------------------------------------------------------------
# The jobs: one a line, "NAME<TAB>COMMANDS". COMMANDS run by bash in RUN/NAME/, with $Q the
# qor under test and q OUT ARGS... writing qor's stdout, stderr and status to OUT.out,
# OUT.err and OUT.rc. A job's files are everything it leaves in its folder.
jobsfile="$T/jobs"
: >"$jobsfile"
job() { printf '%s\t%s\n' "$1" "${2//$'\n'/ }" >>"$jobsfile"; }  # commands end lines with ";"

sample() {  # FOLDER -> "FILE WIDE" lines: the game files the per-file texts read, and whether
    # each gets every switch, diagram and printout too (a sample of them; the rest gets every
    # style with and without comments, resave and Genius). Quick mode reads only that sample.
    ls "$1"/*.qor | awk -v quick="$quick" '{ wide = NR <= 8 || NR % (quick ? 150 : 40) == 0 }
        quick && !wide { next } { print $0, wide }'
}

# Import: one job and several, with and without variations, ranges and options.
# (Quick mode imports the corpus and the CR LF copy once each.)
for src in games games-crlf corpus; do
    if ((quick == 0)) || [[ $src == games ]]; then
        job "import-$src-j1" "q run import \$IN/$src.pgn d --jobs 1"
        job "import-$src-var-j1" "q run import \$IN/$src.pgn d --jobs 1 --variations"
        job "import-$src-var-j4" "q run import \$IN/$src.pgn d --jobs 4 --variations"
    fi
    if ((quick == 0)) || [[ $src != games-crlf ]]; then
        job "import-$src-jdef" "q run import \$IN/$src.pgn d"
    else
        job "import-$src-var-jdef" "q run import \$IN/$src.pgn d --variations"
    fi
    job "list-$src" "q run list \$IN/$src.pgn"
done
job "import-range" "q run import \$IN/games.pgn d --from 17 --to 333 --include-in-library --jobs 3"
job "import-range-var" "q run import \$IN/games.pgn d --from 1500 --to 2000 --variations"
job "import-bad-range" "q run import \$IN/games.pgn d --from 30 --to 10"
job "import-exists" "mkdir d; q run import \$IN/games.pgn d"
job "import-resume" "mkdir d; q run import \$IN/games.pgn d --to 50; touch d/.qor-import; q run2 import \$IN/games.pgn d --resume"
for f in "$IN"/pgn/*.pgn; do
    b="$(basename "$f" .pgn)"
    job "import-user-$b" "q plain import $f d --jobs 1; q var import $f v --variations --jobs 1; q list list $f"
    for lang in Espanol Francais Deutsch; do
        job "import-user-$b-$lang" "q run import $f d --language $lang --jobs 2"
    done
done

# Export: every option, one job and several, over the plain, variation and big folders.
for src in games gamesv study big; do
    if ((quick)) && [[ $src == big ]]; then
        job "export-$src-default" "q run export \$IN/$src out.pgn"
        job "export-$src-all" "q run export \$IN/$src out.pgn --variations --ccsnt --eco \$IN/eco --jobs 1"
        continue
    fi
    job "export-$src-default" "q run export \$IN/$src out.pgn"
    job "export-$src-j1-eco" "q run export \$IN/$src out.pgn --jobs 1 --eco \$IN/eco"
    job "export-$src-noeco" "q run export \$IN/$src out.pgn --eco \$IN/nothing"
    job "export-$src-nocomments" "q run export \$IN/$src out.pgn --no-comments --jobs 3"
    job "export-$src-variations" "q run export \$IN/$src out.pgn --variations --ccsnt --jobs 1"
    job "export-$src-filters" "q run export \$IN/$src out.pgn --mine --completed --keep-site"
    job "export-$src-all" "q run export \$IN/$src out.pgn --mine --keep-site --variations --ccsnt --no-comments --eco \$IN/eco --jobs 8"
done
job "export-user" "q run export \$IN/user out.pgn --variations --ccsnt; q nc export \$IN/user out2.pgn --no-comments --jobs 1"

# ECO, show, reports over whole folders.
for src in games gamesv user study big; do
    job "eco-$src" "q run eco --eco \$IN/eco \$IN/$src/*.qor; q shipped eco \$IN/$src/*.qor"
    job "show-$src" "q run show \$IN/$src/*.qor"
    job "reports-$src" "q results results \$IN/$src; q inprog results \$IN/$src --in-progress;
        q summary summary \$IN/$src; q summary-all summary \$IN/$src --fields white,black,event,start,end,ref,comment,result;
        q summary-mine summary \$IN/$src --mine; q find summary \$IN/$src --find an --in players,event,ref;
        q sounds summary \$IN/$src --find Smith --sounds-like;
        q ages ages \$IN/$src; q ages-name ages \$IN/$src --by-name;
        q awaiting awaiting \$IN/$src --today 2027-01-01; q awaiting-clocks awaiting \$IN/$src --today 2027-01-01 --clocks --sort per-move;
        q awaiting-wait awaiting \$IN/$src --today 2027-01-01 --sort wait;
        q search search \$IN/$src e4; q search-case search \$IN/$src Kh1 --match-case;
        q search-nomoves search \$IN/$src Internet --no-moves; q search-mine search \$IN/$src a --mine"
    if ((quick)) && [[ $src == big ]]; then
        job "library-$src" "cp -rp \$IN/$src g; q build library build g; q find-e4 library find g e4;
            q find-game library find g --game \$(ls g/*.qor | head -1) --ply 8"
        continue
    fi
    job "library-$src" "cp -rp \$IN/$src g; q build library build g; q find-start library find g;
        q find-e4 library find g e4; q find-sicilian library find g e4 c5 Nf3;
        q find-fen library find g 'rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2';
        q find-game library find g --game \$(ls g/*.qor | head -1) --ply 8;
        cp -rp \$IN/$src h; q build10 library build h --depth 10; q find10 library find h d4"
    job "compress-$src" "cp -rp \$IN/$src g; q run compress g; q again compress g; q show show g/*.qor"
    job "backup-$src" "mkdir s; cp -rp \$IN/$src s/games; q run backup s"
done

# A library whose games were changed or removed after it was built.
job "library-changed" "cp -rp \$IN/gamesv g; q build library build g; rm g/0003.qor g/0150.qor;
    echo >>g/0007.qor; touch -d '2026-12-02 12:00:00 UTC' g/0005.qor g/0007.qor; q e4 library find g e4;
    q d4 library find g d4; q start library find g; q game5 library find g --game \$IN/gamesv/0005.qor --ply 6;
    q game3 library find g --game \$IN/gamesv/0003.qor --ply 4; q rebuild library build g; q again library find g e4"

# Per-file texts, diagrams, printouts, resave and Genius.
styles="pgn newlines semicolons correspondence details variations html international"
for src in games gamesv user study; do
    while read -r f wide; do
        b="$(basename "$f" .qor)"
        cmd=""
        for s in $styles; do
            cmd+="q $s text $f $s; q $s-c text $f $s --comments; "
        done
        cmd+="q diag diagram $f --text; q resave resave $f out.qor; "
        cmd+="q gexp genius export $f out.gam && q gimp genius import out.gam back.qor; "
        if ((wide)); then
            cmd+="q pgn-var text $f pgn --pgn-variations --ccsnt --comments --eco \$IN/eco; "
            cmd+="q pgn-noeco text $f pgn --eco \$IN/nothing; "
            cmd+="q corr4 text $f correspondence --pairs 4; q corr0 text $f correspondence --pairs 0; "
            cmd+="q corr7 text $f correspondence --pairs 7 --comments; "
            cmd+="q newlines-long text $f newlines --long --language Deutsch; "
            cmd+="q semi-fr text $f semicolons --language Francais --international; "
            cmd+="q var-num text $f variations --numbers --comments --language Espanol; "
            cmd+="q html-app text $f html --applets --numbers --comments; "
            cmd+="q diag5 diagram $f --ply 5 --text; "
            cmd+="q tra diagram $f --tra $root/data/seed/AlphaDia.tra; "
            cmd+="q tra-black diagram $f --ply 3 --tra $root/data/seed/AlphaDia.tra --black --no-border; "
            cmd+="q eco eco --eco \$IN/eco $f; q show show $f; "
            cmd+="q print print $f out.pdf; q print-diagram print $f diagram.pdf --diagram"
        fi
        job "file-$src-$b" "$cmd"
    done < <(sample "$IN/$src")
done

# Positions: fen, moves and perft from the initial position and odd ones.
job "positions" "q fen fen; q fen-moves fen e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6;
    q moves moves; q moves-ruy moves e4 e5 Nf3 Nc6 Bb5; q perft4 perft 4;
    q kiwi perft 3 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1';
    q kiwi-moves moves 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1';
    q promo moves '1r2kr2/P1P3P1/8/8/8/8/1p4p1/R3K2N w Q - 0 1';
    q promo-b moves '1r2kr2/P1P3P1/8/8/8/8/1p4p1/R3K2N b Q - 0 1';
    q ep fen 'rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3' exf6;
    q mate moves f3 e5 g4 Qh4; q stale moves '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1';
    q bad fen '8/8/8/8/8/8/8/8 w - - 0 1'; q badmove moves e5; q castle fen e4 e5 Nf3 Nc6 Bc4 Nf6 O-O 0-0 o-o;
    q forms moves Ng1-f3 g8f6 e2e4 e7e5 e4e5"
# The build's other programs that write files: the ECO table maker and the sample games.
job "make-eco" "mkdir out; \$B/devtools/qor_make_eco $root/data/eco out >make.out 2>make.err; echo \$? >make.rc"
job "sample-games" "\$B/bench/sample_games/qor_sample_games out.pgn 300 7 >make.out 2>make.err; echo \$? >make.rc;
    cmp -s \$B/sample-games.pgn \$IN/sample-games.pgn; echo \$? >built-same-as-baseline.rc"
job "unix2dos" "q run unix2dos \$IN/games.pgn out.pgn; q again unix2dos out.pgn out.pgn; q crlf unix2dos \$IN/games-crlf.pgn out2.pgn"

# The fuzz corpora, each fed to the commands that read its kind of bytes.
fz() { find "$IN/fuzz/$1" -type f | sort; }
while IFS= read -r f; do
    b="$(basename "$f")"
    job "fz-pgn_import-$b" "tail -c +2 $f >in.pgn; l=\$(od -An -tu1 -N1 $f | tr -d ' '); l=\${l:-0};
        lang=(English Espanol Francais Deutsch); q imp import in.pgn d --jobs 1 --language \${lang[\$((l & 3))]};
        q var import in.pgn v --variations --jobs 2; q whole import $f w --jobs 1; q list list in.pgn"
done < <(fz pgn_import_fuzz)
for t in pgn_listing_fuzz clipboard_continuation_fuzz pgn_tokenizer_fuzz; do
    while IFS= read -r f; do
        job "fz-$t-$(basename "$f")" "q list list $f; q imp import $f d --jobs 1 --variations"
    done < <(fz "$t")
done
for t in load_game_fuzz game_text_fuzz folder_export_fuzz game_line_summary_fuzz; do
    while IFS= read -r f; do
        b="$(basename "$f")"
        cmd="mkdir g; cp -p $f g/game.qor; q show show g/game.qor; q resave resave g/game.qor out.qor; "
        for s in $styles; do cmd+="q $s text g/game.qor $s --comments; "; done
        cmd+="q pgnv text g/game.qor pgn --pgn-variations --ccsnt --eco \$IN/eco; "
        cmd+="q diag diagram g/game.qor --text; q eco eco --eco \$IN/eco g/game.qor; "
        cmd+="q export export g out.pgn --variations --ccsnt --eco \$IN/eco; q exportf export g out2.pgn --mine --completed; "
        cmd+="q summary summary g; q results results g; q awaiting awaiting g --today 2027-01-01 --clocks; "
        cmd+="q search search g e; q gexp genius export g/game.qor out.gam; "
        cmd+="q lib library build g; q find library find g e4"
        job "fz-$t-$b" "$cmd"
    done < <(fz "$t")
done
while IFS= read -r f; do
    job "fz-genius-$(basename "$f")" "q imp genius import $f out.qor && q show show out.qor && q exp genius export out.qor back.gam"
done < <(fz genius_fuzz)
while IFS= read -r f; do
    # Four bytes of length, that many bytes of ECO.dat, the rest ECO.lib.
    job "fz-eco_table-$(basename "$f")" "mkdir e; n=\$(od -An -tu4 -N4 $f | tr -d ' '); n=\${n:-0};
        tail -c +5 $f | head -c \$n >e/ECO.dat; tail -c +\$((5 + \$(stat -c %s e/ECO.dat))) $f >e/ECO.lib;
        q eco eco --eco e \$(ls \$IN/games/*.qor | head -20); q text text \$IN/games/0001.qor pgn --eco e"
done < <(fz eco_table_fuzz)
while IFS= read -r f; do
    job "fz-fen-$(basename "$f")" "fen=\$(head -n1 $f | tr -d '\r' | head -c 255); q fen fen \"\$fen\"; q moves moves \"\$fen\"; q perft perft 2 \"\$fen\""
done < <(fz fen_fuzz)
while IFS= read -r f; do
    job "fz-move_token-$(basename "$f")" "tok=\$(tail -c +2 $f | head -n1 | tr -d '\r\0'); q moves moves \"\$tok\"; q moves-b moves e4 \"\$tok\"; q fen fen e4 Nf6 e5 d5 \"\$tok\""
done < <(fz move_token_fuzz)
while IFS= read -r f; do
    # Two bytes of length, one of piece size, LibFile1.dat, the rest LibFile2.dat.
    job "fz-library_load-$(basename "$f")" "cp -rp \$IN/games g; q build library build g >/dev/null; n=\$(od -An -tu2 -N2 $f | tr -d ' '); n=\${n:-0};
        tail -c +4 $f | head -c \$n >g/LibFile1.dat; tail -c +\$((4 + \$(stat -c %s g/LibFile1.dat))) $f >g/LibFile2.dat;
        q find library find g e4; rm -f g/LibHash.dat; q find-nohash library find g d4"
done < <(fz library_load_fuzz)
while IFS= read -r f; do
    job "fz-tra-$(basename "$f")" "q tra diagram \$IN/games/0001.qor --tra $f; q tra-b diagram \$IN/games/0002.qor --tra $f --black --no-border"
done < <(fz tra_fuzz)
while IFS= read -r f; do
    job "fz-server_record-$(basename "$f")" "mkdir g; cp -p \$IN/games/0001.qor g/game.qor; cp -p $f g/game.xfcc; q aw awaiting g --today 2027-01-01 --clocks; q aw2 awaiting g --today 2027-01-01 --sort per-move"
done < <(fz server_record_fuzz)

# Analysis: a stand-in engine that answers every search with the lines of one engine-output
# input (QOR_FAKE_INFO), and Stockfish on one thread to a fixed depth where it is installed.
cat >"$IN/fake-engine" <<'EOF'
#!/usr/bin/env bash
while IFS= read -r line; do
    case "$line" in
        uci) echo "id name Stand-in"; echo "uciok" ;;
        isready) echo "readyok" ;;
        go*) cat "$QOR_FAKE_INFO"; echo; grep -q '^bestmove' "$QOR_FAKE_INFO" || echo "bestmove e2e4" ;;
        quit) exit 0 ;;
    esac
done
EOF
chmod +x "$IN/fake-engine"
while IFS= read -r f; do
    job "fz-uci_info-$(basename "$f")" "export QOR_FAKE_INFO=$f; q start analyse --fen 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' --engine \$IN/fake-engine --lines 2;
        q game analyse \$IN/games/0001.qor --ply 0 --engine \$IN/fake-engine --depth 3"
done < <(fz uci_info_fuzz)
stockfish="$(PATH="$PATH:/usr/games" command -v stockfish)"
if [[ -n "$stockfish" ]]; then
    for f in "$IN"/games/0001.qor "$IN"/gamesv/0002.qor "$IN"/games/0100.qor; do
        job "analyse-$(basename "$(dirname "$f")")-$(basename "$f" .qor)" "q ply analyse $f --ply 12 --depth 8 --lines 2 --engine $stockfish;
            q last analyse $f --depth 6 --engine $stockfish"
    done
    job "analyse-fen" "q mate analyse --fen '6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1' --depth 8 --engine $stockfish"
fi

# Correspondence server: the stand-in server of the tests on a loopback port, fetched from and
# listed; its port is masked in what the job leaves. The replies of the fuzz corpus are given
# by it as they are.
cat >"$IN/two-games.json" <<'EOF'
{"password": "Pa55-w0rd!", "games": [
  {"id": "101", "white": "Me", "black": "Otto", "event": "WS/1", "site": "ICCF",
   "myTurn": true, "hasWhite": true, "daysPlayer": 20, "moves": "1.e4 e5", "result": "Ongoing"},
  {"id": "102", "white": "Anna", "black": "Me", "event": "WS/1", "myTurn": false,
   "hasWhite": false, "moves": "1.d4", "result": "Ongoing"},
  {"id": "103", "white": "Me", "black": "Bert", "event": "WS/2", "myTurn": false,
   "hasWhite": true, "moves": "1.e4 c5 2.Nf3 d6 3.d4 cxd4 4.Nxd4 Nf6 5.Nc3 a6", "result": "Ongoing"}]}
EOF
xfcc_job() {  # NAME SCENARIO.json
    job "$1" "mkdir start; python3 $root/tests/data/xfcc/mock_server.py $2 port server.log & server=\$!;
        for i in \$(seq 200); do [[ -s port ]] && break; sleep 0.05; done; port=\$(cat port);
        cd start; { printf 'SYEa\`\\r\\nFFFFFFFF\\r\\n'; for k in 1 2 3 4 5 6 7 8; do printf '&%s File %s\\r\\n' \$k \$k; done;
        printf 'Xfcc\\tICCF\\thttp://127.0.0.1:%s/xfccbasic.asmx\\tme\\r\\n' \$port; } >RIDUZURE.INI;
        export QOR_XFCC_PASSWORD='Pa55-w0rd!';
        q ../fetch xfcc fetch ICCF --timeout 10; q ../status xfcc status ICCF; q ../again xfcc status ICCF --fetch --timeout 10;
        q ../awaiting awaiting . --today 2027-01-01 --clocks; cd ..; kill \$server; wait;
        rm -f port; grep -rlF \":\$port\" . | xargs -r sed -i \"s/:\$port/:PORT/g\""
}
if command -v python3 >/dev/null && [[ -f "$root/tests/data/xfcc/mock_server.py" ]]; then
    xfcc_job "xfcc-two-games" "\$IN/two-games.json"
    mkdir -p "$IN/xfcc"
    while IFS= read -r f; do
        python3 -c 'import json, sys; print(json.dumps({"mode": "raw", "raw": open(sys.argv[1], "rb").read().decode("utf-8", "replace")}))' \
            "$f" >"$IN/xfcc/$(basename "$f").json"
        xfcc_job "fz-xfcc_reply-$(basename "$f")" "$IN/xfcc/$(basename "$f").json"
    done < <(fz xfcc_reply_fuzz)
fi

say "$(wc -l <"$jobsfile") jobs per build"

# ---------------------------------------------------------------------------------------------
# Running the jobs of one build into RUN, then moving the tree aside.
q() {
    local out="$1"
    shift
    timeout -k 5 120 "$Q" "$@" >"$out.out" 2>"$out.err"
    local rc=$?
    echo "$rc" >"$out.rc"
    return "$rc"
}
run_job() {
    local line="$1" name cmd
    name="${line%%$'\t'*}"
    cmd="${line#*$'\t'}"
    mkdir -p "$RUN/$name"
    cd "$RUN/$name" || return
    bash -c "$cmd" >.job.out 2>.job.err
    [[ -s .job.out ]] || rm -f .job.out
    [[ -s .job.err ]] || rm -f .job.err
}
export -f q run_job

run_build() {  # BUILD DEST
    export B="$1" Q="$1/cli/qor"
    rm -rf "$RUN"
    mkdir -p "$RUN"
    tr '\n' '\0' <"$jobsfile" | xargs -0 -P "$jobs" -n 1 bash -c 'run_job "$1"' _ 2>"$T/xargs.err"
    # A PDF carries the time it was made.
    find "$RUN" -name '*.pdf' -exec env LC_ALL=C sed -i 's|/CreationDate (D:[0-9Z+-]*)|/CreationDate (D:0)|' {} +
    # A full disk (or a scratch folder that went away) would pass for a difference: a run that
    # could not write every job's outputs does not count.
    local made wanted
    made=$(find "$RUN" -mindepth 1 -maxdepth 1 -type d | wc -l)
    wanted=$(cut -f1 "$jobsfile" | sort -u | wc -l)
    if ((made != wanted)) || grep -q 'No space left' "$T/xargs.err" ||
        grep -rqs --include='*.err' 'No space left on device' "$RUN"; then
        echo "compare_outputs: the run of $1 could not write its outputs ($made of $wanted jobs;" \
            "$(df -h "$T" | awk 'NR == 2 {print $4}') free in $T)" >&2
        head -3 "$T/xargs.err" >&2
        exit 2
    fi
    mv "$RUN" "$2"
}

# The baseline's outputs depend on its programs, the jobs, the inputs and the day alone.
key="$({
    md5sum "$basebuild/cli/qor" "$basebuild/shell/qorchess" "$basebuild/devtools/qor_make_eco" \
        "$basebuild/bench/sample_games/qor_sample_games" 2>/dev/null
    md5sum "$jobsfile"
    date -u +%F
    cd "$T" && find in -type f -print0 | sort -z | xargs -0 md5sum
} | md5sum)"
if [[ -n "$scratch" && -d "$T/base" && "$(cat "$T/base.key" 2>/dev/null)" == "$key" ]]; then
    say "the baseline's outputs of the last run with these inputs are taken again"
else
    say "running the baseline: $basebuild"
    rm -f "$T/base.key"
    [[ -e "$T/base" ]] && mv "$T/base" "$T/.old-base-$$" && (rm -rf "$T/.old-base-$$" &)
    run_build "$basebuild" "$T/base"
    [[ -n "$scratch" ]] && echo "$key" >"$T/base.key"
fi
say "running the new build: $newbuild"
run_build "$newbuild" "$T/new"
say "comparing"

# ---------------------------------------------------------------------------------------------
# Comparing the two trees.
report="$T/report"
: >"$report"
first_line() {  # FILE-BASE FILE-NEW -> the first differing line of each
    local a="$1" b="$2" at line
    at="$(cmp "$a" "$b" 2>/dev/null | head -1)"
    if [[ "$at" == *"EOF on"* ]]; then
        line="$(wc -l <"$(echo "$at" | sed -n 's/.*EOF on \([^ ]*\).*/\1/p')" 2>/dev/null)"
        line=$((line + 1))
    else
        line="$(echo "$at" | sed -n 's/.*line \([0-9]*\).*/\1/p')"
    fi
    [[ -n "$line" ]] || line=1
    printf '  line %s (%s)\n' "$line" "$(echo "$at" | sed -n -e 's/.*differ: \(byte [0-9]*\).*/\1/p' -e 's/.*\(EOF on\).*/end of one file/p')"
    printf '    base: %s\n' "$(sed -n "${line}p" "$a" | cut -c1-200 | cat -v)"
    printf '    new:  %s\n' "$(sed -n "${line}p" "$b" | cut -c1-200 | cat -v)"
}
ndiff=0
: >"$T/differing"
while IFS= read -r rel; do
    echo "$rel" >>"$T/differing"
    ndiff=$((ndiff + 1))
    ((ndiff <= maxdiffs)) || continue
    a="$T/base/$rel"
    b="$T/new/$rel"
    if [[ ! -e "$a" ]]; then
        echo "ONLY NEW: $rel" >>"$report"
    elif [[ ! -e "$b" ]]; then
        echo "ONLY BASE: $rel" >>"$report"
    elif [[ -d "$a" || -d "$b" ]]; then
        echo "KIND: $rel (a folder on one side only)" >>"$report"
    else
        echo "DIFF: $rel" >>"$report"
        first_line "$a" "$b" >>"$report"
    fi
done < <(
    cd "$T" || exit
    diff -rq --no-dereference base new 2>&1 |
        sed -n -e 's|^Files base/\(.*\) and new/.* differ$|\1|p' \
            -e 's|^Only in base/*\([^:]*\): \(.*\)$|\1/\2|p' \
            -e 's|^Only in new/*\([^:]*\): \(.*\)$|\1/\2|p' \
            -e 's|^File base/\(.*\) is a .* while file new/.*$|\1|p' |
        sed 's|^/||' | sort -u
)

say "compared: $ndiff differing outputs"
# Crashes and time-outs of the new build count even where the baseline crashes alike.
crashes="$(cd "$T/new" && grep -rlE '^(12[4-9]|1[3-9][0-9]|2[0-9][0-9])$' --include='*.rc' . 2>/dev/null | sort)"
ncrash=0
if [[ -n "$crashes" ]]; then
    while IFS= read -r c; do
        ncrash=$((ncrash + 1))
        ((ncrash <= maxdiffs)) || continue
        echo "CRASH/TIMEOUT (status $(cat "$T/new/$c")): ${c#./}" >>"$report"
    done <<<"$crashes"
fi

say "crash check done"
if [[ -n "$keep" && -z "$scratch" ]]; then
    mkdir -p "$keep"
    rm -rf "$keep/base" "$keep/new" "$keep/in"
    mv "$T/base" "$T/new" "$T/in" "$keep/"
fi

njobs=$(wc -l <"$jobsfile")
nfiles=$(find "${keep:-$T}/new" -type f 2>/dev/null | wc -l)
if ((ndiff == 0 && ncrash == 0)); then
    say "IDENTICAL: $njobs jobs, $nfiles output files ($([[ $quick == 1 ]] && echo quick || echo full))"
    exit 0
fi
cat "$report"
((ndiff > maxdiffs)) && echo "... and $((ndiff - maxdiffs)) more differences"
if ((ndiff > 0)); then
    # Which outputs differ, by kind: the job without its file or game name, and the output.
    echo "Differing outputs by kind:"
    sed -e 's|^\([a-z_]*-[a-z_]*\)[^/]*/|\1*/|' -e 's|/.*/|/*/|' "$T/differing" | sort | uniq -c |
        sort -rn | head -25
fi
say "DIFFERENT: $ndiff differing outputs, $ncrash crashes or time-outs, in $njobs jobs, $nfiles output files"
exit 1
}
