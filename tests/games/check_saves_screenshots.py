#!/usr/bin/env python3
# Checks the screenshots of the save cases against the drawing rules: a
# loaded scene drawn again from its tags (solid backgrounds, the background
# copy's halves), and the bars, number displays and button highlight a load
# brings back. A number display blends its colour by glyph coverage k over
# the background: channel = min(255, M(channel, 255 - k) + M(colour, k)), so
# blue #0000ff over white gives (255 - k, 255 - k, 255). Exits non-zero when
# a pixel differs or a screenshot under saves/ has no checks.
import os, sys
from casetools import read_png, unchecked_screenshots

G = os.path.dirname(os.path.abspath(__file__)) + '/'
fails = 0
checked = {}

WHITE, BLACK, RED, BLUE = (255, 255, 255), (0, 0, 0), (255, 0, 0), (0, 0, 255)
MAGENTA = (255, 0, 255)


def shot(rel):
    if rel not in checked: checked[rel] = read_png(G + rel)
    return checked[rel]


def report(ok, what):
    global fails
    if not ok: fails += 1
    print(('ok  ' if ok else 'FAIL'), what)


def region(rel, rect, rule, what, step=1):
    p = shot(rel)
    x1, y1, x2, y2 = rect
    bad = [(x, y, p(x, y)) for y in range(y1, y2 + 1, step) for x in range(x1, x2 + 1, step) if not rule(x, y, p(x, y))]
    report(not bad, '%s %s: %s%s' % (rel, rect, what, (' first bad %s' % (bad[0],)) if bad else ''))


# Solid scenes drawn again from the slot's tags.
for rel, colour in (('saves/round-trip/end.png', (0x33, 0x66, 0x99)), ('saves/reset/end.png', BLACK),
                    ('saves/ss-missing/end.png', BLACK), ('saves/load-stops-movie/end.png', WHITE)):
    region(rel, (0, 0, 639, 479), lambda x, y, c, want=colour: c == want, 'all %s' % (colour,))
region('saves/ss-background/end.png', (0, 0, 639, 479), lambda x, y, c: c == (RED if y < 240 else BLUE),
       'the background copy: red above row 240, blue from it')

# overlays-round-trip: bar 0 (value 50 of 100, width 100: 50 wide, 10 high at
# 10,10), number display 0 (42 as "%3d", glyphs 10 x 20 at 10,110, blue), the
# highlight of button 1 (200,200, 40 x 20) from the reloaded btn.bmp
# (magenta; the replaced other.bmp was cyan), bar 1 of after the save gone.
C = 'saves/overlays-round-trip/hover.png'
region(C, (10, 10, 59, 19), lambda x, y, c: c == RED, 'bar 0 filled 50 wide')
region(C, (10, 60, 59, 69), lambda x, y, c: c == WHITE, 'bar 1 defined after the save is gone')
region(C, (10, 110, 39, 129), lambda x, y, c: c[0] == c[1] and c[2] == 255, 'the display blends blue by coverage')
region(C, (10, 110, 19, 129), lambda x, y, c: c == WHITE, '"%3d" of 42 starts with a blank')
for x0 in (20, 30):
    p = shot(C)
    ink = [p(x, y) for y in range(110, 130) for x in range(x0, x0 + 10) if p(x, y)[0] < 128]
    report(bool(ink), '%s digit at x %d has ink' % (C, x0))
region(C, (40, 110, 49, 129), lambda x, y, c: c == WHITE, 'nothing past three glyphs')
region(C, (200, 200, 239, 219), lambda x, y, c: c == MAGENTA, 'the highlight from the saved button picture')
inside = lambda x, y: (10 <= x <= 59 and 10 <= y <= 19) or (20 <= x <= 39 and 110 <= y <= 129) or \
    (200 <= x <= 239 and 200 <= y <= 219)
region(C, (0, 0, 639, 479), lambda x, y, c: inside(x, y) or c == WHITE, 'white elsewhere')

left = unchecked_screenshots(('saves',), checked)
for rel in left:
    report(False, '%s: no checks' % rel)
print('%d failed' % fails)
sys.exit(1 if fails else 0)
