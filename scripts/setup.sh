#!/usr/bin/env bash
# Installs the Debian packages that building QOR Chess needs (only those missing) and builds
# everything into build/. Safe to run again: it then only rebuilds what changed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_BUILD_DIR:-$root/build}"

packages=(build-essential cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
          clang-format qt6-base-dev xvfb xauth x11-utils fonts-dejavu-core)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "setup: installing missing packages: ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "setup: these packages are missing and there is no sudo to install them:" >&2
        echo "       ${missing[*]}" >&2
        echo "       install them as root with apt-get, then run this script again." >&2
        exit 1
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
fi

options=(-DQOR_BUILD_SHELL=ON)

# A build folder keeps the generator it was made with; a new one uses Ninja.
generator=()
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    generator=(-G Ninja)
fi

cmake -S "$root" -B "$build" "${generator[@]}" "${options[@]}"
cmake --build "$build" -j "$(nproc)"
