#!/usr/bin/env python3
# Shared by the tools that write end-to-end cases and check their screenshots:
# a 24-bit BMP writer, a case-folder writer and a PNG reader (no libraries).
import os, struct, zlib
ROOT = os.path.dirname(os.path.abspath(__file__))


def bmp(path, w, h, fn):
    """24-bit BMP; fn(x, y) -> (r, g, b), y from the top."""
    stride = (w * 3 + 3) // 4 * 4
    rows = b''
    for y in range(h - 1, -1, -1):
        row = b''
        for x in range(w):
            r, g, b = fn(x, y)
            row += bytes([b, g, r])
        rows += row + b'\0' * (stride - w * 3)
    hdr = b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(hdr + info + rows)


def case(area, name, script, events=None, args=None, files=None, expected='', keep_expected=False):
    """Writes a case folder; with keep_expected an existing expected.jsonl stays."""
    d = os.path.join(ROOT, area, name)
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, 'script.txt'), 'w').write(script)
    if events: open(os.path.join(d, 'events'), 'w').write(events)
    if args: open(os.path.join(d, 'args'), 'w').write(args + '\n')
    if not (keep_expected and os.path.exists(os.path.join(d, 'expected.jsonl'))):
        open(os.path.join(d, 'expected.jsonl'), 'w').write(expected)
    for fname, (w, h, fn) in (files or {}).items():
        bmp(os.path.join(d, 'files', fname), w, h, fn)


def read_png(path):
    """An 8-bit RGB PNG as px(x, y) -> (r, g, b); px.size is (width, height)."""
    data = open(path, 'rb').read()
    pos = 8; idat = b''
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos+4]); t = data[pos+4:pos+8]; body = data[pos+8:pos+8+n]
        if t == b'IHDR': w, h = struct.unpack('>II', body[:8])
        if t == b'IDAT': idat += body
        pos += 12 + n
    raw = zlib.decompress(idat); bpp = 3; stride = w * 3
    rows = []; prev = bytearray(stride); i = 0
    for y in range(h):
        f = raw[i]; line = bytearray(raw[i+1:i+1+stride]); i += 1 + stride
        for x in range(stride):
            a = line[x-bpp] if x >= bpp else 0; b = prev[x]; c = prev[x-bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p-a), abs(p-b), abs(p-c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        rows.append(line); prev = line
    px = lambda x, y: tuple(rows[y][3*x:3*x+3])
    px.size = (w, h)
    return px


def unchecked_screenshots(areas, checked):
    """The committed screenshots under the case areas (folders of this one)
    whose pixels no check looked at: each one needs checks of its own."""
    out = []
    for area in areas:
        for folder, _, names in os.walk(os.path.join(ROOT, area)):
            for n in names:
                rel = os.path.relpath(os.path.join(folder, n), ROOT)
                if n.endswith('.png') and rel not in checked:
                    out.append(rel)
    return sorted(out)
