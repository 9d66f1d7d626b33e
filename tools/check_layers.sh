#!/usr/bin/env bash
# Checks the layer order of src/: a folder includes only folders on a lower line of the order
# below (docs/architecture.md describes each layer). Folders on the same line do not include
# each other unless the pair is listed in BESIDE, in that one direction. Prints every include
# that breaks the order and fails; a folder under src/ that is not in the order fails too.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Bottom up, one line per layer.
LAYERS=(
  "platform"
  "ui"
  "format"
  "workspace"
  "input persist"
  "contents"
  "authoring preview"
  "dvdvr menuimport"
  "app"
  "cli gui"
)
# Same-line includes that are allowed, as "from:to". None so far.
BESIDE=()

declare -A level
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do level[$folder]=$i; done
done

failed=0
for pair in "${BESIDE[@]}"; do
  for other in "${BESIDE[@]}"; do
    if [[ "$other" == "${pair#*:}:${pair%%:*}" ]]; then
      echo "BESIDE lists $pair both ways: that is a cycle"
      failed=1
    fi
  done
done
for dir in src/*/; do
  folder=$(basename "$dir")
  if [[ -z "${level[$folder]+set}" ]]; then
    echo "src/$folder/: not in the layer order of tools/check_layers.sh"
    failed=1
  fi
done

while IFS=: read -r file line text; do
  from=${file#src/}
  from=${from%%/*}
  to=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
  [[ "$from" == "$to" ]] && continue
  [[ -z "${level[$from]+set}" ]] && continue  # reported above
  if [[ -z "${level[$to]+set}" ]]; then
    echo "$file:$line: includes $to/, which is not a folder of the layer order"
    failed=1
    continue
  fi
  if (( level[$to] < level[$from] )); then continue; fi
  if (( level[$to] == level[$from] )); then
    allowed=0
    for pair in "${BESIDE[@]}"; do [[ "$pair" == "$from:$to" ]] && allowed=1; done
    (( allowed )) && continue
    echo "$file:$line: $from/ includes $to/ beside it: ${text#"${text%%[![:space:]]*}"}"
  else
    echo "$file:$line: $from/ includes $to/ above it: ${text#"${text%%[![:space:]]*}"}"
  fi
  failed=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' src --include='*.h' --include='*.cpp' || true)

if (( failed )); then
  echo "layer check failed: see the order in tools/check_layers.sh and docs/architecture.md"
  exit 1
fi
echo "layer check: every include of src/ keeps the layer order"
