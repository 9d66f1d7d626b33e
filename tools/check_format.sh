#!/usr/bin/env bash
# Checks that every C++ file git tracks is laid out as .clang-format says; with --fix it
# rewrites them instead. Tables laid out as the standards draw them sit between
# "// clang-format off" and "// clang-format on".
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (apt-get install clang-format)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
