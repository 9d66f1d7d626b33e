# Sourced by run.sh and test.sh: makes sure the Debian packages the build needs are there.
# As root the missing ones are installed with apt-get; otherwise the apt line is printed.
nemra_ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Run:  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

# gettext: msgfmt compiles the English catalog.
NEMRA_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config gettext)
NEMRA_GUI_PACKAGES=(qt6-base-dev qt6-translations-l10n libgl1-mesa-dev fonts-noto-cjk)
# What the programs start at run time: the ISO image of "DVDｲﾒｰｼﾞ作成" and 'author --iso'.
NEMRA_RUN_PACKAGES=(genisoimage)
NEMRA_TEST_PACKAGES=(libgtest-dev libgmock-dev libdvdread-dev libdvdnav-dev zlib1g-dev libbenchmark-dev ffmpeg imagemagick dvdauthor
  desktop-file-utils appstream groff-base)
# Only bench/nemra_bench_decode needs these (the decoders it is measured against and ffmpeg to make
# its source); the build leaves that benchmark out without them.
NEMRA_BENCH_PACKAGES=(libavcodec-dev libmpeg2-4-dev ffmpeg)
# Only .ci/run needs these: the clang build of the core and the layout check.
NEMRA_CHECK_PACKAGES=(clang clang-format)
