#!/bin/bash
# Installs the build into a temporary prefix and checks what a user gets there: the file list,
# the desktop entry and the metainfo as their validators see them, the manual page, and both
# programs started from the prefix (also once it is moved) finding their resources there.
# Usage: install_test.sh CMAKE BUILD_DIR GUI(0|1)
set -euo pipefail
cmake="$1"
build="$2"
gui="$3"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/nemra-install.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/nemra-cli
  share/man/man1/nemra-cli.1
  share/nemra/LOGO.BMP
  share/nemra/README.HTM
  share/nemra/README_EN.HTM
)
if [ "$gui" = 1 ]; then
  expected+=(
    bin/nemra
    share/applications/org.nemra.Nemra.desktop
    share/metainfo/org.nemra.Nemra.metainfo.xml
  )
  for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/nemra.png")
  done
fi
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$tmp/expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/installed"
diff -u "$tmp/expected" "$tmp/installed" || fail "the installed files differ from the list"

if [ "$gui" = 1 ]; then
  command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (package desktop-file-utils)"
  desktop-file-validate "$prefix/share/applications/org.nemra.Nemra.desktop" || fail "desktop entry"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.nemra.Nemra.metainfo.xml" >/dev/null ||
      fail "metainfo"
  fi
fi

# The manual page renders without a warning and describes every command --help lists.
export NEMRA_HOME="$tmp/home"
cli="$prefix/bin/nemra-cli"
page="$prefix/share/man/man1/nemra-cli.1"
warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
[ -z "$warnings" ] || fail "the manual page: $warnings"
# Whole outputs first: a reader that stops early would break the writer's pipe.
usage="$("$cli" --help)"
commands="$(awk '/^commands:/ {on = 1; next} on && /^  [a-z]/ {print $1} on && /^$/ {exit}' <<<"$usage")"
[ -n "$commands" ] || fail "nemra-cli --help lists no commands"
for c in $commands; do
  grep -qxF ".SS ${c//-/\\-}" "$page" || fail "the manual page lacks the command $c"
  help="$("$cli" "$c" --help)"
  first="$(head -n 1 <<<"$help" | sed 's/-/\\-/g')"
  grep -qF -- "$first" "$page" || fail "the manual page lacks the help of $c"
done

# Each program finds the resources of its own prefix, wherever the prefix lies.
check_prefix() {
  local root="$1"
  local out
  out="$(NEMRA_LANG=ja "$root/bin/nemra-cli" paths)" || fail "nemra-cli paths in $root: $out"
  grep -qx "help page    $root/share/nemra/README.HTM" <<<"$out" || fail "help page: $out"
  out="$(NEMRA_LANG=en "$root/bin/nemra-cli" paths)" || fail "nemra-cli paths in $root: $out"
  grep -qx "help page    $root/share/nemra/README_EN.HTM" <<<"$out" || fail "English help page: $out"
  grep -qx "logo         $root/share/nemra/LOGO.BMP" <<<"$out" || fail "logo: $out"
  if [ "$gui" = 1 ]; then
    local status=0
    QT_QPA_PLATFORM=offscreen timeout 3 "$root/bin/nemra" 2>"$tmp/gui.err" || status=$?
    [ "$status" = 124 ] || fail "nemra ended by itself (status $status): $(cat "$tmp/gui.err")"
    if grep -q "not found" "$tmp/gui.err"; then fail "nemra: $(cat "$tmp/gui.err")"; fi
  fi
}
check_prefix "$prefix"
mv "$prefix" "$tmp/moved"
check_prefix "$tmp/moved"

# Without the English page the English help falls back to the Japanese one.
rm "$tmp/moved/share/nemra/README_EN.HTM"
out="$(NEMRA_LANG=en "$tmp/moved/bin/nemra-cli" paths)" || fail "nemra-cli paths without README_EN.HTM: $out"
grep -qx "help page    $tmp/moved/share/nemra/README.HTM" <<<"$out" || fail "English help fallback: $out"

# A broken installation shows as one: the logo gone, both programs say so.
rm "$tmp/moved/share/nemra/LOGO.BMP"
status=0
out="$("$tmp/moved/bin/nemra-cli" paths)" || status=$?
[ "$status" = 1 ] || fail "nemra-cli paths without the logo: status $status"
grep -qx "logo         (missing)" <<<"$out" || fail "nemra-cli paths without the logo: $out"
if [ "$gui" = 1 ]; then
  QT_QPA_PLATFORM=offscreen timeout 3 "$tmp/moved/bin/nemra" 2>"$tmp/gui.err" || true
  grep -q "nemra: LOGO.BMP not found" "$tmp/gui.err" || fail "nemra without the logo: $(cat "$tmp/gui.err")"
fi
echo "installed and checked: ${#expected[@]} files"
