#!/usr/bin/env python3
# Writes the end-to-end cases of the picture utilities: hand-made fixtures
# (BMP, PNG and GIF files written here byte by byte) and the files the
# utilities must write, worked out from their rules (expected-files/, which
# the runner compares byte for byte). Screenshots are checked by
# check_sprite_screenshots.py.
import os, shutil, struct, zlib
from casetools import ROOT, bmp, case as write_case

FONT = '--font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf'
HEAD = ';mode320\n*define\ngame\n*start\n'


def case(*args, **kwargs):
    write_case(*args, keep_expected=True, **kwargs)


def engine_bmp(w, h, fn):
    """The bytes the engine's BMP writer gives for a 24-bit picture."""
    stride = (w * 3 + 3) // 4 * 4
    rows = b''.join(bytes(v for x in range(w) for v in reversed(fn(x, y))) + b'\0' * (stride - 3 * w)
                    for y in range(h - 1, -1, -1))
    return (b'BM' + struct.pack('<IIII', 54 + len(rows), 0, 54, 40) +
            struct.pack('<iiHHIIiiII', w, h, 1, 24, 0, 0, 0, 0, 0, 0) + rows)


def png(w, h, fn):
    raw = b''.join(b'\0' + bytes(v for x in range(w) for v in fn(x, y)) for y in range(h))
    def chunk(t, body): return struct.pack('>I', len(body)) + t + body + struct.pack('>I', zlib.crc32(t + body))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def gif(w, h, palette, index):
    """A GIF of one frame; LZW with a clear code before every 100 codes, so
    every code is 9 bits wide."""
    codes = []
    pixels = [index(x, y) for y in range(h) for x in range(w)]
    for i in range(0, len(pixels), 100):
        codes.append(256)
        codes += pixels[i:i + 100]
    codes.append(257)
    bits, n, data = 0, 0, bytearray()
    for c in codes:
        bits |= c << n; n += 9
        while n >= 8: data.append(bits & 255); bits >>= 8; n -= 8
    if n: data.append(bits & 255)
    blocks = b''.join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    table = b''.join(bytes(c) for c in palette) + b'\0' * (3 * (256 - len(palette)))
    return (b'GIF89a' + struct.pack('<HHBBB', w, h, 0xF7, 0, 0) + table +
            b',' + struct.pack('<HHHHB', 0, 0, w, h, 0) + bytes([8]) + blocks + b'\0;')


def put(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(data)


def folder(name):
    d = os.path.join(ROOT, 'utilities', name)
    for sub in ('files', 'expected-files'):
        if os.path.isdir(os.path.join(d, sub)): shutil.rmtree(os.path.join(d, sub))
    return d


# -- black/white to alpha ----------------------------------------------------------
# 6 x 4: column 0, column 5 and row 0 transparent (black over black, white
# over white); inside, opaque, half-transparent and a "negative" pixel.
def over_black(x, y):
    if x in (0, 5) or y == 0: return (0, 0, 0)
    if (x, y) == (2, 2): return (50, 60, 70)
    if (x, y) == (3, 2): return (200, 200, 200)
    return (10 * x, 20 * y, 99)
def over_white(x, y):
    if x in (0, 5) or y == 0: return (255, 255, 255)
    if (x, y) == (2, 2): return (150, 160, 170)
    if (x, y) == (3, 2): return (100, 100, 100)
    return over_black(x, y)
def mask_of(b, w):
    if b == w: return 0
    m = int((sum(w) - sum(b)) / 3)  # truncated toward zero
    return m & 255
def alpha_picture(b, w, width, height, t, u):
    ow, oh = width - 2 * t, height - u
    def fn(x, y):
        if x < ow: return b(x + t, y + u)
        m = mask_of(b(x - ow + t, y + u), w(x - ow + t, y + u))
        return (m, m, m)
    return engine_bmp(2 * ow, oh, fn)

d = folder('bw2a')
put(d + '/files/pic_b.bmp', engine_bmp(6, 4, over_black))
put(d + '/files/pic_w.bmp', engine_bmp(6, 4, over_white))
put(d + '/files/b/q.bmp', engine_bmp(6, 4, over_black))
put(d + '/files/w/q.bmp', engine_bmp(6, 4, over_white))
white = lambda x, y: (255, 255, 255)
put(d + '/expected-files/out/pic.bmp', alpha_picture(over_black, white, 6, 4, 1, 1))  # bw2a2 comes last
put(d + '/expected-files/out/q.bmp', alpha_picture(over_black, over_white, 6, 4, 0, 0))
put(d + '/expected-files/out/pic1.bmp', alpha_picture(over_black, over_white, 6, 4, 1, 1))
case('utilities', 'bw2a', HEAD + 'bw2a "pic"\nbw2a3 "q.bmp"\nbw2a2 "pic"\nend\n')
# bw2a first writes the trimmed picture; a second case keeps it.
d = folder('bw2a-trim')
put(d + '/files/pic_b.bmp', engine_bmp(6, 4, over_black))
put(d + '/files/pic_w.bmp', engine_bmp(6, 4, over_white))
put(d + '/expected-files/out/pic.bmp', alpha_picture(over_black, over_white, 6, 4, 1, 1))
case('utilities', 'bw2a-trim', HEAD + 'bw2a "pic"\nend\n')
os.remove(os.path.join(ROOT, 'utilities/bw2a/expected-files/out/pic1.bmp'))

d = folder('bw2a-sizes')
put(d + '/files/pic_b.bmp', engine_bmp(6, 4, over_black))
put(d + '/files/pic_w.bmp', engine_bmp(5, 4, over_white))
case('utilities', 'bw2a-sizes', HEAD + 'bw2a "pic"\nend\n')
d = folder('bw2a-not-24-bit')
# an 8-bit BMP: 2 x 1, two palette entries
pal8 = (b'BM' + struct.pack('<IIII', 54 + 1024 + 4, 0, 54 + 1024, 40) +
        struct.pack('<iiHHIIiiII', 2, 1, 1, 8, 0, 4, 0, 0, 256, 0) + b'\0' * 1024 + b'\0\1\0\0')
put(d + '/files/pic_b.bmp', pal8)
case('utilities', 'bw2a-not-24-bit', HEAD + 'bw2a2 "pic"\nend\n')

# -- bmpcut and chainbmp -----------------------------------------------------------
tiles = lambda x, y: (20 * x, 30 * y, 7)
d = folder('bmpcut')
put(d + '/files/tiles.bmp', engine_bmp(9, 7, tiles))
for col in range(2):
    for row in range(2):
        put(d + '/expected-files/_tiles%d%d.bmp' % (col, row),
            engine_bmp(4, 3, lambda x, y, c=col, r=row: tiles(4 * c + x, 3 * r + y)))
case('utilities', 'bmpcut', HEAD + 'bmpcut ":c;tiles.bmp",4,3\nend\n')
case('utilities', 'bmpcut-size', HEAD + 'bmpcut "tiles.bmp",0,3\nend\n')

left = lambda x, y: (200, x, y)
right = lambda x, y: (x, y, 100)
d = folder('chainbmp')
put(d + '/files/a.bmp', engine_bmp(3, 5, left))
put(d + '/files/b.bmp', engine_bmp(2, 4, right))
put(d + '/expected-files/out.bmp', engine_bmp(5, 4, lambda x, y: left(x, y) if x < 3 else right(x - 3, y)))
case('utilities', 'chainbmp', HEAD + 'chainbmp "a.bmp"\nchainbmp "b.bmp"\nend\n')

# -- grptest -------------------------------------------------------------------------
def stats(pixels):
    """grptest's text: pixels (r, g, b) rows from the top; walked bottom row first."""
    counts = {}
    for ch in (2, 1, 0):  # blue, green, red
        prev = 0
        for row in reversed(pixels):
            for p in row:
                counts[p[ch] - prev] = counts.get(p[ch] - prev, 0) + 1
                prev = p[ch]
    return counts
def out_txt(tag, counts):
    text = '"%s" 解析結果\r\n' % tag + ''.join('%d = %d\r\n' % (k, counts[k]) for k in sorted(counts))
    return text.encode('cp932')
for name, colour in (('grptest-black', (0, 0, 0)), ('grptest-uniform', (10, 20, 30))):
    d = folder(name)
    put(d + '/files/p.png', png(640, 480, lambda x, y, c=colour: c))
    put(d + '/expected-files/out.txt', out_txt('p.png', stats([[colour] * 640] * 480)))
    case('utilities', name, ';mode640\n*define\ngame\n*start\ngrptest "p.png"\nend\n')
# rows that differ: statistics carry across rows
ramp = lambda x, y: ((x + y) % 256, (3 * x) % 256, 255 - y % 256)
d = folder('grptest-ramp')
put(d + '/files/p.png', png(640, 480, ramp))
put(d + '/expected-files/out.txt',
    out_txt('p.png', stats([[ramp(x, y) for x in range(640)] for y in range(480)])))
case('utilities', 'grptest-ramp', ';mode640\n*define\ngame\n*start\ngrptest "p.png"\nend\n',
     args='--screenshot shown.png')
d = folder('grptest-small')
put(d + '/files/p.png', png(639, 480, lambda x, y: (0, 0, 0)))
case('utilities', 'grptest-small', HEAD + 'grptest "p.png"\nend\n')

# -- convgif, font2bmp, createdummy, panoramatest ------------------------------------
GIFPAL = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
d = folder('convgif')
put(d + '/files/p.gif', gif(40, 30, GIFPAL, lambda x, y: (x // 10 + y // 10) % 4))
case('utilities', 'convgif', HEAD + 'bg #404040,1\nconvgif "p.gif"\nprint 1\nrepaint\nend\n',
     args='--screenshot shown.png')
# font2bmp and createdummy draw with the glyph renderer: their files are
# shown as sprites beside string sprites of the same glyphs (no bold, no
# shadow) and compared in check_sprite_screenshots.py.
PLAIN = 'setwindow 8,8,10,2,16,16,0,4,0,0,0,#ffffff,0,0,319,100\n'
HOLD = 'print 90,1000\n'
def hold_events(names):
    return ''.join('wait %d\nscreenshot %s\n' % (500 if i == 0 else 1030, n) for i, n in enumerate(names))
case('utilities', 'font2bmp', ';mode640\n*define\ngame\n*start\n' + PLAIN + 'font2bmp "ＭＳ ゴシック",8,16\nlsp 1,":c;testfont.bmp",0,0\n'
     'getspsize 1,%0,%1\nitoa $0,%0\nitoa $1,%1\nmesbox $0+"x"+$1,"size"\n' +
     ''.join('lsp %d,":s/16,16,0;#ffffff%s",%d,40\n' % (2 + i, c + c, 20 * i) for i, c in enumerate('0AZ$')) +
     'print 1\n' + HOLD + 'end\n', events=hold_events(['font.png']), args=FONT)
case('utilities', 'font2bmp-size', HEAD + 'font2bmp "ＭＳ ゴシック",8,0\nend\n')
case('utilities', 'createdummy', ';mode640\n*define\ncreatedummy "dum.bmp"\ngame\n*start\n'
     'setwindow 8,8,10,2,16,16,0,4,0,0,0,#ffffff,0,0,639,100\n'
     'lsp 1,":c;dum.bmp",0,0\nprint 1\n' + HOLD + 'csp 1\nlsp 2,":s/100,100,0;#ffffffdum.bmp",0,180\nprint 1\n' + HOLD +
     'end\n', events=hold_events(['dummy.png', 'glyphs.png']), args=FONT)
case('utilities', 'createdummy-define-only', HEAD + 'createdummy "dummy.bmp"\nend\n')
BANDS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
case('utilities', 'panoramatest', HEAD + 'bg "bands.bmp",1\npanoramatest\nend\n', args='--screenshot shown.png',
     files={'bands.bmp': (320, 240, lambda x, y: BANDS[(x // 10) % 4])})

# A file named "out" stands where the folder should be: nothing can be written.
d = folder('bw2a-cannot-write')
put(d + '/files/pic_b.bmp', engine_bmp(6, 4, over_black))
put(d + '/files/pic_w.bmp', engine_bmp(6, 4, over_white))
put(d + '/files/out', b'not a folder\n')
case('utilities', 'bw2a-cannot-write', HEAD + 'bw2a "pic"\nend\n')
