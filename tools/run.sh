#!/usr/bin/env bash
# Builds the desktop program and starts it; arguments are passed on (-E, -M).
# The console front end is built beside it: build-run/nemra-cli.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/deps.sh"
nemra_ensure_packages "${NEMRA_BUILD_PACKAGES[@]}" "${NEMRA_GUI_PACKAGES[@]}" "${NEMRA_RUN_PACKAGES[@]}"
cmake -S "$root" -B "$root/build-run" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNEMRA_BUILD_TESTS=OFF -DNEMRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-run" >/dev/null
exec "$root/build-run/nemra" "$@"
