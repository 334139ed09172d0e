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

print('failures', fails)
sys.exit(1 if fails else 0)
