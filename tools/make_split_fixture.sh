#!/usr/bin/env bash
# Makes tests/data/split/VIDEO_TS/: a title set whose VOB set is split inside a VOBU, the way
# real title sets split their VOB files at 1 GiB.
#
#   2 s NTSC 720x480 4:3, one AC-3 track, 61 frames in GOPs of 15 without B-pictures, so the
#   title's last VOBU is a single I-picture that ends with the last file. One PGC with two cells
#   and two chapters (0 s and 1 s). dvdauthor writes one VTS_01_1.VOB; it is cut in two at a
#   sector inside its fourth VOBU, giving VTS_01_1.VOB and VTS_01_2.VOB. VIDEO_TS.IFO and
#   VTS_01_0.IFO stay as dvdauthor wrote them: their sectors count across both files.
#
# Needs ffmpeg, dvdauthor and python3 (Debian: apt-get install ffmpeg dvdauthor python3).
# Remake with:   tools/make_split_fixture.sh
# Idempotent: it replaces tests/data/split/ and leaves nothing else behind. After remaking,
# re-check the facts listed in tests/data/README.md; the tests rely on them.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/fixture_setup.sh"
fixture_require make_split_fixture "ffmpeg dvdauthor python3" ffmpeg dvdauthor python3
out_dir="$repo_root/tests/data/split"

ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc=size=720x480:rate=30000/1001" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000" \
  -map 0:v -map 1:a -frames:v 61 -t 2.04 \
  -c:v mpeg2video -b:v 400k -maxrate 800k -minrate 0 -bufsize 1835k -g 15 -bf 0 \
  -pix_fmt yuv420p -flags +bitexact -aspect 4:3 \
  -c:a ac3 -b:a 64k -ac 2 -ar 48000 -fflags +bitexact -f dvd "$work_dir/split.mpg"

cat >"$work_dir/split.xml" <<'EOF'
<dvdauthor dest="split" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="ntsc" aspect="4:3" resolution="720x480"/>
      <audio format="ac3" lang="en"/>
      <pgc>
        <vob file="split.mpg" chapters="0,1"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
EOF
(cd "$work_dir" && VIDEO_FORMAT=NTSC dvdauthor -x split.xml >"$work_dir/dvdauthor.log" 2>&1) || {
  cat "$work_dir/dvdauthor.log" >&2
  echo "make_split_fixture: dvdauthor failed" >&2
  exit 1
}

# Cut halfway into the fourth VOBU (index 3), found by its NAV pack.
python3 - "$work_dir/split/VIDEO_TS" <<'EOF'
import os, sys
folder = sys.argv[1]
path = os.path.join(folder, "VTS_01_1.VOB")
data = open(path, "rb").read()
navs = [s for s in range(len(data) // 2048) if data[s * 2048 + 14:s * 2048 + 18] == b"\x00\x00\x01\xbb"]
if len(navs) != 5:
    sys.exit("make_split_fixture: expected 5 VOBUs, found %d" % len(navs))
cut = (navs[3] + navs[4]) // 2
open(path, "wb").write(data[:cut * 2048])
open(os.path.join(folder, "VTS_01_2.VOB"), "wb").write(data[cut * 2048:])
EOF

rm -rf "${out_dir:?}"
mkdir -p "$out_dir/VIDEO_TS"
for name in VIDEO_TS.IFO VTS_01_0.IFO VTS_01_1.VOB VTS_01_2.VOB; do
  mv "$work_dir/split/VIDEO_TS/$name" "$out_dir/VIDEO_TS/$name"
done
echo "make_split_fixture: wrote $(du -sh "$out_dir" | cut -f1) to tests/data/split/"
