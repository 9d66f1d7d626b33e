#!/usr/bin/env bash
# Builds everything (tests and benchmarks included) and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/deps.sh"
nemra_ensure_packages "${NEMRA_BUILD_PACKAGES[@]}" "${NEMRA_GUI_PACKAGES[@]}" "${NEMRA_RUN_PACKAGES[@]}" "${NEMRA_TEST_PACKAGES[@]}"
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default "$@"
