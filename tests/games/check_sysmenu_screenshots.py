#!/usr/bin/env python3
# Checks the system menu screenshots against the drawing rules. The scenes are
# the background #336699 = (51, 102, 153). A menu screen is that scene without
# the text window multiplied once by the menu colour: M(a, b) = floor(a * b /
# 255) per channel, (30, 61, 91) for the default #999999 (twice would be
# (18, 36, 54)) and (25, 51, 76) for #808080. A menu line's glyph pixels blend
# from that background towards the line's colour, so a fully covered pixel is
# the colour itself and no pixel of the line passes it in a channel where the
# colour is above the background; nothing is drawn outside the lines. A hidden
# window leaves the scene itself. Run it after a re-bless.
import os
import sys
from casetools import read_png, unchecked_screenshots

ROOT = os.path.dirname(os.path.abspath(__file__)) + '/'
AREAS = ('sysmenu',)
cache = {}
fails = 0


def M(a, b): return a * b // 255


def darken(rgb, colour): return tuple(M(c, m) for c, m in zip(rgb, colour))


SCENE = (51, 102, 153)
MENU_999 = darken(SCENE, (0x99, 0x99, 0x99))
MENU_808 = darken(SCENE, (0x80, 0x80, 0x80))
assert MENU_999 == (30, 61, 91) and MENU_808 == (25, 51, 76)


def shot(rel):
    if rel not in cache: cache[rel] = read_png(ROOT + rel)
    return cache[rel]


def report(ok, what):
    global fails
    if not ok: fails += 1
    print(('ok  ' if ok else 'FAIL'), what)


def inside(x, y, rects): return any(r[0] <= x <= r[2] and r[1] <= y <= r[3] for r in rects)


def background_elsewhere(rel, rects, want):
    p = shot(rel)
    bad = [(x, y, p(x, y)) for y in range(480) for x in range(640) if not inside(x, y, rects) and p(x, y) != want]
    report(not bad, '%s: %s outside the lines%s' % (rel, want, (' first bad %s' % (bad[0],)) if bad else ''))


def blend(bg, colour, k):
    """A glyph pixel of coverage k over the background (the drawing rule):
    M(bg, 255 - k) + M(colour, k) per channel, at most 255."""
    return tuple(min(255, M(b, 255 - k) + M(c, k)) for b, c in zip(bg, colour))


def line_in(rel, rect, colour, bg, what):
    """Every pixel is the blend of the colour over the background at some
    coverage, and the line has pixels of coverage 230 or more (a line in
    another colour has pixels no coverage of this colour makes)."""
    p = shot(rel)
    x1, y1, x2, y2 = rect
    made = {blend(bg, colour, k): k for k in range(256)}
    pixels = [p(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)]
    stray = [px for px in pixels if px not in made]
    strongest = max((made[px] for px in pixels if px in made), default=0)
    report(not stray and strongest >= 230, '%s %s: %s in %s (strongest %d%s)' %
           (rel, rect, what, colour, strongest, (', first stray %s' % (stray[0],)) if stray else ''))


def all_of(rel, rect, want, what):
    p = shot(rel)
    x1, y1, x2, y2 = rect
    bad = [(x, y, p(x, y)) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if p(x, y) != want]
    report(not bad, '%s %s: %s%s' % (rel, rect, what, (' first bad %s' % (bad[0],)) if bad else ''))


WHITE, OFF, DISABLED = (255, 255, 255), (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x99)

# save-through-menu: menusetwindow 16,16,2,4 (pitch 18 x 20), colour #808080.
# Items of 6 bytes: x from 320 - 18 * 6 / 4 = 293 to 346; item k from 240 - (1 - k) * 20.
rel = 'sysmenu/save-through-menu/menu.png'
items = [(293, 220, 346, 239), (293, 240, 346, 259)]
line_in(rel, items[0], WHITE, MENU_808, 'the highlighted item (the pointer on it)')
line_in(rel, items[1], OFF, MENU_808, 'the other item')
background_elsewhere(rel, items, MENU_808)

# The slot menu of 12 slots: the title "＜セーブ＞" (10 bytes) at x = 320 - 10 * 18 / 4 = 275,
# y = 240 - (6 + 1) * 20 = 100, in the text colour; line 1 has 36 bytes: x0 = 320 - 36 * 18 / 4
# = 158, x1 = 320 + 162 = 482; line i from y0 = 240 - (6 - 1) * 20 = 140 + 20 i.
rel = 'sysmenu/save-through-menu/slots.png'
title = (275, 100, 275 + 5 * 18 - 1, 119)
lines = [(158, 140 + 20 * i, 482, 159 + 20 * i) for i in range(12)]
line_in(rel, title, WHITE, MENU_808, 'the title')
for i, r in enumerate(lines):
    if i == 1: colour, what = WHITE, 'slot 2 highlighted'
    elif i in (0, 9): colour, what = OFF, 'slot %d (its file exists) normal' % (i + 1)
    else: colour, what = DISABLED, 'slot %d (no file) disabled' % (i + 1)
    line_in(rel, r, colour, MENU_808, what)
background_elsewhere(rel, [title] + lines, MENU_808)

# The question "しおり　２にセーブします。よろしいですか？" (42 bytes): x = 320 - 42 * 18 / 4 = 131,
# y = 240 - 20; はい at 320 - 4 * 18 = 248, いいえ at 320 + 2 * 18 = 356, y = 260, hit three pitches wide.
rel = 'sysmenu/save-through-menu/question.png'
question = (131, 220, 131 + 21 * 18 - 1, 239)
yes, no = (248, 260, 248 + 3 * 18 - 1, 279), (356, 260, 356 + 3 * 18 - 1, 279)
line_in(rel, question, WHITE, MENU_808, 'the question')
line_in(rel, yes, WHITE, MENU_808, 'はい highlighted')
line_in(rel, no, OFF, MENU_808, 'いいえ')
background_elsewhere(rel, [question, yes, no], MENU_808)

# load-through-menu: the default menu window (pitch 26 x 28), #999999, menuselectcolor
# #ffff00 (on), #00ff00 (normal), #ff0000 (disabled); 3 slots. Title "＜ロード＞" at
# x = 320 - 10 * 26 / 4 = 255, y = 240 - 2 * 28 = 184; line 1 of 34 bytes: x0 = 320 - 221 = 99,
# x1 = 541; y0 = 240 - 0 * 28.
rel = 'sysmenu/load-through-menu/load-slots.png'
title = (255, 184, 255 + 5 * 26 - 1, 211)
lines = [(99, 240 + 28 * i, 541, 267 + 28 * i) for i in range(3)]
line_in(rel, title, WHITE, MENU_999, 'the title')
line_in(rel, lines[0], (255, 255, 0), MENU_999, 'slot 1 highlighted')
line_in(rel, lines[1], (255, 0, 0), MENU_999, 'slot 2 disabled (the refused click leaves it)')
line_in(rel, lines[2], (255, 0, 0), MENU_999, 'slot 3 disabled')
background_elsewhere(rel, [title] + lines, MENU_999)
# The question of 40 bytes: x = 320 - 40 * 26 / 4 = 60, y = 212; はい at 216, いいえ at 372, y = 268.
rel = 'sysmenu/load-through-menu/question.png'
question = (60, 212, 60 + 20 * 26 - 1, 239)
yes, no = (216, 268, 216 + 3 * 26 - 1, 295), (372, 268, 372 + 3 * 26 - 1, 295)
line_in(rel, question, WHITE, MENU_999, 'the question')
line_in(rel, yes, (255, 255, 0), MENU_999, 'はい highlighted by the Left key')
line_in(rel, no, (0, 255, 0), MENU_999, 'いいえ')
background_elsewhere(rel, [question, yes, no], MENU_999)

# twenty-slots: savenumber 25 shows 20 lines, menusetwindow 12,12,0,8 (pitch 12 x 20); the
# title "【読込】" (8 bytes) at x = 320 - 8 * 12 / 4 = 296, y = 240 - (10 + 1) * 20 = 20; line 1
# of 32 bytes: x0 = 320 - 32 * 12 / 4 = 224, x1 = 416, y0 = 240 - 9 * 20 = 60. Down then Up:
# the last line highlighted.
rel = 'sysmenu/twenty-slots/last.png'
title = (296, 20, 296 + 4 * 12 - 1, 39)
lines = [(224, 60 + 20 * i, 416, 79 + 20 * i) for i in range(20)]
line_in(rel, title, WHITE, MENU_999, 'the title of savename')
for i, r in enumerate(lines):
    colour = WHITE if i == 19 else OFF if i == 8 else DISABLED
    line_in(rel, r, colour, MENU_999, 'slot %d' % (i + 1))
background_elsewhere(rel, [title] + lines, MENU_999)

# hide-window: the chip (sprite 5, red, at 0,0) and sprite 3 (green, at 600,0, hidden
# with the window under mode_mizu) are gone with the window; sprite 20 (yellow, at
# 0,440) stays; the rest is the scene itself.
for name in ('hidden.png', 'hidden-select.png'):
    rel = 'sysmenu/hide-window/' + name
    yellow = (0, 440, 39, 479)
    all_of(rel, yellow, (255, 255, 0), 'sprite 20 stays')
    background_elsewhere(rel, [yellow], SCENE)
# Shown again: everything under the window filter #999999, the first line's text at
# the text origin (21, 16) one line of 28 pixels.
rel = 'sysmenu/hide-window/shown.png'
all_of(rel, (0, 0, 20, 15), darken((255, 0, 0), (0x99,) * 3), 'the chip back, under the window')
all_of(rel, (600, 0, 639, 39), darken((0, 255, 0), (0x99,) * 3), 'sprite 3 back')
all_of(rel, (0, 440, 39, 479), darken((255, 255, 0), (0x99,) * 3), 'sprite 20 under the window')
all_of(rel, (100, 100, 639, 439), MENU_999, 'the scene under the window filter')
# (display text has its shadow: only full white glyph pixels are looked for)
p = shot(rel)
report(any(p(x, y) == WHITE for y in range(16, 44) for x in range(47, 99)), rel + ': the first line of text is back')

# roff-and-rmode: systemcall windowerase shows the scene without the window.
rel = 'sysmenu/roff-and-rmode/erased.png'
all_of(rel, (0, 0, 639, 479), SCENE, 'the scene without the window')

for rel in unchecked_screenshots(AREAS, cache):
    report(False, rel + ': no check looks at this screenshot')
print('%d failed' % fails)
sys.exit(1 if fails else 0)
