#!/usr/bin/env python3
# Checks chosen pixels of the scene, effect, picture-loading and header-mode
# screenshots against values worked out from the blend formulas, the pictures'
# own rules and the frame timing. Run by ctest (label pixels); it fails on any
# wrong pixel and on a committed screenshot in its areas that no check reads.
import os
from casetools import read_png, unchecked_screenshots
G = os.path.dirname(os.path.abspath(__file__)) + '/'
AREAS = ('scene', 'effects', 'pictures', 'spine')
checked = set()
cache = {}
def read(path):
    rel = os.path.relpath(path, G)
    checked.add(rel)
    if rel not in cache: cache[rel] = read_png(path)
    return cache[rel]
def M(a, b): return a * b // 255
BANDS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
band = lambda x: BANDS[(x // 10) % 4]
fails = 0
def expect(case, name, x, y, want):
    global fails
    img = read(G + case + '/' + name)
    got = img(x, y) if x < img.size[0] and y < img.size[1] else 'outside the picture'
    ok = got == tuple(want)
    if not ok: fails += 1
    print(('ok  ' if ok else 'FAIL'), case, name, (x, y), 'got', got, 'want', tuple(want))
def scale(c, a): return tuple(M(a, v) for v in c)
# scene
expect('scene/background-forms', 'colour.png', 5, 5, (255, 128, 0))
expect('scene/background-forms', 'centred.png', 140, 105, (0, 255, 0))
expect('scene/background-forms', 'centred.png', 141, 105, (255, 0, 0))
expect('scene/background-forms', 'centred.png', 160, 105, (0, 0, 255))
expect('scene/background-forms', 'centred.png', 139, 105, (0, 0, 0))
expect('scene/background-forms', 'centred.png', 179, 134, (0, 0, 255))
expect('scene/background-forms', 'centred.png', 180, 134, (0, 0, 0))
expect('scene/background-forms', 'white.png', 0, 0, (255, 255, 255))
for p, c in [((10, 20), (0, 255, 0)), ((109, 69), (0, 255, 0)), ((9, 20), (0, 0, 0)), ((110, 20), (0, 0, 0)), ((10, 70), (0, 0, 0))]:
    expect('scene/bgalia', 'placed.png', *p, c)
S = 'scene/standing'
expect(S, 'lcr-default.png', 45, 210, (0, 0, 200))
expect(S, 'lcr-default.png', 52, 210, (0, 128, 0))
expect(S, 'lcr-default.png', 65, 210, (0, 0, 0))
expect(S, 'lcr-default.png', 35, 202, (0, 0, 0))
expect(S, 'lcr-default.png', 52, 202, (0, 128, 0))
expect(S, 'order-lcr.png', 45, 210, (200, 0, 0))
expect(S, 'order-lcr.png', 52, 210, (0, 0, 200))
expect(S, 'alpha.png', 45, 210, (M(200, 128), 0, M(200, 127)))
expect(S, 'alpha.png', 35, 210, (M(200, 128), 0, 0))
expect(S, 'cleared.png', 45, 210, (M(200, 128), 0, 0))
expect(S, 'cleared.png', 52, 210, (0, 128, 0))
S = 'scene/mask-and-filters'
for c in (0, 5, 15):
    m = 17 * c
    v = M(255, 255 - m) + M(64, m)
    expect(S, 'mask.png', c, 235, (v, v, v))
    expect(S, 'mono.png', c, 235, (v, 0, 0))
    expect(S, 'nega1.png', c, 235, (255 - v, 0, 0))
    expect(S, 'nega2.png', c, 235, (255 - v, 255, 255))
expect(S, 'mask.png', 100, 100, (64, 64, 64))
# effects
E = 'effects/'
# The shot is taken at the message look after the frame of 500 ms, which
# renewed the even bytes; the odd ones are from the frame of 498 ms.
def fade(x, even, odd):
    r, g, b = band(x)
    if x % 2 == 0: return (M(even, r), M(odd, g), M(even, b))
    return (M(odd, r), M(even, g), M(odd, b))
for x in (0, 1, 15, 300):
    expect(E + 'crossfade', 'mid.png', x, 7, fade(x, 1 + 500 * 254 // 1000, 1 + 498 * 254 // 1000))
    expect(E + 'crossfade', 'end.png', x, 7, band(x))
# half speed: 500 ms; the last frame (252 ms) renewed the even bytes
# (blue and red of even pixels), the one before (250 ms) the odd ones.
for x in (0, 1, 20, 21):
    # the frame of 250 ms (the 126th) renewed the odd bytes
    expect(E + 'crossfade-half-speed', 'mid.png', x, 3, fade(x, 1 + 248 * 254 // 500, 1 + 250 * 254 // 500))
for x, new in ((5, True), (6, False), (16, True), (22, False), (37, True)):
    expect(E + 'blinds', 'mid.png', x, 100, band(x) if new else (0, 0, 0))
for y, new in ((10, True), (9, False), (31, True), (16, False)):
    expect(E + 'blinds-up', 'mid.png', 3, y, band(3) if new else (0, 0, 0))
# comb: steps p = 0 ... 288 drawn; column c is drawn by p = c + 23 j, j = (-c) mod 24... any j in 0..23 with p % 24 == 0
def combed(c, last):
    return any((c + 23 * j) % 24 == 0 and c + 23 * j <= last for j in range(24))
for c in (0, 1, 24, 100, 265, 266, 289, 319):
    expect(E + 'comb', 'mid.png', c, 50, band(c) if combed(c, 288) else (0, 0, 0))
for r in (0, 1, 100, 239):
    # type 9 runs upward from the limit 240*1010/480-1 = 504 in steps of 24: p = 504 ... 504-24*12
    lim = 240 * 1010 // 480 - 1
    drawn = any((lim - (r + 23 * j)) % 24 == 0 and lim - 288 <= r + 23 * j <= lim for j in range(24))
    expect(E + 'comb-rows', 'mid.png', 5, r, band(5) if drawn else (0, 0, 0))
# pushes: 21 strips shown
for x in (0, 8, 167, 168):
    expect(E + 'push-left', 'mid.png', x, 5, band(x + 152) if x < 168 else (0, 0, 0))
    expect(E + 'push-right', 'mid.png', 319 - x, 5, band(167 - x) if x < 168 else (0, 0, 0))
for y in (0, 125, 126):
    expect(E + 'push-top', 'mid.png', 15, y, band(15) if y < 126 else (0, 0, 0))
    expect(E + 'push-bottom', 'mid.png', 15, 239 - y, band(15) if y < 126 else (0, 0, 0))
t = 1 + 500 * 254 // 1000
q = 1 + 500 * 510 // 1000
for x in (0, 160, 161, 162, 250, 319):
    m = x * 255 // 319
    expect(E + 'mask-wipe', 'mid.png', x, 9, band(x) if m <= t else (0, 0, 0))
    d = q - m
    want = band(x) if d > 254 else ((0, 0, 0) if d < 0 else scale(band(x), d))
    expect(E + 'soft-mask-wipe', 'mid.png', x, 9, want)
    expect(E + 'soft-mask-wipe', 'end.png', x, 9, band(x))
for x in (0, 15, 39, 45, 319):
    expect(E + 'mosaic-in', 'mid.png', x, 30, band(x - x % 40))
for x in (0, 15, 39, 45, 319):
    expect(E + 'mosaic-out', 'mid.png', x, 30, band(x - x % 20))
    expect(E + 'mosaic-out', 'end.png', x, 30, band(x - x % 80))
expect(E + 'hold', 'mid.png', 15, 30, band(15))
for x in (0, 11, 12, 22):
    expect(E + 'quakex', 'mid.png', x, 30, band(x - 12) if x >= 12 else (0, 0, 0))
    expect(E + 'quakex', 'end.png', x, 30, band(x))
img = read(G + E + 'quake/mid.png')
found = [(dx, dy) for dx in range(-6, 7, 2) for dy in range(-6, 7, 2)
         if all(img(x, y) == (band(x - dx) if 0 <= x - dx < 320 and 0 <= y - dy < 240 else (0, 0, 0))
                for x in range(0, 320, 7) for y in range(0, 240))]
print('quake offset', found); fails += len(found) != 1
expect(E + 'flushout', 'end.png', 100, 100, (255, 255, 255))
# pictures from archives registered with arc: the left picture (20x10, red
# then blue) centred on x 80, the right one (16x16 grey) on x 240, both on the
# bottom line; b.jpg comes from the first registered archive (grey 200).
P = 'pictures/arc-second-format'
for (x, y), c in [((70, 230), (255, 0, 0)), ((79, 239), (255, 0, 0)), ((80, 230), (0, 0, 255)), ((89, 239), (0, 0, 255)),
                  ((69, 235), (0, 0, 0)), ((90, 235), (0, 0, 0)), ((75, 229), (0, 0, 0)),
                  ((232, 224), (200, 200, 200)), ((247, 239), (200, 200, 200)), ((231, 230), (0, 0, 0)),
                  ((248, 230), (0, 0, 0)), ((240, 223), (0, 0, 0))]:
    expect(P, 'end.png', x, y, c)
# pictures read by the plug-in lying in the game folder: 8x4 each, centred on
# x 80 (plain file, red), 160 (stored member, green), 240 (LZSS member, blue).
P = 'pictures/spi-in-game-folder'
for cx, c in ((80, (255, 0, 0)), (160, (0, 255, 0)), (240, (0, 0, 255))):
    for (x, y), want in [((cx - 4, 236), c), ((cx + 3, 239), c), ((cx - 5, 237), (0, 0, 0)), ((cx + 4, 237), (0, 0, 0)),
                         ((cx, 235), (0, 0, 0))]:
        expect(P, 'end.png', x, y, want)
# flushout 270: a step every 270 / 27 = 10 ms; step i (4 ... 31) zooms the shown
# picture by i / 3 about the centre, adds 8 i to every byte and is blended in at
# 64 / 255; the shot at 105 ms follows step 14 (drawn at 100 ms).
W, H = 320, 240
def flushout(x, y, last):
    c = band(x)
    for i in range(4, last + 1):
        left, rw = W // 2 - (3 * W // 2) // i, 3 * W // i
        work = tuple(min(255, v + 8 * i) for v in band(min(max(left + x * rw // W, 0), W - 1)))
        c = tuple(M(w, 64) + M(d, 191) for w, d in zip(work, c))
    return c
for x in (0, 80, 160, 240, 319):
    expect(E + 'flushout', 'mid.png', x, 120, flushout(x, 120, 14))
# Every transition to the bands ends on the bands; the hold (effect 90) and the
# shakes end on the bands shown before them. mosaic-out ends on its coarsest step.
for c in ('blinds', 'blinds-up', 'comb', 'comb-rows', 'crossfade', 'crossfade-half-speed', 'hold', 'mask-wipe',
          'mosaic-in', 'push-bottom', 'push-left', 'push-right', 'push-top', 'quake', 'quakex', 'soft-mask-wipe'):
    for x in (0, 9, 10, 19, 20, 29, 30, 39, 40, 319):
        for y in (0, 120, 239):
            expect(E + c, 'end.png', x, y, band(x))
# Picture loading: the 320 x 240 stripes picture (a plain file, an LZSS member and
# a picture-coded member) shown whole: red 8 x, green 10 y, blue 60 or 255 by
# 8 x 8 checks.
stripes = lambda x, y: ((8 * x) % 256, (10 * y) % 256, 255 if (x // 8 + y // 8) % 2 else 60)
for c in ('plain-file', 'archive-lzss', 'archive-spb'):
    for x, y in ((0, 0), (7, 0), (8, 0), (31, 25), (32, 26), (160, 120), (319, 239), (200, 7), (201, 8)):
        expect('pictures/' + c, 'end.png', x, y, stripes(x, y))
# Header modes: the screen size the first line asks for, black before any drawing.
def size_is(case, name, size):
    global fails
    got = read(G + case + '/' + name).size
    ok = got == size
    if not ok: fails += 1
    print(('ok  ' if ok else 'FAIL'), case, name, 'size', got, 'want', size)
for c, (w, h) in (('spine/header-mode800', (800, 600)), ('spine/header-mode320-value', (320, 240))):
    size_is(c, 'shot.png', (w, h))
    for x, y in ((0, 0), (w - 1, h - 1), (w // 2, h // 2), (w - 1, 0)):
        expect(c, 'shot.png', x, y, (0, 0, 0))
for rel in unchecked_screenshots(AREAS, checked):
    fails += 1
    print('FAIL', rel, 'is checked by nothing: give it checks here')
print('failures', fails)
raise SystemExit(1 if fails else 0)
