#!/usr/bin/env bash
# Makes tests/data/twovobs/VIDEO_TS/: one title set holding two titles whose two VOB ids lie in
# the one VTS_01_1.VOB, as commercial discs put an episode and an extra in one file.
#
#   Two 2 s NTSC 352x240 4:3 clips with one AC-3 track, each its own PGC (title), each with two
#   chapters (0 s and 1 s). dvdauthor gives the first VOB id 1, the second VOB id 2, and starts
#   cell ids from 1 again in each.
#
# The other title sets the tests use (shared, reordered and repeated cells, command-only
# chains, 99 titles, a VOB split in three) are made at test time from tests/data/dvd43 by
# rewriting its chain and part-of-title tables (tests/support/title_set_patch.h).
#
# Needs ffmpeg and dvdauthor (Debian: apt-get install ffmpeg dvdauthor).
# Remake with:   tools/make_title_set_fixtures.sh
# Idempotent: it replaces tests/data/twovobs/ and leaves nothing else behind.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/fixture_setup.sh"
fixture_require make_title_set_fixtures "ffmpeg dvdauthor" ffmpeg dvdauthor
out_dir="$repo_root/tests/data/twovobs"

for clip in 1:440 2:660; do
  n=${clip%%:*}
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc=size=352x240:rate=30000/1001:duration=2" \
    -f lavfi -i "sine=frequency=${clip##*:}:sample_rate=48000:duration=2" \
    -c:v mpeg2video -b:v 300k -maxrate 600k -minrate 0 -bufsize 1835k -g 15 -bf 2 \
    -pix_fmt yuv420p -flags +bitexact -aspect 4:3 \
    -c:a ac3 -b:a 64k -ac 2 -ar 48000 -fflags +bitexact -f dvd "$work_dir/clip$n.mpg"
done

cat >"$work_dir/twovobs.xml" <<'XML'
<dvdauthor dest="twovobs" jumppad="0">
  <vmgm/>
  <titleset>
    <titles>
      <video format="ntsc" aspect="4:3" resolution="352x240"/>
      <audio format="ac3" lang="en"/>
      <pgc>
        <vob file="clip1.mpg" chapters="0,1"/>
      </pgc>
      <pgc>
        <vob file="clip2.mpg" chapters="0,1"/>
      </pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
(cd "$work_dir" && VIDEO_FORMAT=NTSC dvdauthor -x twovobs.xml >"$work_dir/dvdauthor.log" 2>&1) || {
  cat "$work_dir/dvdauthor.log" >&2
  echo "make_title_set_fixtures: dvdauthor failed" >&2
  exit 1
}

rm -rf "${out_dir:?}"
mkdir -p "$out_dir/VIDEO_TS"
for name in VIDEO_TS.IFO VTS_01_0.IFO VTS_01_1.VOB; do
  mv "$work_dir/twovobs/VIDEO_TS/$name" "$out_dir/VIDEO_TS/$name"
done
echo "make_title_set_fixtures: wrote $(du -sh "$out_dir" | cut -f1) to tests/data/twovobs/"
