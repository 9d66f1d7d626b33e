#!/bin/sh
# Writes the preview decoder's goldens: for the first picture of each fixture, ffmpeg's decode
# reduced to the mean luma of every 16x16 macroblock (rounded), one text line per macroblock row
# after a "width height" line. The decoder's test compares its frame store with these within 1
# and, when ffmpeg is on PATH, the whole luma plane by PSNR.
# Usage: tools/make_decoder_goldens.sh   (from the repository root; needs ffmpeg and python3)
# The fixtures under tests/data/decoder/ come from tools/make_decoder_fixtures.sh.
set -eu
data=tests/data
out=$data/golden/decoder
mkdir -p "$out"

golden() {  # input file, golden name
  size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 "$1" | tr ',' ' ')
  ffmpeg -v error -nostdin -i "$1" -frames:v 1 -f rawvideo -pix_fmt yuv420p - |
    python3 -c '
import sys
w, h = (int(v) for v in sys.argv[1:3])
y = sys.stdin.buffer.read()[: w * h]
print(w, h)
for my in range(h // 16):
    row = []
    for mx in range(w // 16):
        s = sum(sum(y[(my * 16 + r) * w + mx * 16 : (my * 16 + r) * w + mx * 16 + 16]) for r in range(16))
        row.append(str((s + 128) // 256))
    print(" ".join(row))
' $size > "$out/$2"
  echo "wrote $out/$2"
}

golden "$data/dvd43/VIDEO_TS/VTS_01_1.VOB" dvd43_sector0_mb_luma.txt
golden "$data/dvd169/VIDEO_TS/VTS_01_1.VOB" dvd169_sector0_mb_luma.txt
golden "$data/decoder/pal576.vob" pal576_sector0_mb_luma.txt
golden "$data/decoder/ntsc352.vob" ntsc352_sector0_mb_luma.txt
