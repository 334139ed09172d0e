#!/usr/bin/env python3
"""Writes the soak game into a folder: a script of a few thousand statements
(pages of text, bg and ld with transition effects, arithmetic, a subroutine)
that loops back to its start for ever, and the pictures it shows.

    make_game.py FOLDER

The script marks its progress in display text, which --print-text shows:
"周回N" at the start of each loop (N counts from 1) and "時刻T" after each
scene (T: milliseconds of engine time since the start)."""
import struct
import sys
from pathlib import Path

SCENES = 120


def bmp(width, height, pixel):
    """A 24-bit BMP file; pixel(x, y) gives (r, g, b), y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows += row + b'\0' * (stride - len(row))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + bytes(rows)


def script():
    lines = [
        ';mode640',
        '*define',
        'effect 2,10,300',
        'effect 3,2,200',
        'effect 4,12,250',
        'effect 5,15,300,"mask.bmp"',
        'effect 6,17,200',
        'numalias loops,1',
        'numalias scenes,2',
        'game',
        '*start',
        'resettimer',
        '*loop',
        'inc %loops',
        '周回%loops\\',
    ]
    effects = [2, 3, 4, 5, 6, 1]
    for n in range(SCENES):
        e = effects[n % len(effects)]
        lines += [
            f'*scene{n}',
            f'bg "bg{n % 4}.bmp",{e}',
            f'ld l,":a;ch{n % 3}.bmp",{effects[(n + 1) % len(effects)]}',
            f'ld r,":c;ch{(n + 1) % 3}.bmp",1',
            f'mov %10,{n}',
            'mul %10,3',
            'add %10,%scenes',
            f'mov $10,"場面{n}"',
            'add $10,"の文"',
            '$10、一行目の文です。@',
            '二行目の文が続きます。@',
            'もう一行、長めの文を書いておきます。\\',
            'gosub *tally',
            f'if %10 > {n * 2} goto *over{n}',
            '分岐の文です。\\',
            f'*over{n}',
            'cl l,1',
            f'cl r,{effects[(n + 2) % len(effects)]}',
            'print 1',
            'gettimer %20',
            '時刻%20\\',
        ]
    lines += [
        'goto *loop',
        '*tally',
        'inc %scenes',
        'mod %scenes,1000',
        'for %30 = 1 to 10',
        'add %31,%30',
        'next',
        'return',
    ]
    return '\n'.join(lines) + '\n'


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / '0.txt').write_bytes(script().encode('cp932'))
    for i in range(4):
        (folder / f'bg{i}.bmp').write_bytes(
            bmp(640, 480, lambda x, y, i=i: ((x + 60 * i) % 256, (y * 2) % 256, (40 * i + x // 4) % 256)))
    for i in range(3):
        (folder / f'ch{i}.bmp').write_bytes(
            bmp(160, 300, lambda x, y, i=i: (0, 255, 0) if (x - 80) ** 2 + (y - 150) ** 2 > 70 ** 2
                else ((90 * i) % 256, 120, 200 - 50 * i)))
    (folder / 'mask.bmp').write_bytes(bmp(640, 480, lambda x, y: ((x + y) % 256,) * 3))


if __name__ == '__main__':
    main()
