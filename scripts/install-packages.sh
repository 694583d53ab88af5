#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing, with apt-get (through sudo
# when not root). Usage: scripts/install-packages.sh WHO PACKAGE...
set -euo pipefail

who="$1"
shift
missing=()
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
((${#missing[@]} > 0)) || exit 0

echo "$who: installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "$who: these packages are missing and there is no sudo to install them:" >&2
    echo "       ${missing[*]}" >&2
    echo "       install them as root with apt-get, then run this script again." >&2
    exit 1
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
