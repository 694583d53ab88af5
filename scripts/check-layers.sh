#!/usr/bin/env bash
# Fails loudly if a logic library or the qor tool depends on Qt. Only shell/ may use Qt (and
# not shell/logic, the main window's rules); the logic must build, test and run without a
# desktop.
#
# Usage: scripts/check-layers.sh [BUILD_DIR]   (default: build/, configured with Ninja)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${QOR_BUILD_DIR:-$root/build}}"

failures=0
fail() {
    echo "check-layers: FAIL: $*" >&2
    failures=$((failures + 1))
}

if [[ ! -f "$build/build.ninja" ]]; then
    echo "check-layers: $build holds no Ninja build; run scripts/setup.sh first." >&2
    exit 1
fi

# Folder -> library target. A folder that exists must produce its library.
declare -A libraries=([platform]=qor_platform [core]=qor_core [game]=qor_game
                      [storage]=qor_storage [interchange]=qor_interchange [library]=qor_library
                      [reports]=qor_reports [tools]=qor_tools [shell/logic]=qor_shell_logic
                      [engine]=qor_engine [xfcc]=qor_xfcc
                      [reference]=qor_reference)
logic_folders=(platform core game storage interchange library reports tools shell/logic engine
               xfcc reference)

qt_pattern='qt[56]|-DQT_|libQt|/Qt[A-Z][A-Za-z]*([ /]|$)'

known_targets="$(ninja -C "$build" -t targets all | sed 's/:.*//')"
checked=()
for folder in "${logic_folders[@]}" cli; do
    [[ -f "$root/$folder/CMakeLists.txt" ]] || continue
    if [[ $folder == cli ]]; then target=qor; else target="${libraries[$folder]}"; fi
    if ! grep -qx "$target" <<<"$known_targets"; then
        fail "$folder/ exists but the build has no target $target"
        continue
    fi
    # Every compile, archive and link command that goes into the target and what it needs.
    if hits="$(ninja -C "$build" -t commands "$target" | grep -Ei -- "$qt_pattern")"; then
        fail "$target is built or linked with Qt:"
        sed 's/^/    /' <<<"$hits" | cut -c1-400 >&2
    fi
    checked+=("$target")
done

# The tool as built must not load Qt either (catches a library linked in by other means).
if [[ -x "$build/cli/qor" ]]; then
    if qt_libs="$(ldd "$build/cli/qor" | grep -i 'libqt')"; then
        fail "cli/qor loads Qt libraries:"
        echo "$qt_libs" >&2
    fi
else
    fail "$build/cli/qor has not been built"
fi

# No Qt header in the logic's or the tool's sources.
for folder in "${logic_folders[@]}" cli; do
    [[ -d "$root/$folder" ]] || continue
    if includes="$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*[>"])' \
                   --include='*.h' --include='*.cpp' "$root/$folder")"; then
        fail "Qt headers included in $folder/:"
        echo "$includes" >&2
    fi
done

if ((failures > 0)); then
    echo "check-layers: $failures failure(s): logic and the qor tool must not use Qt." >&2
    exit 1
fi
echo "check-layers: no Qt in ${checked[*]}"
