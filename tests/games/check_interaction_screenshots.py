#!/usr/bin/env python3
# Checks the selection and button screenshots against the drawing rules: the
# window filter #808080 over a white background gives 128 in every channel;
# an option's glyph pixels blend towards its colour (off #aaaaaa, on
# #ffffff), so an option in the off colour never passes 170 and a highlighted
# one does; nothing is drawn outside the options' rectangles. Run it after a
# re-bless.
import os
from casetools import read_png
G = os.path.dirname(os.path.abspath(__file__)) + '/interaction/'
fails = 0


def report(ok, what):
    global fails
    if not ok: fails += 1
    print(('ok  ' if ok else 'FAIL'), what)


def channel_max(p, x1, y1, x2, y2):
    return max(max(p(x, y)) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1))


def all_equal(p, x1, y1, x2, y2, want):
    return all(p(x, y) == want for y in range(y1, y2 + 1) for x in range(x1, x2 + 1))


def option_states(case, name, rects, on):
    p = read_png(G + case + '/' + name)
    for k, r in enumerate(rects):
        m = channel_max(p, *r)
        if k == on: report(m > 170, '%s %s option %d highlighted (max %d)' % (case, name, k, m))
        else: report(128 < m <= 170, '%s %s option %d in the off colour (max %d)' % (case, name, k, m))
    report(all_equal(p, 100, 0, 639, 479, (128, 128, 128)), '%s %s: nothing right of the options' % (case, name))
    report(all_equal(p, 0, 80, 99, 479, (128, 128, 128)), '%s %s: nothing below the options' % (case, name))


# select-layout: the rectangles of its select line, options 16 px high from each line's top.
rects = [(17, 16, 96, 35), (17, 36, 96, 55), (17, 56, 96, 75)]
option_states('select-layout', 'hover.png', rects, 1)
option_states('select-layout', 'down.png', rects, 2)


def shot(case, name): return read_png(G + case + '/' + name)


def region_rule(case, name, rect, rule, what):
    p = shot(case, name)
    x1, y1, x2, y2 = rect
    bad = [(x, y, p(x, y)) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if not rule(p(x, y))]
    report(not bad, '%s %s %s: %s%s' % (case, name, rect, what, (' first bad %s' % (bad[0],)) if bad else ''))


# btn-picture: the highlight is the button's rectangle of btn.bmp (top-left
# quarter red 255, bottom-right quarter blue 160) over the white background.
white = (255, 255, 255)
for name, rect, colour in (('hover1.png', (10, 10, 49, 29), (255, 0, 0)), ('hover2.png', (100, 10, 139, 29), (0, 0, 160))):
    p = shot('btn-picture', name)
    inside = lambda x, y: rect[0] <= x <= rect[2] and rect[1] <= y <= rect[3]
    bad = [(x, y) for y in range(0, 480, 3) for x in range(0, 640, 3) if p(x, y) != (colour if inside(x, y) else white)]
    bad += [(x, y) for y in range(rect[1] - 1, rect[3] + 2) for x in range(rect[0] - 1, rect[2] + 2)
            if p(x, y) != (colour if inside(x, y) else white)]
    report(not bad, 'btn-picture %s: %s inside %s, white elsewhere%s' % (name, colour, rect, (' first bad %s' % (bad[0],)) if bad else ''))
region_rule('btn-picture', 'none.png', (0, 0, 639, 479), lambda c: c == white, 'no highlight')

# textbtnwait-wrap: glyphs over the #808080 window blend from 128 towards
# the link colour #ffff00 or the active colour #88ffff.
def P(a, b):
    x = a * b
    return (x + 1 + (x >> 8)) >> 8


def blends(colour, base=128):
    return {tuple(min(255, P(base, 255 - k) + P(ch, k)) for ch in colour) for k in range(256)}


link_set, active_set = blends((255, 255, 0)), blends((0x88, 255, 255))
link = lambda c: c in link_set
active = lambda c: c in active_set
lit = lambda c: c != (128, 128, 128)
button1 = (96, 16, 143, 35)
button2 = [(112, 36, 175, 55), (16, 56, 47, 75)]
region_rule('textbtnwait-wrap', 'second.png', button1, link, 'button 1 in the link colour')
for r in button2: region_rule('textbtnwait-wrap', 'second.png', r, active, 'button 2 (both parts) in the active colour')
region_rule('textbtnwait-wrap', 'first.png', button1, active, 'button 1 in the active colour')
for r in button2: region_rule('textbtnwait-wrap', 'first.png', r, link, 'button 2 (both parts) in the link colour')
for name in ('first.png', 'second.png'):
    p = shot('textbtnwait-wrap', name)
    for r in [button1] + button2:
        report(any(lit(p(x, y)) for y in range(r[1], r[3] + 1) for x in range(r[0], r[2] + 1)),
               'textbtnwait-wrap %s %s: the label is drawn' % (name, r))
# textbtn-erase: after erasetextbtn the clicked button is in the link colour
# again (over black: the window filter over the black screen).
link_black = blends((255, 255, 0), 0)
region_rule('textbtn-erase', 'erased.png', (16, 16, 63, 35), lambda c: c in link_black, 'the button unhighlighted')
# select-colours: selectcolor's colours, on #ff0000 and off #0000ff.
region_rule('select-colours', 'hover.png', (16, 16, 63, 35), lambda c: c in blends((255, 0, 0)), 'option 0 in the on colour')
region_rule('select-colours', 'hover.png', (16, 36, 47, 55), lambda c: c in blends((0, 0, 255)), 'option 1 in the off colour')
for r in ((16, 16, 63, 35), (16, 36, 47, 55)):
    p = shot('select-colours', 'hover.png')
    report(any(p(x, y) != (128, 128, 128) for y in range(r[1], r[3] + 1) for x in range(r[0], r[2] + 1)),
           'select-colours hover.png %s: the option is drawn' % (r,))
# select-mojitype1/2: glyphs drawn directly, monochrome: an option's pixels
# are the window's grey or its colour (on #ff0000, off #0000ff), never a
# blend; with mojitype 2 also black, the outline: every black pixel touches
# the colour and every coloured pixel has only colour or black beside it.
grey = (128, 128, 128)
for m in (1, 2):
    case_name = 'select-mojitype%d' % m
    p = shot(case_name, 'hover.png')
    for rect, colour in (((16, 16, 66, 35), (255, 0, 0)), ((16, 36, 66, 57), (0, 0, 255))):
        allowed = {grey, colour} | ({(0, 0, 0)} if m == 2 else set())
        region_rule(case_name, 'hover.png', rect, lambda c, a=allowed: c in a, 'only grey, the colour%s' % (' and black' if m == 2 else ''))
        pts = [(x, y) for y in range(rect[1], rect[3] + 1) for x in range(rect[0], rect[2] + 1)]
        inked = [pt for pt in pts if p(*pt) == colour]
        report(len(inked) > 20, '%s %s: the option is drawn (%d pixels)' % (case_name, rect, len(inked)))
        if m == 2:
            near = lambda x, y: [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
            black = [pt for pt in pts if p(*pt) == (0, 0, 0)]
            report(black and all(any(p(*q) == colour for q in near(*pt)) for pt in black),
                   '%s %s: every outline pixel touches the glyph' % (case_name, rect))
            report(all(p(*q) in (colour, (0, 0, 0)) for pt in inked for q in near(*pt)),
                   '%s %s: the glyph is outlined all round' % (case_name, rect))
region_rule('select-mojitype1', 'hover.png', (0, 60, 639, 479), lambda c: c == grey, 'nothing below the options')
print('%d failures' % fails)
raise SystemExit(1 if fails else 0)
