#!/usr/bin/env bash
# Makes the fixtures of the TV-system and play-time tests under tests/data/:
#
#   pal720/VIDEO_TS/  3 s PAL 720x576 25 fps 16:9 title, one AC-3 track, two cells (chapters),
#                     GOPs of 12 frames.
#   pal352/VIDEO_TS/  3 s PAL 352x576 25 fps 4:3 title, one AC-3 track, one cell.
#   short/VIDEO_TS/   149 frames of NTSC 352x240 29.97 fps 4:3, one AC-3 track: 11 VOBUs, the
#                     first of 13 frames, nine of 15, and a last VOBU of a single frame.
#
# Needs ffmpeg and dvdauthor (Debian: apt-get install ffmpeg dvdauthor).
# Remake with:   tools/make_time_fixtures.sh
# The script replaces the three fixtures and leaves nothing else behind. After remaking,
# re-check the facts listed in tests/data/README.md; the tests rely on them.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/fixture_setup.sh"
fixture_require make_time_fixtures "ffmpeg dvdauthor" ffmpeg dvdauthor
data_dir="$repo_root/tests/data"

# encode OUTPUT SIZE RATE FRAMES GOP ASPECT: a test picture with a 440 Hz tone; the muxer's
# buffer underflow notes at this low rate are expected and not shown.
encode() {
  local out="$1" size="$2" rate="$3" frames="$4" gop="$5" aspect="$6"
  ffmpeg -hide_banner -loglevel fatal -nostdin -y \
    -f lavfi -i "testsrc=size=$size:rate=$rate" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=6" \
    -map 0:v -map 1:a -frames:v "$frames" -shortest \
    -c:v mpeg2video -b:v 200k -maxrate 600k -minrate 0 -bufsize 1835k -g "$gop" -bf 2 \
    -pix_fmt yuv420p -flags +bitexact -aspect "$aspect" \
    -c:a ac3 -b:a 64k -ac 2 -ar 48000 -fflags +bitexact -f dvd "$out"
}

# author NAME FORMAT XML: runs dvdauthor on XML and moves its VIDEO_TS into tests/data/NAME/.
author() {
  local name="$1" format="$2" xml="$3"
  rm -rf "${work_dir:?}/$name"
  (cd "$work_dir" && VIDEO_FORMAT="$format" dvdauthor -x "$xml" >"$work_dir/$name.log" 2>&1) || {
    cat "$work_dir/$name.log" >&2
    echo "make_time_fixtures: dvdauthor failed for $name" >&2
    exit 1
  }
  rm -rf "${data_dir:?}/$name"
  mkdir -p "$data_dir/$name"
  mv "$work_dir/$name/VIDEO_TS" "$data_dir/$name/VIDEO_TS"
}

mkdir -p "$data_dir"

encode "$work_dir/pal720.mpg" 720x576 25 75 12 16:9
cat >"$work_dir/pal720.xml" <<'XML'
<dvdauthor dest="pal720" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="pal" aspect="16:9" widescreen="nopanscan" resolution="720x576"/>
      <audio format="ac3" lang="en"/>
      <pgc>
        <vob file="pal720.mpg" chapters="0,1.44"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
author pal720 PAL "$work_dir/pal720.xml"

encode "$work_dir/pal352.mpg" 352x576 25 75 12 4:3
cat >"$work_dir/pal352.xml" <<'XML'
<dvdauthor dest="pal352" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="pal" aspect="4:3" resolution="352x576"/>
      <audio format="ac3" lang="en"/>
      <pgc>
        <vob file="pal352.mpg"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
author pal352 PAL "$work_dir/pal352.xml"

encode "$work_dir/short.mpg" 352x240 30000/1001 149 15 4:3
cat >"$work_dir/short.xml" <<'XML'
<dvdauthor dest="short" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="ntsc" aspect="4:3" resolution="352x240"/>
      <audio format="ac3" lang="en"/>
      <pgc>
        <vob file="short.mpg"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
author short NTSC "$work_dir/short.xml"

echo "make_time_fixtures: wrote pal720, pal352 and short to tests/data/"
