#!/usr/bin/env python3
# Checks the dialog and text field screenshots against the panel drawing
# rules: the background #336699; a panel is filled grey 240 with a frame of
# grey 64 and a caption strip of grey 200 (rows 1-17); the volume dialog's
# upright sliders (below); the input dialog's edit line white with a
# grey-128 frame and a black caret 14 px high; a text field white with a
# black caret as high as its cell. Run by ctest (label pixels); it fails on a
# wrong pixel and on a committed screenshot in its area that no check reads.
import os
from casetools import read_png, unchecked_screenshots
G = os.path.dirname(os.path.abspath(__file__)) + '/'
checked = set()
fails = 0
BG = (0x33, 0x66, 0x99)


def grey(v): return (v, v, v)


def shot(case, name):
    rel = 'dialogs/%s/%s' % (case, name)
    checked.add(rel)
    return read_png(G + rel)


def expect(p, what, points, want):
    global fails
    bad = [(x, y, p(x, y)) for x, y in points if p(x, y) != want]
    if bad: fails += 1
    print(('ok  ' if not bad else 'FAIL'), what, ('first bad %s' % (bad[0],)) if bad else '')


def box(x1, y1, x2, y2): return [(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)]


def outside(px, py, w, h, step=4):
    """Points of the 640 x 480 screen outside the panel at (px, py), w x h."""
    return [(x, y) for y in range(0, 480, step) for x in range(0, 640, step)
            if not (px <= x < px + w and py <= y < py + h)]


def frame(px, py, w, h):
    return [(x, py) for x in range(px, px + w)] + [(x, py + h - 1) for x in range(px, px + w)] + \
           [(px, y) for y in range(py, py + h)] + [(px + w - 1, y) for y in range(py, py + h)]


# shot-volume: three upright sliders (voicevol 50, sevol 20, music 100), the
# top the loudest: the panel is 300 x (44 + 100 + 30 + 20 + 8) = 300 x 202,
# centred at (170, 139); columns (300 - 20) / 3 = 93 wide from x 10, track
# centres at 10 + 93 i + 46; the track grey 64, 3 px wide, y 44-144; the knob
# 15 x 7 centred at y 44 + (100 - level) (grey 48 with the focus, 112 without).
PX, PY, W, H = 170, 139, 300, 202
p = shot('shot-volume', 'open.png')
expect(p, 'volume: the picture around the panel', outside(PX, PY, W, H), BG)
expect(p, 'volume: the frame', frame(PX, PY, W, H), grey(64))
expect(p, 'volume: the caption right of the title', box(PX + 100, PY + 1, PX + 298, PY + 17), grey(200))
for i, level in enumerate((50, 20, 100)):
    cx = 10 + 93 * i + 46
    ky = 44 + (100 - level)
    knob = set(box(PX + cx - 7, PY + ky - 3, PX + cx + 7, PY + ky + 3))
    expect(p, 'volume: slider %d knob at y %d' % (i, ky), sorted(knob), grey(48 if i == 0 else 112))
    track = [pt for pt in box(PX + cx - 1, PY + 44, PX + cx + 1, PY + 144) if pt not in knob]
    expect(p, 'volume: slider %d track' % i, track, grey(64))
    clear = [pt for pt in box(PX + cx - 9, PY + 40, PX + cx - 2, PY + 148) if pt not in knob]
    expect(p, 'volume: slider %d beside its track' % i, clear, grey(240))
# The close button 60 x 20 at ((300 - 60) / 2, 202 - 28), its label 36 px wide in the middle.
expect(p, 'volume: the button frame', frame(PX + 120, PY + 174, 60, 20), grey(64))
expect(p, 'volume: the button left of its label', box(PX + 121, PY + 175, PX + 130, PY + 192), grey(224))
expect(shot('shot-volume', 'closed.png'), 'volume: gone after closing', box(0, 0, 639, 479)[::3], BG)

# shot-input: 300 x 96 centred at (170, 192); the edit line 220 x 22 at
# (10, 62), its text from x 13, so the caret after "ab" (two 6 px cells) is
# the column x 25, rows 66-79; OK 54 x 22 at (236, 62); the close box 14 x 14 at (283, 2).
PX, PY, W, H = 170, 192, 300, 96
p = shot('shot-input', 'open.png')
expect(p, 'input: the picture around the panel', outside(PX, PY, W, H), BG)
expect(p, 'input: the frame', frame(PX, PY, W, H), grey(64))
expect(p, 'input: the caption between title and close box', box(PX + 100, PY + 1, PX + 280, PY + 17), grey(200))
expect(p, 'input: the close box frame', frame(PX + 283, PY + 2, 14, 14), grey(64))
expect(p, 'input: the edit line frame', frame(PX + 10, PY + 62, 220, 22), grey(128))
expect(p, 'input: the edit line right of the caret', box(PX + 27, PY + 63, PX + 228, PY + 82), grey(255))
expect(p, 'input: the caret', box(PX + 25, PY + 66, PX + 25, PY + 79), grey(0))
expect(p, 'input: the edit line above the text', box(PX + 11, PY + 63, PX + 26, PY + 64), grey(255))
expect(p, 'input: the OK frame', frame(PX + 236, PY + 62, 54, 22), grey(64))
expect(p, 'input: OK left of its label', box(PX + 237, PY + 63, PX + 255, PY + 82), grey(224))
expect(p, 'input: between prompt and edit line', box(PX + 1, PY + 40, PX + 298, PY + 61), grey(240))
expect(shot('shot-input', 'closed.png'), 'input: gone after OK', box(0, 0, 639, 479)[::3], BG)

# shot-textfield: the field (10, 10)-(200, 40), 191 x 31; cells 32 x 16 (16
# a half-width "a", "b"), text rows 7-22 of the field, so the caret is the
# column x 10 + 32 = 42, rows 17-32.
p = shot('shot-textfield', 'open.png')
expect(p, 'field: the picture around it', outside(10, 10, 191, 31), BG)
expect(p, 'field: white right of the caret', box(43, 10, 200, 40), grey(255))
expect(p, 'field: white above and below the text', box(10, 10, 42, 16) + box(10, 33, 42, 40), grey(255))
expect(p, 'field: the caret', box(42, 17, 42, 32), grey(0))
inked = sum(1 for pt in box(10, 17, 41, 32) if p(*pt) == grey(0))
if not inked: fails += 1
print('ok  ' if inked else 'FAIL', 'field: the text is drawn (%d black pixels)' % inked)
expect(shot('shot-textfield', 'closed.png'), 'field: gone after it ended', box(0, 0, 639, 479)[::3], BG)

left = unchecked_screenshots(('dialogs',), checked)
for f in left: print('FAIL unchecked screenshot', f)
print('%d failures' % fails)
raise SystemExit(1 if fails or left else 0)
