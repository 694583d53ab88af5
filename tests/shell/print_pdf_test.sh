#!/usr/bin/env bash
# qor print end to end: a game of 110 move pairs and a comment of 100 characters written to
# PDF by the desktop program off screen, read back with pdftotext -layout. Skips (exit 77)
# when pdftotext is not installed.
#   print_pdf_test.sh <qor>
set -euo pipefail
qor="$(realpath "$1")"
command -v pdftotext >/dev/null || { echo "print: pdftotext is not installed; skipped"; exit 77; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Nothing of the user's: no launcher folder, so the shipped data is taken.
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "print: $*" >&2; exit 1; }

# Knights out and back, 220 plies: pairs 1 to 110 all read "Nf3 Nf6" or "Ng1 Ng8".
fs=$'\x1c'
comment="$(printf '%s' {0..9}{0..9} | cut -c1-100)"
game="$scratch/Long.qor"
longs=("Ng1-f3" "Ng8-f6" "Nf3-g1" "Nf6-g8")
shorts=("Nf3" "Nf6" "Ng1" "Ng8")
plies=220
{
    printf '%s\r\n' "Anne${fs}Bert${fs}Print test${fs}1.2.2026${fs}${fs}Ref 7${fs}${comment}${fs}U-"
    printf '%s\r\n' "$((plies + 1)) LEXW*"
    for ((id = plies + 1; id >= 2; id--)); do
        child=$((id == plies + 1 ? 0 : id + 1))
        k=$(((id - 2) % 4))
        printf '%s\r\n' "${id}${fs}$((id - 1))${fs}${child}${fs}${id}${fs}T${fs}${fs}${fs}${fs}${longs[k]}${fs}${shorts[k]}${fs}-1"
    done
    printf '%s\r\n' "1${fs}0${fs}2${fs}0${fs}T${fs}${fs}${fs}${fs}Start node${fs}Start${fs}-1"
} >"$game"

for diagram in "" --diagram; do
    pdf="$scratch/long$diagram.pdf"
    "$qor" print "$game" "$pdf" $diagram || fail "qor print $diagram exited $?"
    pdftotext -layout "$pdf" "$scratch/long.txt"
    pages="$(tr -cd '\f' <"$scratch/long.txt" | wc -c)"
    [[ $pages -eq 2 ]] || fail "$diagram: $pages pages, not 2"
    awk 'BEGIN { RS = "\f" } NR == 1' "$scratch/long.txt" >"$scratch/page1.txt"
    awk 'BEGIN { RS = "\f" } NR == 2' "$scratch/long.txt" >"$scratch/page2.txt"

    # The header rows in their order, each with its value.
    rows=("Game: +Ref 7" "White: +Anne" "Black: +Bert" "Event: +Print test" "Date: +1.2.2026"
          "Time: +\\*" "Result: +\\*")
    [[ -n $diagram ]] && rows+=("After: +110\\. \\.\\.\\. Ng8 +\\(ECO: A05\\)")
    previous=0
    for row in "${rows[@]}"; do
        line="$(grep -nE "$row\$" "$scratch/page1.txt" | head -1 | cut -d: -f1 || true)"
        [[ -n $line && $line -gt $previous ]] || fail "$diagram: no row \"$row\" after line $previous"
        previous=$line
    done
    [[ -n $diagram ]] || ! grep -q "After:" "$scratch/page1.txt" || fail "After row without diagram"

    # The comment as a line of 85 characters and one of 15. The preset font is wide: the end
    # of a full line may stand past the paper's edge, so the first line is read as far as it
    # is on the page.
    line1="$(grep -E "^ *${comment:0:40}" "$scratch/page1.txt" | head -1 | sed 's/^ *//' || true)"
    [[ -n $line1 && ${comment:0:85} == "$line1"* ]] || fail "$diagram: first comment line"
    grep -qE "^ *${comment:85}\$" "$scratch/page1.txt" || fail "$diagram: second comment line"

    # Pairs 1, 37 and 73 head the three columns on one line.
    first="$(grep -E '^ *1\. ' "$scratch/page1.txt" | head -1 || true)"
    [[ $first =~ ^\ *1\.\ +Nf3\ +Nf6\ +37\.\ +Nf3\ +Nf6\ +73\.\ +Nf3\ +Nf6$ ]] ||
        fail "$diagram: first row of the columns: \"$first\""
    # Where they stand, from the words' boxes: header rows are U/4 apart, the labels and the
    # first column at x = U, the other columns at 3U and 5U.
    pdftotext -f 1 -l 1 -bbox "$pdf" "$scratch/boxes.html"
    box() { grep -m1 -F ">$1</word>" "$scratch/boxes.html" | sed -E "s/.*$2=\"([0-9.]+)\".*/\1/"; }
    awk -v game="$(box Game: yMin)" -v white="$(box White: yMin)" -v label="$(box Game: xMin)" \
        -v c1="$(box 1. xMin)" -v c2="$(box 37. xMin)" -v c3="$(box 73. xMin)" -v d="$diagram" '
        function near(a, b) { return a - b < 1.5 && b - a < 1.5 }
        BEGIN {
            u = 4 * (white - game)
            if (!near(c2 - c1, 2 * u) || !near(c3 - c2, 2 * u) || (d == "" && !near(c1, label)))
                { printf "columns at %s, %s, %s with U = %s\n", c1, c2, c3, u; exit 1 }
        }' || fail "$diagram: the columns are not at U, 3U and 5U"
    grep -qE '^ *36\. +Ng1 +Ng8 +72\. +Ng1 +Ng8 +108\. *Ng1 +Ng8$' "$scratch/page1.txt" ||
        fail "$diagram: the last row of the columns"
    ! grep -q '109\.' "$scratch/page1.txt" || fail "$diagram: pair 109 on the first page"

    # The further document: moves only, from pair 109.
    grep -qE '^ *109\. *Nf3 +Nf6$' "$scratch/page2.txt" || fail "$diagram: pair 109 on page 2"
    grep -qE '^ *110\. *Ng1 +Ng8$' "$scratch/page2.txt" || fail "$diagram: pair 110 on page 2"
    ! grep -qE 'Game:|Anne' "$scratch/page2.txt" || fail "$diagram: header on page 2"
done

# A file that cannot be read: the program's message and exit 2, no PDF.
status=0
"$qor" print "$scratch/missing.qor" "$scratch/missing.pdf" 2>"$scratch/err.txt" || status=$?
[[ $status -eq 2 ]] || fail "a missing game exited $status"
grep -qF "Cannot restore from this file - absent or corrupt?" "$scratch/err.txt" ||
    fail "no message for a missing game: $(cat "$scratch/err.txt")"

# A PDF that cannot be written is told with the reason and exits 2: a file that takes no
# writing, a folder that is not there, and a full disk (a small file system of its own,
# where unshare allows one). An old PDF there stays as it was.
status=0
"$qor" print "$game" /proc/version 2>"$scratch/err.txt" || status=$?
[[ $status -eq 2 ]] || fail "printing into /proc/version exited $status"
grep -qF "Cannot write /proc/version: Permission denied" "$scratch/err.txt" ||
    fail "no reason for /proc/version: $(cat "$scratch/err.txt")"
status=0
"$qor" print "$game" "$scratch/none/x.pdf" 2>"$scratch/err.txt" || status=$?
[[ $status -eq 2 ]] || fail "printing into a missing folder exited $status"
grep -qF "Cannot write $scratch/none/x.pdf: No such file or directory" "$scratch/err.txt" ||
    fail "no reason for a missing folder: $(cat "$scratch/err.txt")"
if unshare -rm true 2>/dev/null; then
    status=0
    unshare -rm bash -c '
        mkdir -p "$1/full" && mount -t tmpfs -o size=12k none "$1/full" &&
        printf old >"$1/full/game.pdf" && head -c 6000 /dev/zero >"$1/full/filler" &&
        "$2" print "$3" "$1/full/game.pdf" 2>"$1/err.txt"; status=$?
        cmp -s <(printf old) "$1/full/game.pdf" || { echo "the old PDF changed"; exit 9; }
        exit $status' _ "$scratch" "$qor" "$game" || status=$?
    [[ $status -eq 2 ]] || fail "printing onto a full disk exited $status: $(cat "$scratch/err.txt")"
    grep -qF "No space left on device" "$scratch/err.txt" ||
        fail "no reason for a full disk: $(cat "$scratch/err.txt")"
fi

# Without the desktop program beside it, qor says so and exits 2.
mkdir -p "$scratch/alone"
cp "$qor" "$scratch/alone/qor"
status=0
"$scratch/alone/qor" print "$game" "$scratch/alone.pdf" 2>"$scratch/err.txt" || status=$?
[[ $status -eq 2 ]] || fail "qor without qorchess exited $status"
grep -q "qorchess" "$scratch/err.txt" || fail "no word of qorchess: $(cat "$scratch/err.txt")"
[[ ! -e $scratch/alone.pdf ]] || fail "a PDF without the desktop program"
echo "print: pages, rows, columns and the further document as laid out"
