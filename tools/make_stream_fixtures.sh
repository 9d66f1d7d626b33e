#!/usr/bin/env bash
# Makes the stream-mix test fixtures under tests/data/:
#
#   mixed/VIDEO_TS/   2 s NTSC 720x480 4:3 title with three audio codings: AC-3 (substream 80,
#                     "en"), MPEG-1 layer II (stream C0, "de") and mono LPCM (substream A0, "fr").
#   subs2/VIDEO_TS/   2 s NTSC 720x480 4:3 title, one AC-3 track and two sub-picture streams
#                     (substreams 20 "en" and 21 "fr"), muxed with spumux from two PNG images.
#   mpa169/VIDEO_TS/  2 s NTSC 720x480 16:9 title whose only audio is MPEG-1 layer II (C0).
#
# Needs ffmpeg, dvdauthor and spumux (Debian: apt-get install ffmpeg dvdauthor).
# Remake with:   tools/make_stream_fixtures.sh
# The script is idempotent: it replaces the three fixtures and leaves nothing else behind.
# After remaking, re-check the facts listed in tests/data/README.md; the tests rely on them.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/fixture_setup.sh"
fixture_require make_stream_fixtures "ffmpeg dvdauthor" ffmpeg dvdauthor spumux
data_dir="$repo_root/tests/data"

seconds=2
# NTSC 29.97 fps, a VOBU every 0.5 s, a low bitrate to keep the fixtures small.
video_opts=(-c:v mpeg2video -b:v 300k -maxrate 600k -minrate 0 -bufsize 1835k -g 15 -bf 2
            -pix_fmt yuv420p -flags +bitexact)
video_in=(-f lavfi -i "testsrc=size=720x480:rate=30000/1001:duration=$seconds")
tone() { echo "sine=frequency=$1:sample_rate=48000:duration=$seconds"; }

ff() { ffmpeg -hide_banner -loglevel fatal -nostdin -y "$@"; }

# author NAME XML: runs dvdauthor on XML and moves its VIDEO_TS into tests/data/NAME/.
author() {
  local name="$1" xml="$2"
  rm -rf "${work_dir:?}/$name"
  (cd "$work_dir" && VIDEO_FORMAT=NTSC dvdauthor -x "$xml" >"$work_dir/$name.log" 2>&1) || {
    cat "$work_dir/$name.log" >&2
    echo "make_stream_fixtures: dvdauthor failed for $name" >&2
    exit 1
  }
  rm -rf "${data_dir:?}/$name"
  mkdir -p "$data_dir/$name"
  mv "$work_dir/$name/VIDEO_TS" "$data_dir/$name/VIDEO_TS"
}

mkdir -p "$data_dir"

# mixed: the dvd muxer numbers each coding on its own: AC-3 80, MPEG audio C0, LPCM A0.
ff "${video_in[@]}" -f lavfi -i "$(tone 440)" -f lavfi -i "$(tone 660)" -f lavfi -i "$(tone 880)" \
  -map 0:v -map 1:a -map 2:a -map 3:a "${video_opts[@]}" -aspect 4:3 \
  -c:a:0 ac3 -b:a:0 64k -ac:a:0 2 -c:a:1 mp2 -b:a:1 64k -ac:a:1 1 -c:a:2 pcm_s16be -ac:a:2 1 -ar 48000 \
  -fflags +bitexact -f dvd "$work_dir/mixed.mpg"
cat >"$work_dir/mixed.xml" <<'EOF'
<dvdauthor dest="mixed" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="ntsc" aspect="4:3" resolution="720x480"/>
      <audio format="ac3" lang="en"/>
      <audio format="mp2" lang="de"/>
      <audio format="pcm" lang="fr"/>
      <pgc>
        <vob file="mixed.mpg"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
EOF
author mixed "$work_dir/mixed.xml"

# subs2: two sub-picture streams, each one PNG shown from 0.5 s to 1.5 s.
ff "${video_in[@]}" -f lavfi -i "$(tone 440)" -map 0:v -map 1:a "${video_opts[@]}" -aspect 4:3 \
  -c:a ac3 -b:a 64k -ac 2 -ar 48000 -fflags +bitexact -f dvd "$work_dir/subs0.mpg"
for n in 0 1; do
  ff -f lavfi -i "color=c=black@0.0:s=720x480,format=rgba,drawbox=x=$((120 + 240 * n)):y=400:w=200:h=40:color=white@1:t=fill" \
    -frames:v 1 "$work_dir/sub$n.png"
  cat >"$work_dir/sub$n.xml" <<EOF
<subpictures>
  <stream>
    <spu start="00:00:00.50" end="00:00:01.50" image="sub$n.png"/>
  </stream>
</subpictures>
EOF
  (cd "$work_dir" && spumux -s "$n" "sub$n.xml" <"subs$n.mpg" >"subs$((n + 1)).mpg" 2>"spumux$n.log") || {
    cat "$work_dir/spumux$n.log" >&2
    echo "make_stream_fixtures: spumux failed for stream $n" >&2
    exit 1
  }
done
cat >"$work_dir/subs2.xml" <<'EOF'
<dvdauthor dest="subs2" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="ntsc" aspect="4:3" resolution="720x480"/>
      <audio format="ac3" lang="en"/>
      <subpicture lang="en"/>
      <subpicture lang="fr"/>
      <pgc>
        <vob file="subs2.mpg"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
EOF
author subs2 "$work_dir/subs2.xml"

# mpa169: 16:9 with MPEG audio only.
ff "${video_in[@]}" -f lavfi -i "$(tone 440)" -map 0:v -map 1:a "${video_opts[@]}" -aspect 16:9 \
  -c:a mp2 -b:a 64k -ac 1 -ar 48000 -fflags +bitexact -f dvd "$work_dir/mpa169.mpg"
cat >"$work_dir/mpa169.xml" <<'EOF'
<dvdauthor dest="mpa169" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="ntsc" aspect="16:9" widescreen="nopanscan" resolution="720x480"/>
      <audio format="mp2" lang="de"/>
      <pgc>
        <vob file="mpa169.mpg"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
EOF
author mpa169 "$work_dir/mpa169.xml"

echo "make_stream_fixtures: wrote $(du -shc "$data_dir"/{mixed,subs2,mpa169} | tail -1 | cut -f1) to tests/data/"
