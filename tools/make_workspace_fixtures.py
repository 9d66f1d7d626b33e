#!/usr/bin/env python3
"""Makes tests/data/workspace/: a project file (sample.prj.gz) and a time list file
(sample.tim.gz) of the stored format, each byte placed from the format's own offsets, not from
the program's structs, so the tests that read them back catch a block whose layout drifted.

Both files are mostly zeros and are kept gzip-compressed (a few KB each); the tests unpack them.
Remake with:   tools/make_workspace_fixtures.py   (the output is the same byte for byte)
tests/data/README.md lists the values the tests expect."""
import gzip
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "tests", "data", "workspace")

PATH_FIELD = 260
VOBU_SLOTS = 262144

# The time list block, 1,612,212 bytes.
TL_SIZE = 1612212
TL_VTSI_READ = 4
TL_CHAPTER_SECTOR_NUM = 16
TL_CHAPTER_SECTOR = 20              # int32[1000]
TL_FILE_NUM = 5024
TL_START_MARK = 5028
TL_END_MARK = 5032
TL_VOBU_NUM = 5036
TL_VOBU_SECTOR = 5040               # int32[262144]
TL_VOBU_FILE_NO = TL_VOBU_SECTOR + 4 * VOBU_SLOTS   # uint8[262144]
TL_VOBU_FLG = TL_VOBU_FILE_NO + VOBU_SLOTS          # uint8[262144]
TL_FNAME = TL_VOBU_FLG + VOBU_SLOTS                 # char[128][260]
TL_FSIZE = TL_FNAME + 128 * PATH_FIELD              # double[128]

# The project block, 2,351,488 bytes.
PRJ_SIZE = 2351488
ST_PLAY_TIME = 4 + 788
EXTEND_MODE = 1620
TIME_LIST = 1628
DC_TITLE_NUM = 1613840
DC_TOTAL_SIZE = 1755560             # double[512]
DC_VTS_ATR = 2270076
MENU_IMPORT = 2270080
MI_MODE = MENU_IMPORT + 0
MI_TABLE = MENU_IMPORT + 28
MI_MENU_DIR = MENU_IMPORT + 32
MI_FOLLOW_MAIN = MENU_IMPORT + 812
MI_CMD_COUNT = MENU_IMPORT + 856             # int32[2]
MI_TARGET = MENU_IMPORT + 864                # int16[2][2000]
MI_CMD = MENU_IMPORT + 8864                  # 14-byte records [2][2000]
MI_SHOWN = MENU_IMPORT + 64868               # int32[2][2000]
MI_SHOWN_COUNT = MENU_IMPORT + 80868         # int32[2]
CHAPTER_INTERVAL = 2351476
ILV_FOUND = 2351480

VOBUS = 7
NAMES = ["/video/VTS_01_1.VOB", "/video/VTS_01_2.VOB"]


def put(image, offset, fmt, value):
    struct.pack_into("<" + fmt, image, offset, value)


def time_list(image, base):
    put(image, base + TL_VTSI_READ, "i", 1)
    put(image, base + TL_CHAPTER_SECTOR_NUM, "i", 2)
    put(image, base + TL_CHAPTER_SECTOR + 4, "i", 99)
    put(image, base + TL_FILE_NUM, "i", len(NAMES))
    put(image, base + TL_START_MARK, "i", 1)
    put(image, base + TL_END_MARK, "i", 5)
    put(image, base + TL_VOBU_NUM, "i", VOBUS)
    for v in range(VOBUS):  # four VOBUs of 10 sectors in the first file, three in the second
        put(image, base + TL_VOBU_SECTOR + 4 * v, "i", (v % 4) * 10)
        image[base + TL_VOBU_FILE_NO + v] = 0 if v < 4 else 1
    put(image, base + TL_VOBU_SECTOR + 4 * VOBUS, "i", 1234)  # the sentinel: the last file's size
    image[base + TL_VOBU_FILE_NO + VOBUS] = len(NAMES)
    image[base + TL_VOBU_FLG + 2] = 0x03  # cell and chapter start
    for i, name in enumerate(NAMES):
        field = base + TL_FNAME + i * PATH_FIELD
        image[field:field + len(name)] = name.encode()
    put(image, base + TL_FSIZE, "d", 40.0 * 2048)
    put(image, base + TL_FSIZE + 8, "d", 1234.0 * 2048)
    put(image, base + TL_FSIZE + 127 * 8, "d", 2048.0)


def lines():
    return "".join(" %s %05d (00:00:%02d.%03d)\n" % (">" if 1 <= v <= 5 else " ", v + 1, v // 2, (v % 2) * 500)
                   for v in range(VOBUS)).encode()


def write(name, magic, image):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as out:
            out.write(magic + bytes(image) + lines())


def main():
    tl = bytearray(TL_SIZE)
    time_list(tl, 0)
    write("sample.tim.gz", b"NEMRAWARE0232TIM", tl)

    prj = bytearray(PRJ_SIZE)
    put(prj, ST_PLAY_TIME, "i", 0x11223344)
    put(prj, EXTEND_MODE, "i", 1)
    time_list(prj, TIME_LIST)
    put(prj, DC_TITLE_NUM, "i", 3)
    put(prj, DC_TOTAL_SIZE + 511 * 8, "d", 4096.0)
    put(prj, DC_VTS_ATR, "i", 9)
    put(prj, MI_MODE, "i", 2)
    put(prj, MI_TABLE, "i", 1)
    prj[MI_MENU_DIR:MI_MENU_DIR + 12] = b"/menu/disc1/"
    put(prj, MI_FOLLOW_MAIN, "i", 1)
    # Sub menu table: one command, JumpTT 3, met at sector 2 with 5 repeats, target "A3".
    put(prj, MI_CMD_COUNT + 4, "i", 1)
    put(prj, MI_TARGET + 2 * 2000, "h", -10003)
    struct.pack_into(">IH8B", prj, MI_CMD + 14 * 2000, 0, 0, 0x30, 0x02, 0, 0, 0, 3, 0, 0)
    struct.pack_into("<IH", prj, MI_CMD + 14 * 2000, 2, 5)
    put(prj, MI_SHOWN + 4 * 2000, "i", 0)
    put(prj, MI_SHOWN_COUNT + 4, "i", 1)
    put(prj, CHAPTER_INTERVAL, "i", 180)
    put(prj, ILV_FOUND, "i", 1)
    write("sample.prj.gz", b"NEMRAWARE0232PRJ", prj)


if __name__ == "__main__":
    main()
