#!/usr/bin/env bash
# Checks that every .cpp under src/, tests/, bench/ and fuzz/ is named in the CMakeLists.txt
# that builds its tree, so a new file (a test above all) cannot be left out of the build
# unnoticed now that the sources are listed by name. Prints each missing file and fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

failed=0
check() {  # check CMAKELISTS PREFIX FILE...: FILE less PREFIX must appear in CMAKELISTS
  local lists=$1 prefix=$2
  shift 2
  for file in "$@"; do
    local name=${file#"$prefix"}
    if ! grep -qE "(^|[[:space:]])${name//./\\.}([[:space:]]|\)|$)" "$lists"; then
      echo "$file is not listed in $lists"
      failed=1
    fi
  done
}

mapfile -t src < <(find src -name '*.cpp' | sort)
mapfile -t tests < <(find tests -name '*.cpp' | sort)
mapfile -t bench < <(find bench -name '*.cpp' | sort)
mapfile -t fuzz < <(find fuzz -name '*.cpp' | sort)
check CMakeLists.txt "" "${src[@]}"
check tests/CMakeLists.txt tests/ "${tests[@]}"
check bench/CMakeLists.txt bench/ "${bench[@]}"
# The fuzz targets are listed by name without their extension.
for file in "${fuzz[@]}"; do
  name=$(basename "$file" .cpp)
  if ! grep -qw "$name" fuzz/CMakeLists.txt; then
    echo "$file is not listed in fuzz/CMakeLists.txt"
    failed=1
  fi
done
exit $failed
