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
print('%d failures' % fails)
raise SystemExit(1 if fails else 0)
