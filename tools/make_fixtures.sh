#!/usr/bin/env bash
# Makes the real-material test fixtures under tests/data/:
#
#   dvd43/VIDEO_TS/   10 s NTSC 720x480 4:3 title, one AC-3 track; one PGC with four cells
#                     but only two chapters (cells 2 and 4 are not program starts), so a plain
#                     load (every cell start is a chapter) differs from a VTSI-guided load.
#   dvd169/VIDEO_TS/  6 s NTSC 720x480 16:9 title, two AC-3 tracks (en, fr), two chapters.
#   plain.mpg         3 s MPEG-2 program stream in 2048-byte packs without DVD navigation data.
#
# Needs ffmpeg and dvdauthor (Debian: apt-get install ffmpeg dvdauthor).
# Remake with:   tools/make_fixtures.sh
# The script is idempotent: it replaces the three fixtures and leaves nothing else behind.
# After remaking, re-check the facts listed in tests/data/README.md; the tests rely on them.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/fixture_setup.sh"
fixture_require make_fixtures "ffmpeg dvdauthor" ffmpeg dvdauthor
data_dir="$repo_root/tests/data"

# Shared encoder settings: NTSC 29.97 fps, GOP of 15 frames (one VOBU every 0.5 s), low bitrate
# so the fixtures stay small; bitexact keeps version strings out of the streams.
video_opts=(-c:v mpeg2video -b:v 400k -maxrate 800k -minrate 0 -bufsize 1835k -g 15 -bf 2
            -pix_fmt yuv420p -flags +bitexact)
audio_opts=(-c:a ac3 -b:a 64k -ac 2 -ar 48000)

# encode OUTPUT FORMAT SECONDS ASPECT AUDIO_TRACKS
encode() {
  local out="$1" format="$2" seconds="$3" aspect="$4" tracks="$5"
  local inputs=(-f lavfi -i "testsrc=size=720x480:rate=30000/1001:duration=$seconds")
  local maps=(-map 0:v)
  local i
  for ((i = 1; i <= tracks; i++)); do
    inputs+=(-f lavfi -i "sine=frequency=$((220 * (i + 1))):sample_rate=48000:duration=$seconds")
    maps+=(-map "$i:a")
  done
  ffmpeg -hide_banner -loglevel error -nostdin -y "${inputs[@]}" "${maps[@]}" \
    "${video_opts[@]}" -aspect "$aspect" "${audio_opts[@]}" \
    -fflags +bitexact -f "$format" "$out"
}

# author NAME XML: runs dvdauthor on XML and moves its VIDEO_TS into tests/data/NAME/.
author() {
  local name="$1" xml="$2"
  rm -rf "${work_dir:?}/$name"
  (cd "$work_dir" && VIDEO_FORMAT=NTSC dvdauthor -x "$xml" >"$work_dir/$name.log" 2>&1) || {
    cat "$work_dir/$name.log" >&2
    echo "make_fixtures: dvdauthor failed for $name" >&2
    exit 1
  }
  rm -rf "${data_dir:?}/$name"
  mkdir -p "$data_dir/$name"
  mv "$work_dir/$name/VIDEO_TS" "$data_dir/$name/VIDEO_TS"
}

mkdir -p "$data_dir"

# dvd43: four cells of 2.5 s each; chapters only at the first and third cell.
encode "$work_dir/t43.mpg" dvd 10 4:3 1
cat >"$work_dir/dvd43.xml" <<'EOF'
<dvdauthor dest="dvd43" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="ntsc" aspect="4:3" resolution="720x480"/>
      <audio format="ac3" lang="en"/>
      <pgc>
        <vob file="t43.mpg">
          <cell start="0" end="2.5" chapter="1"/>
          <cell start="2.5" end="5" chapter="0"/>
          <cell start="5" end="7.5" chapter="1"/>
          <cell start="7.5" chapter="0"/>
        </vob>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
EOF
author dvd43 "$work_dir/dvd43.xml"

# dvd169: two tracks with different tones and languages, chapters at 0 s and 3 s.
encode "$work_dir/t169.mpg" dvd 6 16:9 2
cat >"$work_dir/dvd169.xml" <<'EOF'
<dvdauthor dest="dvd169" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="ntsc" aspect="16:9" widescreen="nopanscan" resolution="720x480"/>
      <audio format="ac3" lang="en"/>
      <audio format="ac3" lang="fr"/>
      <pgc>
        <vob file="t169.mpg" chapters="0,3"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
EOF
author dvd169 "$work_dir/dvd169.xml"

# plain.mpg: the generic MPEG-2 program-stream muxer; no PCI/DSI packets.
encode "$work_dir/plain.mpg" vob 3 4:3 1
mv "$work_dir/plain.mpg" "$data_dir/plain.mpg"

echo "make_fixtures: wrote $(du -sh "$data_dir" | cut -f1) to tests/data/"
