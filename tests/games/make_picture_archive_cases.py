#!/usr/bin/env python3
# Writes the files of the end-to-end cases that load pictures from archives:
# those registered with `arc` (the second format, read for velmunarc.dll
# entries) and the engine's own arc.kro with members for a picture plug-in.
# The archives are laid out byte by byte from the formats' descriptions, and
# the JPEG is a flat grey picture written by hand (one component, every block
# only its DC term, quantiser 1), which any baseline decoder returns exactly.
import os, struct, tempfile
from casetools import ROOT, bmp


def una(path, members):
    """The second archive format: count, data start, entries (name, offset, size), data."""
    entries = b''.join(name + b'\0' + struct.pack('>II', 0, 0) for name, _ in members)
    start = 6 + len(entries)
    head, data = b'', b''
    for name, body in members:
        head += name + b'\0' + struct.pack('>II', len(data), len(body))
        data += body
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(struct.pack('>HI', len(members), start) + head + data)


def kro(path, members):
    """arc.kro without leading bytes: count, data start, entries (name, method,
    offset, packed size, unpacked size), data. Method 2 members are coded as
    LZSS literals only (a 1 bit and the byte each)."""
    coded = []
    for name, method, body in members:
        if method == 2:
            bits = ''.join('1' + format(b, '08b') for b in body)
            bits += '0' * (-len(bits) % 8)
            coded.append(bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)))
        else:
            coded.append(body)
    start = 6 + sum(len(n) + 1 + 13 for n, _, _ in members)
    head, data = b'', b''
    for (name, method, body), c in zip(members, coded):
        head += name + b'\0' + struct.pack('>BIII', method, len(data), len(c), len(body))
        data += c
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(struct.pack('>HI', len(members), start) + head + data)


def tpic(w, h, rgb):
    """The test picture plug-in's format: TPIC, width, height, RGB rows from the top."""
    return b'TPIC' + bytes([w, h]) + bytes(rgb) * (w * h)


def grey_jpeg(w, h, v):
    """A baseline JPEG of one grey level; w and h multiples of 8."""
    def seg(marker, body): return struct.pack('>HH', marker, len(body) + 2) + body
    dqt = seg(0xFFDB, b'\0' + b'\1' * 64)
    sof = seg(0xFFC0, struct.pack('>BHHB', 8, h, w, 1) + b'\1\x11\0')
    dc = 8 * (v - 128)
    cat = abs(dc).bit_length()
    # DC table: categories 0 and cat, two-bit codes 00 and 01; AC table: EOB 00.
    dht_dc = seg(0xFFC4, b'\x00' + bytes([0, 2] + [0] * 14) + bytes(sorted({0, cat})))
    dht_ac = seg(0xFFC4, b'\x10' + bytes([0, 1] + [0] * 14) + b'\0')
    sos = seg(0xFFDA, b'\1\1\0\0\x3f\0')
    code = {0: '00', cat: '01' if cat else '00'}
    bits = ''
    for k in range((w // 8) * (h // 8)):
        diff = dc if k == 0 else 0
        c = abs(diff).bit_length()
        bits += code[c]
        if c: bits += format(diff if diff > 0 else diff + (1 << c) - 1, '0%db' % c)
        bits += '00'  # EOB
    bits += '1' * (-len(bits) % 8)
    scan = b''
    for i in range(0, len(bits), 8):
        b = int(bits[i:i + 8], 2)
        scan += bytes([b]) + (b'\0' if b == 0xFF else b'')
    return b'\xFF\xD8' + dqt + sof + dht_dc + dht_ac + sos + scan + b'\xFF\xD9'


def bmp_bytes(w, h, fn):
    with tempfile.TemporaryDirectory() as d:
        p = os.path.join(d, 'x.bmp')
        bmp(p, w, h, fn)
        return open(p, 'rb').read()


# pictures/arc-second-format: the first registered archive lacks sub\a.bmp
# and holds b.jpg in light grey; the second holds both (b.jpg in dark grey).
d = os.path.join(ROOT, 'pictures', 'arc-second-format', 'files')
stripes = bmp_bytes(20, 10, lambda x, y: (255, 0, 0) if x < 10 else (0, 0, 255))
una(os.path.join(d, 'first.dat'), [(b'b.jpg', grey_jpeg(16, 16, 200))])
una(os.path.join(d, 'pics.dat'), [(b'sub\\a.bmp', stripes), (b'b.jpg', grey_jpeg(16, 16, 60))])

# pictures/spi-in-game-folder: .xyz pictures for the test plug-in (staged as
# xyzpic.so in the game folder): a plain file, a stored and an LZSS member.
d = os.path.join(ROOT, 'pictures', 'spi-in-game-folder', 'files')
os.makedirs(d, exist_ok=True)
open(os.path.join(d, 'plain.xyz'), 'wb').write(tpic(8, 4, (255, 0, 0)))
kro(os.path.join(d, 'arc.kro'), [(b'stored.xyz', 0, tpic(8, 4, (0, 255, 0))), (b'packed.xyz', 2, tpic(8, 4, (0, 0, 255)))])
