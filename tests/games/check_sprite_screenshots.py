#!/usr/bin/env python3
# Checks chosen pixels of the sprite, string-sprite, bar and drawing
# screenshots against values worked out from the blend formulas (the product
# M(a, b) = a * b // 255 of every blend), the sprite positions and the drawing
# rules. Exits non-zero when any pixel differs.
import os, sys
from casetools import read_png

G = os.path.dirname(os.path.abspath(__file__)) + '/'
fails = 0
cache = {}


def M(a, b): return a * b // 255


def shot(case, name):
    key = case + '/' + name
    if key not in cache: cache[key] = read_png(G + key)
    return cache[key]


def report(ok, what):
    global fails
    if not ok: fails += 1
    print(('ok  ' if ok else 'FAIL'), what)


def expect(case, name, x, y, want):
    got = shot(case, name)(x, y)
    report(got == tuple(want), '%s %s (%d,%d) got %s want %s' % (case, name, x, y, got, tuple(want)))


def blend(src, dst, a):
    """Mode 3 with alpha: d = M(s, a) + M(d, 255 - a)."""
    return tuple(M(s, a) + M(d, 255 - a) for s, d in zip(src, dst))


RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
CELLS = [(255, 255, 0), (0, 255, 255), (255, 0, 255)]
BG = (64, 64, 64)

# -- the sprite commands -----------------------------------------------------
C = 'sprite/commands'
expect(C, 'loaded.png', 5, 5, BG)
expect(C, 'loaded.png', 25, 17, RED)                       # sprite 1 over sprite 2
expect(C, 'loaded.png', 35, 17, blend(GREEN, BG, 128))     # sprite 2 at alpha 128
expect(C, 'loaded.png', 25, 22, blend(GREEN, BG, 128))
expect(C, 'loaded.png', 40, 17, BG)
expect(C, 'loaded.png', 105, 15, BG)                       # lsph: hidden
expect(C, 'loaded.png', 155, 15, CELLS[2])                 # cell 4,2
expect(C, 'loaded.png', 205, 15, RED)                      # alpha 300 drawn as 255
expect(C, 'loaded.png', 15, 155, blend(RED, BG, 100))
expect(C, 'moved.png', 105, 15, BLUE)                      # vsp 3,1
expect(C, 'moved.png', 15, 15, BG)                         # msp 1,0,30 left its old place
expect(C, 'moved.png', 15, 45, RED)
expect(C, 'moved.png', 45, 65, blend(GREEN, BG, 64))       # amsp 2,40,60,64
expect(C, 'moved.png', 205, 15, blend(RED, BG, 200))       # 300 - 100 clamped to 200
expect(C, 'moved.png', 255, 15, blend(BLUE, BG, 200))      # no alpha counts as 255, minus 55
expect(C, 'moved.png', 15, 155, BG)                        # the same tag again: moved ...
expect(C, 'moved.png', 65, 155, blend(RED, BG, 100))       # ... but not reloaded: alpha kept
for p in ((15, 45), (105, 15), (155, 15), (65, 155)):
    expect(C, 'hidden.png', *p, BG)                        # allsphide
for p in ((15, 45), (105, 15), (155, 15)):
    expect(C, 'cleared.png', *p, BG)                       # csp -1
expect(C, 'cleared.png', 5, 205, GREEN)

# -- string sprites ------------------------------------------------------------
def region(case, name, x0, y0, w, h):
    p = shot(case, name)
    return {(i, j): p(x0 + i, y0 + j) for j in range(h) for i in range(w)}


def every(case, name, x0, y0, w, h, rule, what):
    bad = [(i, j, c) for (i, j), c in region(case, name, x0, y0, w, h).items() if not rule(i, j, c)]
    report(not bad, '%s %s at (%d,%d) %dx%d: %s%s' % (case, name, x0, y0, w, h, what,
                                                       (' first bad %s' % (bad[0],)) if bad else ''))


def some(case, name, x0, y0, w, h, rule, what):
    ok = any(rule(i, j, c) for (i, j), c in region(case, name, x0, y0, w, h).items())
    report(ok, '%s %s at (%d,%d) %dx%d: some %s' % (case, name, x0, y0, w, h, what))


C = 'sprite/string-sprites'
# The display text あ over black is the glyph's coverage k.
text = region(C, 'glyphs.png', 8, 8, 24, 24)
every(C, 'glyphs.png', 8, 8, 24, 24, lambda i, j, c: c[0] == c[1] == c[2], 'display text is grey levels')
K = {p: c[0] for p, c in text.items()}
report(sum(1 for k in K.values() if k > 0) > 40, 'the glyph has ink')
k = lambda i, j: K.get((i, j), 0)
every(C, 'glyphs.png', 100, 8, 25, 24, lambda i, j, c: c == (k(i, j),) * 3, 'white cell 0 = the display-text coverage')
every(C, 'glyphs.png', 150, 8, 25, 24, lambda i, j, c: c == (k(i, j), 0, 0), 'cell 1 in red')
over_grey = lambda i, j: (min(255, M(64, 255 - k(i, j)) + k(i, j)), M(64, 255 - k(i, j)), M(64, 255 - k(i, j)))
every(C, 'glyphs.png', 204, 4, 24, 24, lambda i, j, c: c == over_grey(i, j), 'red over grey: min(255, M(d, 255-k) + s)')
# A plain shadow: each pixel blended, then the pixel to its right darkened,
# in the colour part (over black) and the mask part (over white); the sprite
# lies over grey.
col = [[0] * 25 for _ in range(24)]
mask = [[255] * 25 for _ in range(24)]
for j in range(24):
    for i in range(24):
        kk = k(i, j)
        col[j][i] = min(255, M(col[j][i], 255 - kk) + kk)
        mask[j][i] = M(mask[j][i], 255 - kk)
        col[j][i + 1] = M(col[j][i + 1], 255 - kk)
        mask[j][i + 1] = M(mask[j][i + 1], 255 - kk)
shadowed = lambda i, j: (min(255, M(64, mask[j][i]) + col[j][i]),) * 3
every(C, 'styles.png', 100, 50, 25, 24, lambda i, j, c: c == shadowed(i, j), 'shadow to the right')
GREY, YELLOW = (64, 64, 64), (255, 255, 0)
every(C, 'styles.png', 152, 52, 25, 24, lambda i, j, c: c in (GREY, YELLOW), 'style 1 unsmoothed')
some(C, 'styles.png', 152, 52, 25, 24, lambda i, j, c: c == YELLOW, 'style 1 ink')
every(C, 'styles.png', 190, 52, 27, 26, lambda i, j, c: c in (GREY, YELLOW, (0, 0, 0)), 'style 2 outlined')
some(C, 'styles.png', 190, 52, 27, 26, lambda i, j, c: c == (0, 0, 0), 'style 2 outline')
some(C, 'styles.png', 190, 52, 27, 26, lambda i, j, c: c == YELLOW, 'style 2 ink')
# strsp: 2 columns of pitch 20, 2 lines of pitch 18; the third line is dropped.
every(C, 'styles.png', 10, 120, 40, 34, lambda i, j, c: c[1] == c[2] == 0, 'strsp text in red')
for x0, y0 in ((10, 120), (30, 120), (10, 138), (30, 138)):
    some(C, 'styles.png', x0, y0, 16, 16, lambda i, j, c: c[0] > 0, 'strsp cell ink')
every(C, 'styles.png', 10, 156, 40, 16, lambda i, j, c: c == (0, 0, 0), 'strsp third line dropped')
# sp_rgb_gradation: key rows 0 ... 10 from (0, 0, 0) to (250, 100, 50).
for r in range(11):
    expect(C, 'styles.png', 104, 120 + r, (250 * r // 10, 100 * r // 10, 50 * r // 10))
    expect(C, 'styles.png', 100, 120 + r, (9, 9, 9))
    # mask picture: key pixels (200, 0, 0) with mask 128 over grey; others transparent
    expect(C, 'styles.png', 156, 122 + r, (M(200, 127) + M(64, 128), M(64, 128), M(64, 128)))
    expect(C, 'styles.png', 152, 122 + r, GREY)
# one key row (span 0): the first colour
for x in range(4):
    expect(C, 'styles.png', 100 + x, 141, (10, 20, 30))
    expect(C, 'styles.png', 100 + x, 140, (9, 9, 9))
# ld with a :s tag: centred on x 160, standing on the bottom edge.
every(C, 'slot.png', 148, 216, 24, 24, lambda i, j, c: c == (k(i, j),) * 3, 'ld :s = the display-text coverage')
# bg with a :s tag: copied (colour part then mask part), centred.
every(C, 'bg.png', 136, 108, 24, 24, lambda i, j, c: c == (k(i, j),) * 3, 'bg :s colour part')
every(C, 'bg.png', 160, 108, 24, 24, lambda i, j, c: c == (255 - k(i, j),) * 3, 'bg :s mask part')

# -- bars, number displays and the palette ---------------------------------------
C = 'sprite/bars'
BLACK = (0, 0, 0)
for x in (10, 59): expect(C, 'bars.png', x, 15, RED)          # 100 x 50 / 100 = 50 wide
expect(C, 'bars.png', 60, 15, GREY)
expect(C, 'bars.png', 9, 15, GREY)
expect(C, 'bars.png', 10, 35, BLACK)                            # value 0
for x in (10, 159): expect(C, 'bars.png', x, 55, BLUE)         # above the maximum: wider
expect(C, 'bars.png', 160, 55, BLACK)
expect(C, 'bars.png', 10, 75, BLACK)                            # maximum 0
for p, c in (((10, 90), YELLOW), ((11, 94), YELLOW), ((12, 92), BLACK), ((10, 95), BLACK)):
    expect(C, 'bars.png', *p, c)                                # 7 x 1 / 3 = 2 wide, 5 high
every(C, 'bars.png', 10, 110, 10, 20, lambda i, j, c: c == BLACK, '"%3d" of 42 starts with a blank')
for x0 in (20, 30):
    some(C, 'bars.png', x0, 110, 10, 20, lambda i, j, c: c != BLACK, 'digit ink')
every(C, 'bars.png', 10, 110, 40, 20, lambda i, j, c: c[0] == c[1] == c[2], 'white digits')
every(C, 'bars.png', 40, 110, 10, 20, lambda i, j, c: c == BLACK, 'nothing past three digits')
for x0 in (10, 20, 30, 40):
    some(C, 'bars.png', x0, 140, 10, 20, lambda i, j, c: c != BLACK, '1000 shows four digits')
every(C, 'bars.png', 10, 140, 40, 20, lambda i, j, c: c == (c[0], M(128, c[0]), 0), 'orange digits M(colour, k)')
every(C, 'bars.png', 8, 200, 24, 24, lambda i, j, c: c[0] == c[2] == 0, 'setcolor 7: &7 text in green')
some(C, 'bars.png', 8, 200, 24, 24, lambda i, j, c: c[1] > 0, '&7 text ink')
expect(C, 'changed.png', 29, 15, RED)
for x in (30, 59): expect(C, 'changed.png', x, 15, GREY)       # the old area marked
every(C, 'changed.png', 10, 110, 20, 20, lambda i, j, c: c == BLACK, '"%3d" of 7')
some(C, 'changed.png', 30, 110, 10, 20, lambda i, j, c: c != BLACK, 'digit 7')
expect(C, 'cleared-unmarked.png', 10, 15, RED)                  # barclear marks nothing
expect(C, 'cleared-unmarked.png', 10, 55, BLUE)
expect(C, 'repainted.png', 10, 15, GREY)
expect(C, 'repainted.png', 10, 55, BLACK)
every(C, 'repainted.png', 10, 110, 40, 50, lambda i, j, c: c == BLACK, 'prnumclear')

# -- sprite programs ---------------------------------------------------------------
C = 'sprite/spstr'
for y in (5, 25, 45, 65): expect(C, 'before.png', 5, y, RED)
expect(C, 'before.png', 5, 105, GREEN)
expect(C, 'before.png', 55, 105, BG)                            # sprite 4 hidden
for y in (5, 25, 45): expect(C, 'program.png', 5, y, BG)        # C10-12
expect(C, 'program.png', 5, 65, RED)                            # 13 untouched
expect(C, 'program.png', 5, 105, BG)                            # M3 moved it ...
expect(C, 'program.png', 105, 55, GREEN)                        # ... to (100, 50)
expect(C, 'cells.png', 55, 105, CELLS[1])                       # p4,1 shows the hidden sprite at cell 1
expect(C, 'cells.png', 85, 105, CELLS[0])                       # P5: cell 0

# -- drawing into the display picture ----------------------------------------------
import math
C = 'sprite/drawing'
NAVY = (0, 0, 64)
coords = lambda x, y: (10 + 20 * x, 10 + 30 * y, 128)
BANDS = [RED, GREEN, BLUE, (255, 255, 255)]
band = lambda x: BANDS[(x // 10) % 4]


def mapped(inv, w, h, dx, dy):
    """Floating-point reference: the source pixel of a destination offset
    (nearest, halves up) from the centre (w // 2, h // 2), or None outside."""
    (a, b), (c, d) = inv
    u, v = w // 2 + a * dx + b * dy, h // 2 + c * dx + d * dy
    sx, sy = math.floor(u + 0.5), math.floor(v + 0.5)
    return (sx, sy) if 0 <= sx < w and 0 <= sy < h else None


def turned(angle, scale_x=100, scale_y=100):
    r = math.radians(angle)
    return ((math.cos(r) * 100 / scale_x, math.sin(r) * 100 / scale_x),
            (-math.sin(r) * 100 / scale_y, math.cos(r) * 100 / scale_y))


def check_transformed(name, cx, cy, inv, pixel, under, w=10, h=6, what=''):
    bad = []
    img = shot(C, name)
    for y in range(cy - 12, cy + 13):
        for x in range(cx - 12, cx + 13):
            m = mapped(inv, w, h, x - cx, y - cy)
            want = under if m is None else pixel(*m)
            if img(x, y) != tuple(want): bad.append(((x, y), img(x, y), tuple(want)))
    report(not bad, '%s %s at (%d,%d)%s' % (C, name, cx, cy, (' first bad %s' % (bad[0],)) if bad else ''))


for y in range(6):
    for x in range(10): expect(C, 'drawn.png', 10 + x, 10 + y, coords(x, y))    # drawsp
expect(C, 'drawn.png', 9, 10, NAVY)
expect(C, 'drawn.png', 45, 15, blend(CELLS[2], NAVY, 128))      # drawsp cell 99 -> the last cell, alpha 128
check_transformed('drawn.png', 100, 30, turned(90), coords, NAVY, what='90 degrees')
check_transformed('drawn.png', 150, 30, turned(180), coords, NAVY, what='180 degrees')
check_transformed('drawn.png', 200, 30, ((-1, 0), (0, 1)), coords, NAVY, what='mirror matrix')
check_transformed('drawn.png', 250, 30, turned(0, 200, 100), coords, NAVY, what='twice as wide')
check_transformed('drawn.png', 100, 80, turned(90), lambda x, y: blend(coords(x, y), NAVY, 128), NAVY, what='alpha')
every(C, 'drawn.png', 140, 70, 120, 20, lambda i, j, c: c == NAVY, 'scale 0 and a singular matrix draw nothing')
# drawbg2: the 320 x 240 background turned 180 degrees about (160, 120).
for x in (0, 1, 5, 160, 161, 319):
    want = band(320 - x) if x > 0 else (0, 0, 0)
    expect(C, 'bg2.png', x, 7, want)
expect(C, 'bg2.png', 5, 0, (0, 0, 0))                           # source row 240 lies outside
for x in (1, 160, 319): expect(C, 'undrawn.png', x, 7, shot(C, 'bg2.png')(x, 7))   # not drawn yet
for x in (1, 160, 319): expect(C, 'ofscpy.png', x, 7, shot(C, 'bg2.png')(x, 7))    # the window copied back
for x in (0, 15, 319): expect(C, 'drawbg.png', x, 100, band(x))
for p in ((0, 0), (160, 120), (319, 239)): expect(C, 'bgcopy.png', *p, RED)       # the copy is the background
expect(C, 'stored.png', 5, 5, blend(CELLS[2], RED, 128))        # cell 2 and alpha 128 stayed stored
some(C, 'drawtext.png', 8, 8, 24, 24, lambda i, j, c: c != (0, 0, 0), 'drawtext: the glyph')
every(C, 'drawtext.png', 0, 101, 320, 139, lambda i, j, c: c == (0, 0, 0), 'drawtext: cleared below the window')

# -- picture utilities ---------------------------------------------------------------
# blt: the three cells copied at (0, 0); the cyan cell stretched to 20 x 20 at (100, 100).
for p, c in (((5, 5), CELLS[0]), ((15, 5), CELLS[1]), ((29, 9), CELLS[2]), ((30, 5), BG), ((5, 10), BG),
             ((100, 100), CELLS[1]), ((119, 119), CELLS[1]), ((120, 110), BG), ((110, 120), BG), ((99, 99), BG)):
    expect('sprite/blt', 'blt.png', *p, c)
U = 'utilities/'
GIFPAL = [RED, GREEN, BLUE, YELLOW]
for p in ((0, 0), (9, 9), (10, 0), (25, 15), (39, 29), (5, 25)):
    expect(U + 'convgif', 'shown.png', *p, GIFPAL[(p[0] // 10 + p[1] // 10) % 4])
for p in ((40, 0), (0, 30), (100, 100)): expect(U + 'convgif', 'shown.png', *p, BG)
for x in (0, 1, 10, 100, 159, 160, 250, 318, 319):
    old = math.floor(319 * (1 - math.cos(math.pi * x / 319)) / 2)
    expect(U + 'panoramatest', 'shown.png', x, 50, band(old))
ramp = lambda x, y: ((x + y) % 256, (3 * x) % 256, 255 - y % 256)
for p in ((0, 0), (300, 200), (639, 479)): expect(U + 'grptest-ramp', 'shown.png', *p, ramp(*p))
# font2bmp: 57 cells of 8 x 16, white on black; the space first; each cell the
# left half of the glyph cell a string sprite of the same pair shows.
F = U + 'font2bmp'
every(F, 'font.png', 0, 0, 456, 16, lambda i, j, c: c[0] == c[1] == c[2], 'grey levels')
every(F, 'font.png', 0, 0, 8, 16, lambda i, j, c: c == (0, 0, 0), 'the space')
sprite = shot(F, 'font.png')
for n, ch in enumerate('0AZ$'):
    cell = ' 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\'.?!+-=*/<>[]^\\%&$":'.index(ch)
    some(F, 'font.png', 8 * cell, 0, 8, 16, lambda i, j, c: c != (0, 0, 0), 'ink of ' + ch)
    every(F, 'font.png', 8 * cell, 0, 8, 16, lambda i, j, c, n=n: c == sprite(20 * n + i, 40 + j), ch + ' as glyphs draw it')
# createdummy: white, the name in black at (0, 180), each byte pair 100 wide.
D = U + 'createdummy'
glyph = shot(D, 'glyphs.png')
every(D, 'dummy.png', 0, 0, 640, 180, lambda i, j, c: c == (255, 255, 255), 'white above the name')
every(D, 'dummy.png', 0, 180, 300, 100, lambda i, j, c: c == tuple(255 - v for v in glyph(i, 180 + j)), 'the name in black')
some(D, 'dummy.png', 300, 180, 100, 100, lambda i, j, c: c != (255, 255, 255), 'the last byte drawn')
every(D, 'dummy.png', 0, 280, 640, 200, lambda i, j, c: c == (255, 255, 255), 'white below the name')

print('failures', fails)
sys.exit(1 if fails else 0)
