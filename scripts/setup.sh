#!/usr/bin/env bash
# Installs the Debian packages that building QOR Chess needs (only those missing) and builds
# everything into build/. Safe to run again: it then only rebuilds what changed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QOR_BUILD_DIR:-$root/build}"

"$root/scripts/install-packages.sh" setup build-essential cmake ninja-build g++ libgtest-dev \
    libgmock-dev libbenchmark-dev clang-format qt6-base-dev xvfb xauth x11-utils fonts-dejavu-core \
    pgn-extract scid poppler-utils \
    stockfish \
    qt6-svg-dev desktop-file-utils shared-mime-info \
    libcurl4-openssl-dev libpugixml-dev libsecret-1-dev pkg-config python3 openssl

options=(-DQOR_BUILD_SHELL=ON)

# A build folder keeps the generator it was made with; a new one uses Ninja.
generator=()
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    generator=(-G Ninja)
fi

cmake -S "$root" -B "$build" "${generator[@]}" "${options[@]}"
cmake --build "$build" -j "$(nproc)"
