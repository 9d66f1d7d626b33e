#!/usr/bin/env python3
"""Makes the DVD-VR recordings under tests/data/dvdvr/ from ffmpeg material, laid out as video
recorders write them:

  rdi/VR_MOVIE.VRO     two 2 s NTSC recordings (MPEG-2 video, MPEG-1 layer II audio) with a
                       clock jump forward between them; every VOBU starts with a pack, a system
                       header and the recorder's real-time data packet (private stream 2)
  rdi/VR_MANGR.IFO     RTR_VMGI with M_AVFIT, an empty S_AVFIT right before ORG_PGCI: two
                       programs of one movie cell each, type-A entry points (chapter marks)
  rdi/after_stills.IFO the same marks with a full still-picture table before ORG_PGCI, so only
                       ORG_PGCI_SA (0x130) leads to it
  rdi/type_b.IFO       the same marks, the first of cell 2 a type-B entry point (with its text)
  rdi/still_cell.IFO   the same marks with a still cell between the two movie cells
  direct/VR_MOVIE.VRO  two recordings with a clock jump backward; every VOBU starts with a pack
                       and a system header followed directly by audio or video
  direct/VR_MANGR.IFO  its manager
  split/VR_MOVIE.VRO01 … VRO03   rdi/VR_MOVIE.VRO cut in three in the middle of VOBUs
  image/DISC.I01, DISC.I02       a raw disc image: file-system sectors, the manager inside,
                       then the recording with non-pack sectors between its packs, cut in two
  damaged/VR_MOVIE.VRO rdi/VR_MOVIE.VRO with two sectors inside VOBUs overwritten by garbage

Marks (offsets from each cell's start): cell 1 at +0.7 s (a quarter second before a VOBU
start), cell 2 at +0.9 s and +1.0 s (less than a VOBU apart).

Needs ffmpeg (Debian: apt-get install ffmpeg). Remake with: tools/make_dvdvr_fixtures.py
The script replaces tests/data/dvdvr/ and leaves nothing else behind.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SECTOR = 2048
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "data", "dvdvr")
MARKS = [[63000], [81000, 90000]]  # 90 kHz ticks after each cell's start


def ffmpeg_recording(path, pattern, tone, offset):
    if shutil.which("ffmpeg") is None:
        sys.exit("make_dvdvr_fixtures: ffmpeg is not installed (apt-get install ffmpeg)")
    subprocess.run(
        ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
         "-f", "lavfi", "-i", f"{pattern}=size=720x480:rate=30000/1001:duration=2",
         "-f", "lavfi", "-i", f"sine=frequency={tone}:sample_rate=48000:duration=2",
         "-c:v", "mpeg2video", "-b:v", "300k", "-maxrate", "600k", "-minrate", "0", "-bufsize", "1835k",
         "-g", "15", "-bf", "2", "-pix_fmt", "yuv420p", "-flags", "+bitexact", "-aspect", "4:3",
         "-c:a", "mp2", "-b:a", "64k", "-ac", "1", "-fflags", "+bitexact",
         # A slow mux rate spaces the packs 368 ticks apart: room for the clock of a split pack.
         "-muxrate", "4000000", "-f", "dvd", path],
        check=True)
    with open(path, "rb") as f:
        data = f.read()
    sectors = [data[i:i + SECTOR] for i in range(0, len(data) - SECTOR + 1, SECTOR)]
    # A recorder's clock runs on evenly; the muxer's jumps ahead where it has nothing to send.
    step = 2 * 90000 // len(sectors)
    sectors = [put_scr(s, scr(sectors[0]) + i * step) for i, s in enumerate(sectors)]
    # The muxer starts every stream at the same clock: a later recording is moved on by hand.
    return [shift_clocks(s, offset * 90000) for s in sectors]


def read_ts(b):
    return (((b[0] >> 1) & 7) << 30) | (b[1] << 22) | ((b[2] >> 1) << 15) | (b[3] << 7) | (b[4] >> 1)


def put_ts(prefix, t):
    t &= (1 << 33) - 1
    return bytes([(prefix << 4) | (((t >> 30) & 7) << 1) | 1, (t >> 22) & 0xFF, (((t >> 15) & 0x7F) << 1) | 1,
                  (t >> 7) & 0xFF, ((t & 0x7F) << 1) | 1])


def shift_clocks(s, delta):
    """The pack clock and every PES time stamp of the sector moved on by delta ticks."""
    if delta == 0 or s[:4] != b"\0\0\1\xba":
        return s
    s = bytearray(put_scr(s, scr(s) + delta))
    p = 14 + (s[13] & 7)
    while p + 9 <= SECTOR and s[p:p + 3] == b"\0\0\1":
        sid = s[p + 3]
        length = struct.unpack(">H", s[p + 4:p + 6])[0]
        if sid in (0xBD, 0xC0, 0xE0) and s[p + 7] & 0x80:
            s[p + 9:p + 14] = put_ts(s[p + 9] >> 4, read_ts(s[p + 9:p + 14]) + delta)
            if s[p + 7] & 0x40:
                s[p + 14:p + 19] = put_ts(s[p + 14] >> 4, read_ts(s[p + 14:p + 19]) + delta)
        p += 6 + length
    return bytes(s)


def is_nav(s):
    return s[:4] == b"\0\0\1\xba" and s[14:18] == b"\0\0\1\xbb"


def scr(s):
    b = s[4:10]
    return (((b[0] & 0x38) << 27) | ((b[0] & 3) << 28) | (b[1] << 20) | ((b[2] & 0xF8) << 12) |
            ((b[2] & 3) << 13) | (b[3] << 5) | (b[4] >> 3)) & 0xFFFFFFFF


def put_scr(s, base):
    s = bytearray(s)
    ext = ((s[8] & 3) << 7) | (s[9] >> 1)
    s[4] = 0x44 | ((base >> 27) & 0x18) | ((base >> 28) & 3)
    s[5] = (base >> 20) & 0xFF
    s[6] = ((base >> 12) & 0xF8) | 4 | ((base >> 13) & 3)
    s[7] = (base >> 5) & 0xFF
    s[8] = ((base << 3) & 0xF8) | 4 | ((ext >> 7) & 3)
    s[9] = ((ext << 1) & 0xFE) | 1
    return bytes(s)


def first_video_pts(sectors):
    for s in sectors:
        if s[14:18] == b"\0\0\1\xe0" and s[21] & 0x80:
            return read_ts(s[23:28]) & 0xFFFFFFFF
    raise SystemExit("make_dvdvr_fixtures: no video time stamp")


def system_header(nav):
    return nav[14:14 + 6 + struct.unpack(">H", nav[18:20])[0]]


def rdi_layout(sectors):
    """Each NAV pack becomes pack + system header + real-time data packet (stream 0xBF)."""
    out = []
    for s in sectors:
        if is_nav(s):
            head = s[:14] + system_header(s)
            length = SECTOR - len(head) - 6
            rdi = b"\0\0\1\xbf" + struct.pack(">H", length) + b"\x50" + bytes(length - 1)
            s = head + rdi
        out.append(s)
    return out


def direct_layout(sectors):
    """Each NAV pack is dropped; the pack after it takes the system header, its packet moving
    on into one more pack, so every VOBU starts with audio or video right after the header."""
    out = []
    i = 0
    while i < len(sectors):
        s = sectors[i]
        if not is_nav(s):
            out.append(s)
            i += 1
            continue
        sh = system_header(s)
        nav_clock = scr(s)
        data = sectors[i + 1]
        h = data[22]
        header = data[14:14 + 9 + h]
        length = struct.unpack(">H", data[18:20])[0]
        payload = data[14 + 9 + h:14 + 6 + length]
        room = SECTOR - 14 - len(sh) - len(header)
        first = put_scr(data[:14], nav_clock) + sh + header[:4] + struct.pack(">H", 3 + h + room) + header[6:] + \
            payload[:room]
        rest = payload[room:]
        pes = b"\0\0\1" + data[17:18] + struct.pack(">H", 3 + len(rest)) + b"\x81\x00\x00" + rest
        pad = SECTOR - 14 - len(pes)
        second = data[:14] + pes + b"\0\0\1\xbe" + struct.pack(">H", pad - 6) + b"\xff" * (pad - 6)
        assert len(first) == SECTOR and len(second) == SECTOR
        out += [first, second]
        i += 2
    return out


# --- VR_MANGR.IFO -------------------------------------------------------------------------

def manager(cells, still_table=0, still_cell_at=None, type_b=()):
    """cells: [(start, end, [mark times])]; still_table: photos in S_AVFIT before ORG_PGCI;
    still_cell_at: index of a still cell inserted there; type_b: (cell, mark) that are type B."""
    m_avfit, s_avfit = 0x200, 0x300
    still_len = 8 + 12 * still_table
    table = s_avfit + still_len
    head = bytearray(table)
    head[0:12] = b"DVD_RTR_VMG0"
    struct.pack_into(">III", head, 0x100, m_avfit, s_avfit, 0)
    struct.pack_into(">I", head, 0x130, table)
    struct.pack_into(">H", head, m_avfit, 1)
    struct.pack_into(">H", head, s_avfit, still_table)
    records = []
    for c, (start, end, marks) in enumerate(cells):
        cell = bytearray(18)
        struct.pack_into(">BBHH", cell, 0, 0, 0, 1, len(marks))
        struct.pack_into(">IHIH", cell, 6, start, 0, end, 0)
        for j, t in enumerate(marks):
            if (c, j) in type_b:
                cell += bytes([0x40]) + struct.pack(">IH", t, 0) + b"chapter".ljust(128, b"\0")
            else:
                cell += bytes([0x00]) + struct.pack(">IH", t, 0)
        records.append(bytes(cell))
    programs = [1] * len(records)
    if still_cell_at is not None:
        records.insert(still_cell_at, bytes([0x20, 0, 0, 1]) + bytes(8))
        programs[still_cell_at - 1 if still_cell_at > 0 else 0] += 1
    pgci = bytearray(4 + 142 * len(programs) + 4 * len(records))
    struct.pack_into(">HH", pgci, 0, len(programs), len(records))
    for k, n in enumerate(programs):
        struct.pack_into(">H", pgci, 4 + 142 * k + 2, n)
    at = len(pgci)
    for i, r in enumerate(records):
        struct.pack_into(">I", pgci, 4 + 142 * len(programs) + 4 * i, at)
        at += len(r)
    data = bytes(head) + bytes(pgci) + b"".join(records)
    return data + bytes(-len(data) % SECTOR)


def cells_of(recordings):
    cells = []
    for rec, marks in zip(recordings, MARKS):
        start = first_video_pts(rec)
        cells.append((start, start + 2 * 90000, [start + m for m in marks]))
    return cells


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    with tempfile.TemporaryDirectory() as work:
        rec = [ffmpeg_recording(os.path.join(work, f"r{i}.mpg"), p, t, o)
               for i, (p, t, o) in enumerate([("testsrc", 440, 0), ("smptebars", 660, 60),
                                              ("testsrc2", 550, 120), ("rgbtestsrc", 880, 30)])]
    shutil.rmtree(OUT, ignore_errors=True)
    forward = rec[0] + rec[1]
    backward = rec[2] + rec[3]
    vro = b"".join(rdi_layout(forward))
    cells = cells_of([rec[0], rec[1]])
    write(os.path.join(OUT, "rdi", "VR_MOVIE.VRO"), vro)
    write(os.path.join(OUT, "rdi", "VR_MANGR.IFO"), manager(cells))
    write(os.path.join(OUT, "rdi", "after_stills.IFO"), manager(cells, still_table=40))
    write(os.path.join(OUT, "rdi", "type_b.IFO"), manager(cells, type_b={(1, 0)}))
    write(os.path.join(OUT, "rdi", "still_cell.IFO"), manager(cells, still_cell_at=1))

    write(os.path.join(OUT, "direct", "VR_MOVIE.VRO"), b"".join(direct_layout(backward)))
    write(os.path.join(OUT, "direct", "VR_MANGR.IFO"), manager(cells_of([rec[2], rec[3]])))

    # Split inside VOBUs: neither cut lands on a VOBU start.
    n = len(vro) // SECTOR
    cuts = [0, n // 3 + 1, 2 * n // 3 + 1, n]
    for k in range(3):
        assert not is_nav(vro[cuts[k + 1] * SECTOR:(cuts[k + 1] + 1) * SECTOR]) or k == 2
        write(os.path.join(OUT, "split", f"VR_MOVIE.VRO0{k + 1}"), vro[cuts[k] * SECTOR:cuts[k + 1] * SECTOR])

    # A disc image: volume and file-system sectors, the manager, more of them, then the
    # recording with a zero sector after every 20th pack.
    fs = b"".join(bytes([0x01 + i % 7]) + b"CD001" + bytes(SECTOR - 6) for i in range(16))
    packs = rdi_layout(forward)
    body = bytearray()
    for i, s in enumerate(packs):
        body += s
        if i % 20 == 19:
            body += bytes(SECTOR)
    image = fs + manager(cells) + bytes(4 * SECTOR) + bytes(body)
    half = len(image) // SECTOR // 2 * SECTOR
    write(os.path.join(OUT, "image", "DISC.I01"), image[:half])
    write(os.path.join(OUT, "image", "DISC.I02"), image[half:])

    damaged = bytearray(vro)
    for sector in (5, n - 7):
        assert not is_nav(damaged[sector * SECTOR:(sector + 1) * SECTOR])
        damaged[sector * SECTOR:(sector + 1) * SECTOR] = b"\xde\xad" * (SECTOR // 2)
    write(os.path.join(OUT, "damaged", "VR_MOVIE.VRO"), bytes(damaged))
    write(os.path.join(OUT, "damaged", "VR_MANGR.IFO"), manager(cells))


if __name__ == "__main__":
    main()
