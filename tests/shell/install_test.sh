#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a Linux desktop needs of it: both
# programs and the launcher, the data, the desktop entry with its file types (checked by
# desktop-file-validate), the MIME type of game files (read by update-mime-database), the
# icon in the hicolor theme and the manual page of qor (rendered by man or groff). The
# checkers are used when they are installed.
#   install_test.sh <build-folder>
set -euo pipefail
build="$(realpath "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "install: $*" >&2
    exit 1
}

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log" ||
    fail "cmake --install failed: $(tail -3 "$scratch/install.log")"
usr="$scratch/root/usr"

for program in qorchess qor-chess qor; do
    [[ -x "$usr/bin/$program" ]] || fail "bin/$program is missing or not executable"
done
for file in share/qor-chess/ECO.dat share/applications/qor-chess.desktop \
    share/mime/packages/qor-chess.xml share/icons/hicolor/scalable/apps/qor-chess.svg \
    share/man/man1/qor.1; do
    [[ -s "$usr/$file" ]] || fail "$file is missing"
done
"$usr/bin/qor" --version | grep -q '^qor ' || fail "the installed qor does not run"

# The PNG icons have the size their folder names: width and height stand at bytes 16 to 23.
for size in 16 32 48 64 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/qor-chess.png"
    [[ -s "$png" ]] || fail "the ${size}x${size} icon is missing"
    dimensions="$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')"
    expected="0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
    [[ "$dimensions" == "$expected" ]] || fail "the ${size}x${size} icon measures $dimensions"
done

desktop="$usr/share/applications/qor-chess.desktop"
mimes="$(sed -n 's/^MimeType=//p' "$desktop")"
for type in application/x-qor-game application/x-chess-pgn; do
    [[ ";$mimes" == *";$type;"* ]] || fail "the desktop entry does not name $type"
done
grep -q '^Exec=qor-chess %f$' "$desktop" || fail "the desktop entry does not start the launcher"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the entry"
fi

if command -v update-mime-database >/dev/null; then
    mime="$scratch/mime"
    mkdir -p "$mime/packages"
    cp "$usr/share/mime/packages/qor-chess.xml" "$mime/packages/"
    update-mime-database "$mime" 2>"$scratch/mime.log" || fail "update-mime-database failed"
    [[ -s "$mime/application/x-qor-game.xml" ]] || fail "no application/x-qor-game type"
    grep -q '\*\.qor' "$mime/globs2" || fail "the type does not take *.qor"
fi

page="$usr/share/man/man1/qor.1"
# Every command of qor --help has its entry in the page.
commands="$("$usr/bin/qor" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z0-9-]*\) .*/\1/p')"
[[ -n "$commands" ]] || fail "qor --help lists no commands"
for command in $commands; do
    grep -q "^\.B ${command//-/\\\\-}\b" "$page" || fail "the manual page lacks $command"
done
if command -v groff >/dev/null; then
    warnings="$(groff -man -ww -z "$page" 2>&1)"
    [[ -z "$warnings" ]] || fail "groff warns about the manual page: $warnings"
fi
if command -v man >/dev/null; then
    rendered="$(MANWIDTH=80 man -l "$page" 2>"$scratch/man.log")" || fail "man -l failed"
    grep -q 'awaiting DIR' <<<"$rendered" || fail "man -l does not show the commands"
fi
echo "install: all files in place"
