#!/usr/bin/env python3
# The byte layouts of the save slots and global files, written from their
# descriptions: the end-to-end cases and the kill test build their golden
# files with these, never from what the engine wrote.
import struct

KEY = 0x84  # the name logs' scrambling key


def i32(v): return struct.pack('<i', v)
def sz(s): return (s.encode('cp932') if isinstance(s, str) else s) + b'\0'


def gloval(values, border=200):
    """values: {number: (int, str)}; every variable from the border to 4095."""
    out = b''
    for v in range(border, 4096):
        n, s = values.get(v, (0, ''))
        out += i32(n) + sz(s)
    return out


def envdata(full=0, sound=1, speed=1, page=0, font='ＭＳ ゴシック', cd=1, drive='', att=(0, 0, 0),
            kidoku=1, lowering=0, savedir='', auto=99999):
    return (i32(full) + i32(sound) + i32(speed) + i32(page) + sz(font) + i32(cd) + sz(drive) +
            i32(att[0]) + i32(att[1]) + i32(att[2]) + i32(kidoku) + i32(lowering) + sz(savedir) + i32(auto))


def namelog(names):
    out = b'%d\n' % len(names)
    for n in names:
        out += b'"' + bytes(b ^ KEY for b in n.encode('cp932')) + b'"'
    return out


CURSOR = (':l/3,160,2;cursor0.bmp', ':l/3,160,2;cursor1.bmp')


def state_image(numeric=None, strings=None, stack=(), background='black', border=200, arrays=(),
                colour=(255, 255, 255), window=(0, 0, 640, 480), sound=None, bars=None, numbers=None,
                btndef='', loop=('', ''), sprites=None,
                logging=1):
    """The slot's StateImage, field by field as the layout gives it, at the
    reset values of every record unless given. sound: (midi, wave, cd track,
    midi loop, wave loop, cd loop, music loop, music saved, music name);
    bars {n: (value, x, y, width, height, maximum, 0xRRGGBB)}; numbers
    {n: (value, x, y, glyph width, glyph height, 0xRRGGBB)}; loop: the loop
    music's intro and loop names; sprites: {n: (tag, x, y, visible, cell,
    alpha)}."""
    numeric = numeric or {}
    strings = strings or {}
    bars = bars or {}
    numbers = numbers or {}
    o = i32(1) + i32(1) + i32(1)           # 1 version, 2 bold, 3 shadow
    o += i32(0) + i32(0)                   # 4 page log bytes, 5 rmode
    r, g, b = colour
    o += i32(r) + i32(b) + i32(g)          # 6-8: red, blue, green
    o += sz(CURSOR[0]) + sz(CURSOR[1])     # 9, 10
    o += i32(1) + i32(0) + sz('')          # 11-13 window effect
    o += b''.join(i32(v) for v in (21, 16, 23, 16, 26, 26, 26, 28))  # 14-21
    o += i32(0x999999) + i32(20)           # 22 windowColour, 23 textSpeed
    o += b''.join(i32(v) for v in window)  # 24-27
    o += sz('')                            # 28 window picture
    o += i32(1) + i32(1) + i32(0) * 4      # 29-34 cursor placement, x, y
    o += sz(background)                    # 35
    o += sz('') * 3 + i32(0) * 3 + i32(0) * 3 + i32(0) * 3 + i32(255) * 3  # 36-50
    for n in range(1000):                  # 51 sprites
        tag, x, y, visible, cell, alpha = (sprites or {}).get(n, ('', 0, 0, 0, 0, 255))
        o += sz(tag) + i32(x) + i32(y) + i32(visible) + i32(cell) + i32(alpha)
    for v in range(border):                # 52
        o += i32(numeric.get(v, 0)) + sz(strings.get(v, ''))
    o += i32(len(stack)) + b''.join(i32(v) for v in stack)  # 53
    o += i32(0) * 4 + i32(0)               # 54 monocro, 55 nega
    if sound:                              # 56, 57: (midi, wave, cd, loops..., saved, music)
        midi, wave, cd, l1, l2, l3, l4, saved, music = sound
        o += sz(midi) + sz(wave) + i32(cd) + i32(l1) + i32(l2) + i32(l3) + i32(l4) + i32(saved) + sz(music)
    else:
        o += sz('') + sz('') + i32(-1) + i32(0) * 4  # 56 sound
        o += i32(0) + sz('')                   # 57 music saved
    o += i32(1) + i32(1)                   # 58 erase mode, textVisible
    for n in range(100):                   # 59 bars: x = -1 where undefined
        o += b''.join(i32(v) for v in bars.get(n, (0, -1, 0, 0, 0, 0, 0)))
    for n in range(100):                   # 60 number displays
        o += b''.join(i32(v) for v in numbers.get(n, (0, -1, 0, 0, 0, 0)))
    o += i32(1) + i32(0) + i32(logging) + sz(btndef)  # 61-64: speed preset, all hidden, page logging, btndef
    o += b''.join(i32(v) for v in arrays)   # 65
    o += i32(0) + i32(0)                    # 66, 67
    o += sz(loop[0]) + sz(loop[1])          # 68
    o += i32(0) + i32(0) + i32(0) + sz('')  # 69
    return o


def tail(pages, line, colons):
    o = i32(len(pages))
    for p in pages:
        o += sz(p) + sz('')
    return o + i32(line) + i32(colons)


def script_line_of(script, marker):
    """The line number and colon count of the first byte of `marker`."""
    at = script.index(marker)
    line = script[:at].count('\n')
    start = script.rfind('\n', 0, at) + 1
    return line, script[start:at + 1].count(':')


