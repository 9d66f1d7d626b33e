#!/usr/bin/env bash
# Makes the preview decoder's extra fixtures under tests/data/decoder/, program streams of the
# ffmpeg DVD muxer (a NAV pack opens every VOBU, one GOP each):
#
#   pal576.vob   4 s PAL 720x576 at 25 fps, GOP of 12 (I B B P …), 4:3
#   ntsc352.vob  4 s NTSC 352x480 at 29.97 fps, GOP of 15, 4:3
#
# Needs ffmpeg. Remake with tools/make_decoder_fixtures.sh, then tools/make_decoder_goldens.sh.
# The encoders run with bitexact flags, so the same ffmpeg version remakes identical files.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out_dir="$repo_root/tests/data/decoder"

if ! command -v ffmpeg >/dev/null 2>&1; then
  echo "make_decoder_fixtures: ffmpeg is not installed (apt-get install ffmpeg)" >&2
  exit 1
fi
mkdir -p "$out_dir"

# encode OUTPUT SIZE RATE GOP BITRATE
encode() {
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc=size=$2:rate=$3:duration=4" \
    -c:v mpeg2video -b:v "$5" -maxrate 1800k -minrate 0 -bufsize 1835k -g "$4" -bf 2 \
    -pix_fmt yuv420p -flags +bitexact -aspect 4:3 -fflags +bitexact -f dvd "$1"
  echo "wrote $1 ($(stat -c %s "$1") bytes)"
}

encode "$out_dir/pal576.vob" 720x576 25 12 900k
encode "$out_dir/ntsc352.vob" 352x480 30000/1001 15 700k
