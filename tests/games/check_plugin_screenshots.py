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
left = unchecked_screenshots(('plugins',), checked)
for f in left: print('FAIL unchecked screenshot', f)
raise SystemExit(1 if fails or left else 0)
