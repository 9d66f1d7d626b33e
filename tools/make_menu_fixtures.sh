#!/usr/bin/env bash
# Makes the menu sides of the menu import tests under tests/data/menus/ with dvdauthor and
# spumux (a still menu page with button highlights drawn by ImageMagick):
#
#   vmgm_vtsm/VIDEO_TS/  a title menu (VMGM) of three buttons jumping to titles 1, 2 and 3, and
#                        title set 1's root menu of two buttons jumping to chapters 1 and 2
#   vtsm_only/VIDEO_TS/  no VMGM menu table at all; title set 1 has a root menu of two buttons
#   two_vts/VIDEO_TS/    a title menu of two buttons and two title sets, each with a root menu
#                        (title set 2's buttons jump to chapters 2 and 1, the other way round)
#
# Only the menu files are kept (VIDEO_TS.IFO/.BUP/.VOB, VTS_nn_0.IFO/.BUP/.VOB): the import
# never reads a menu side's title VOBs. Needs ffmpeg, dvdauthor (spumux comes with it) and
# ImageMagick (Debian: apt-get install ffmpeg dvdauthor imagemagick).
# Remake with:   tools/make_menu_fixtures.sh
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/fixture_setup.sh"
fixture_require make_menu_fixtures "ffmpeg dvdauthor imagemagick" ffmpeg dvdauthor spumux convert
data_dir="$repo_root/tests/data/menus"

# A one-second still page: a grey picture, silent AC-3.
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "color=c=gray:size=720x480:rate=30000/1001:duration=1" \
  -f lavfi -i "anullsrc=r=48000:cl=stereo" -t 1 -c:v mpeg2video -b:v 300k -g 15 -bf 0 -pix_fmt yuv420p \
  -flags +bitexact -aspect 4:3 -c:a ac3 -b:a 64k -fflags +bitexact -f dvd "$work_dir/page.mpg"
# A two-second title with a chapter at one second.
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc=size=720x480:rate=30000/1001:duration=2" \
  -f lavfi -i "anullsrc=r=48000:cl=stereo" -t 2 -c:v mpeg2video -b:v 300k -g 15 -bf 0 -pix_fmt yuv420p \
  -flags +bitexact -aspect 4:3 -c:a ac3 -b:a 64k -fflags +bitexact -f dvd "$work_dir/title.mpg"

# page BUTTONS: page_BUTTONS.mpg with that many buttons, stacked from the top.
page() {
  local n=$1 i draw="" xml=""
  for ((i = 0; i < n; i++)); do
    local y0=$((60 + i * 100)) y1=$((60 + i * 100 + 60))
    draw+=" -draw \"rectangle 200,$y0 520,$y1\""
    xml+="<button name=\"b$((i + 1))\" x0=\"200\" y0=\"$y0\" x1=\"520\" y1=\"$y1\"/>"
  done
  eval convert -size 720x480 xc:transparent -fill red "$draw" "PNG8:$work_dir/hl_$n.png"
  cat >"$work_dir/spu_$n.xml" <<XML
<subpictures><stream><spu force="yes" start="00:00:00.00" highlight="$work_dir/hl_$n.png" select="$work_dir/hl_$n.png">$xml</spu></stream></subpictures>
XML
  spumux -m dvd "$work_dir/spu_$n.xml" <"$work_dir/page.mpg" >"$work_dir/page_$n.mpg" 2>"$work_dir/spumux_$n.log" || {
    cat "$work_dir/spumux_$n.log" >&2
    exit 1
  }
}
page 2
page 3

# author NAME XML: dvdauthor, then keep only the menu files.
author() {
  local name="$1" xml="$2"
  (cd "$work_dir" && VIDEO_FORMAT=NTSC dvdauthor -x "$xml" >"$work_dir/$name.log" 2>&1) || {
    cat "$work_dir/$name.log" >&2
    echo "make_menu_fixtures: dvdauthor failed for $name" >&2
    exit 1
  }
  rm -f "$work_dir/$name/VIDEO_TS"/VTS_??_[1-9].VOB
  rm -rf "${data_dir:?}/$name"
  mkdir -p "$data_dir/$name"
  mv "$work_dir/$name/VIDEO_TS" "$data_dir/$name/VIDEO_TS"
}

titles='<titles><pgc><vob file="title.mpg" chapters="0,0:00:01"/><post>call vmgm menu;</post></pgc></titles>'

cat >"$work_dir/vmgm_vtsm.xml" <<XML
<dvdauthor dest="vmgm_vtsm" jumppad="0">
  <vmgm><menus><pgc entry="title"><vob file="page_3.mpg" pause="inf"/>
    <button name="b1">jump title 1;</button><button name="b2">jump title 2;</button><button name="b3">jump title 3;</button>
  </pgc></menus></vmgm>
  <titleset><menus><pgc entry="root"><vob file="page_2.mpg" pause="inf"/>
    <button name="b1">jump title 1 chapter 1;</button><button name="b2">jump title 1 chapter 2;</button>
  </pgc></menus>
  <titles><pgc><vob file="title.mpg" chapters="0,0:00:01"/><post>call vmgm menu;</post></pgc>
          <pgc><vob file="title.mpg"/><post>call vmgm menu;</post></pgc>
          <pgc><vob file="title.mpg"/><post>call vmgm menu;</post></pgc></titles></titleset>
</dvdauthor>
XML
author vmgm_vtsm vmgm_vtsm.xml

cat >"$work_dir/vtsm_only.xml" <<XML
<dvdauthor dest="vtsm_only" jumppad="0">
  <vmgm/>
  <titleset><menus><pgc entry="root"><vob file="page_2.mpg" pause="inf"/>
    <button name="b1">jump title 1 chapter 1;</button><button name="b2">jump title 1 chapter 2;</button>
  </pgc></menus>$titles</titleset>
</dvdauthor>
XML
author vtsm_only vtsm_only.xml

cat >"$work_dir/two_vts.xml" <<XML
<dvdauthor dest="two_vts" jumppad="0">
  <vmgm><menus><pgc entry="title"><vob file="page_2.mpg" pause="inf"/>
    <button name="b1">jump title 1;</button><button name="b2">jump title 2;</button>
  </pgc></menus></vmgm>
  <titleset><menus><pgc entry="root"><vob file="page_2.mpg" pause="inf"/>
    <button name="b1">jump title 1 chapter 1;</button><button name="b2">jump title 1 chapter 2;</button>
  </pgc></menus>$titles</titleset>
  <titleset><menus><pgc entry="root"><vob file="page_2.mpg" pause="inf"/>
    <button name="b1">jump title 1 chapter 2;</button><button name="b2">jump title 1 chapter 1;</button>
  </pgc></menus>$titles</titleset>
</dvdauthor>
XML
author two_vts two_vts.xml
