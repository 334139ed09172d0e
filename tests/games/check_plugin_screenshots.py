#!/usr/bin/env python3
# Checks the plug-in screenshots against what the test plug-in's rules give
# (tests/plugins/layer_plugin.c): its Draw fills the rectangle it is given
# with red 50, green 100, blue 200; its VelmPlugInMain fills the window red.
# Run by ctest (label pixels); it fails on any wrong pixel and on a committed
# screenshot in its area that no check reads.
import os
from casetools import read_png, unchecked_screenshots
G = os.path.dirname(os.path.abspath(__file__)) + '/'
checked = set()
fails = 0
def expect(case, name, points, want):
    global fails
    rel = 'plugins/' + case + '/' + name
    checked.add(rel)
    img = read_png(G + rel)
    for x, y in points:
        got = img(x, y)
        ok = got == want
        if not ok: fails += 1
        print(('ok  ' if ok else 'FAIL'), rel, (x, y), 'got', got, 'want', want)
CORNERS = [(0, 0), (319, 0), (0, 239), (319, 239), (160, 120)]
# The layer sprite is composed over the black background: Draw gets the whole
# screen (0, 0, 320, 240, open at right and bottom) and fills all of it.
expect('layer-draw', 'end.png', CORNERS, (50, 100, 200))
# exec_dll's result 2 asks for no repaint: the plug-in's red stays over the white background.
expect('exec-dll-keeps-window', 'end.png', CORNERS, (255, 0, 0))
# exec_dll's result 1 invalidates the window: the display picture (white) is painted again.
expect('exec-dll-repaints', 'end.png', CORNERS, (255, 255, 255))
# Effect 99: whatever the DLL drew, the new picture (white) is shown after it.
expect('effect-99', 'end.png', CORNERS, (255, 255, 255))
# host-functions: DrawFill(0, 0, 255) fills the display picture blue; DrawSP
# draws sprite 5's cell 1 (cell 9 clamped to the last; 40 x 20, green, mode
# copy) at (10, 10); VelmRefreshWindow shows it and result 2 keeps it.
expect('host-functions', 'end.png', [(10, 10), (49, 10), (10, 29), (49, 29), (30, 20)], (0, 255, 0))
expect('host-functions', 'end.png', CORNERS[:4] + [(9, 10), (50, 10), (10, 9), (10, 30), (100, 100)], (0, 0, 255))
# blt-sprite-to: DrawClear black, then sprite 5's whole 80 x 20 surface at (0, 0): red cell, green cell.
expect('blt-sprite-to', 'end.png', [(0, 0), (39, 19)], (255, 0, 0))
expect('blt-sprite-to', 'end.png', [(40, 0), (79, 19)], (0, 255, 0))
expect('blt-sprite-to', 'end.png', [(80, 0), (0, 20), (79, 20), (319, 239), (160, 120)], (0, 0, 0))
# draw-bg-and-sp2: the white background, the red cell 40 x 20 scaled to 80 x 20 centred at (160, 120).
# The nearest source pixel (halves up) of a destination offset d from the
# centre (20, 10) is floor(20 + d / 2 + 0.5) across: x = 119 gives 0 (inside),
# x = 199 gives 40 (outside), so x 119-198; down floor(10 + d + 0.5): y 110-129.
expect('draw-bg-and-sp2', 'end.png', [(119, 110), (198, 110), (119, 129), (198, 129), (160, 120)], (255, 0, 0))
expect('draw-bg-and-sp2', 'end.png', CORNERS[:4] + [(118, 120), (199, 120), (160, 109), (160, 130)], (255, 255, 255))
# render-sprite-in-draw: Draw gets the whole screen; cell 1 (green) at (10, 10), 40 x 20, over black.
expect('render-sprite-in-draw', 'end.png', [(10, 10), (49, 10), (10, 29), (49, 29)], (0, 255, 0))
expect('render-sprite-in-draw', 'end.png', CORNERS + [(9, 10), (50, 10), (10, 9), (10, 30)], (0, 0, 0))

# -- BltBGTo and DrawBG2 (pictures of make_plugin_cases.py) ----------------------
import math
NAVY = (0, 0, 64)
pat = lambda x, y: (x % 256, y, 40 if x < 256 else 160)
wide = lambda x, y: (x % 256, y, 20 + 60 * (x // 256))
PALETTE = [(i, 255 - i, (7 * i) % 256) for i in range(256)]
pal8 = lambda x, y: PALETTE[(x // 20 + 16 * (y // 15)) % 256]


def every_pixel(case, want):
    """want(x, y) -> colour, or None for a pixel not checked."""
    global fails
    rel = 'plugins/' + case + '/end.png'
    checked.add(rel)
    img = read_png(G + rel)
    bad, n = [], 0
    for y in range(240):
        for x in range(320):
            w = want(x, y)
            if w is None: continue
            n += 1
            if img(x, y) != w: bad.append(((x, y), img(x, y), w))
    if bad: fails += 1
    print(('ok  ' if not bad else 'FAIL'), rel, n, 'pixels', ('first bad %s' % (bad[0],)) if bad else '')


def bg2(draws, source, w, h):
    """The display picture after DrawFill navy and DrawBG2 of each (x, y,
    scale x, scale y, angle), later draws over earlier ones: the destination
    offset turned by -angle and scaled by 100 / scale from the centre
    (w // 2, h // 2), the nearest source pixel (halves up). A drawn pixel
    whose source coordinate lies within 0.01 of a half is not checked (16.16
    stepping may round it either way)."""
    def want(x, y):
        colour = NAVY
        for cx, cy, sx, sy, angle in draws:
            if sx == 0 or sy == 0: continue
            r = math.radians(angle)
            dx, dy = x - cx, y - cy
            u = w // 2 + (math.cos(r) * dx + math.sin(r) * dy) * 100 / sx
            v = h // 2 + (-math.sin(r) * dx + math.cos(r) * dy) * 100 / sy
            near = lambda t: [math.floor(t), math.floor(t) + 1] if abs(t - math.floor(t) - 0.5) < 0.01 else [math.floor(t + 0.5)]
            inside = [(su, sv) for su in near(u) for sv in near(v) if 0 <= su < w and 0 <= sv < h]
            if not inside: continue
            if len(inside) > 1 or len(near(u)) * len(near(v)) > 1: return None
            colour = source(*inside[0])
        return colour
    return want


# blt-bg-to: the window holds the background's surface from (0, 0): cell 0 of the 640-wide picture.
every_pixel('blt-bg-to', wide)
every_pixel('draw-bg2', bg2([(80, 60, 50, 50, 0), (240, 60, -50, 50, 0), (80, 180, 25, 25, 90),
                             (240, 180, 50, 50, 30), (160, 120, 0, 100, 0)], pat, 320, 240))
# The mirrored copy leaves x = 160 navy: source 160 - 2 * (160 - 240) = 320 lies outside.
expect('draw-bg2', 'end.png', [(160, 0), (160, 119)], NAVY)
# DrawBG2 draws the background as one cell: all 640 columns at half width.
every_pixel('draw-bg2-whole-surface', bg2([(160, 120, 50, 100, 0)], wide, 640, 240))
# By hand: x = 0 takes column 320 + 2 * (0 - 160) = 0; x = 319 column 638 (red 638 - 512, blue 140).
expect('draw-bg2-whole-surface', 'end.png', [(0, 0)], (0, 0, 20))
expect('draw-bg2-whole-surface', 'end.png', [(319, 239)], (126, 239, 140))
every_pixel('draw-bg2-palette', bg2([(160, 120, 50, 50, 0)], pal8, 320, 240))
left = unchecked_screenshots(('plugins',), checked)
for f in left: print('FAIL unchecked screenshot', f)
raise SystemExit(1 if fails or left else 0)
