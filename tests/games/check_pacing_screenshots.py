#!/usr/bin/env python3
# Checks chosen pixels of the pacing and window-effect screenshots against
# values worked out from the drawing rules and the timing (the runner then
# holds the engine to the screenshots pixel for pixel). Exits 1 on a mismatch.
import os, sys
from casetools import read_png

G = os.path.dirname(os.path.abspath(__file__)) + '/'
fails = 0


def check(ok, what):
    global fails
    if not ok: fails += 1
    print('ok  ' if ok else 'FAIL', what)


def expect(case, name, x, y, want):
    got = read_png(G + case + '/' + name)(x, y)
    check(got == tuple(want), '%s %s %s got %s want %s' % (case, name, (x, y), got, tuple(want)))


def cell_has_text(case, name, k, want):
    """Whether cell k of the one-line window (x 10 + 20k, y 4, 20 x 20) holds any glyph pixel."""
    px = read_png(G + case + '/' + name)
    lit = any(px(x, y) != (0, 0, 0) for x in range(10 + 20 * k, 30 + 20 * k) for y in range(4, 24))
    check(lit == want, '%s %s cell %d %s' % (case, name, k, 'written' if want else 'not yet written'))


# The animated standing picture (three 20 x 20 cells, red, green, blue, 100 ms
# each) stands centred on x 160 on the bottom line: x 150-169, y 220-239. It
# is loaded as the text begins; the pacing ticks every 5 ms, and a cell moves
# on at the first tick more than 100 ms after the last move: cell 1 from about
# 105 ms, cell 2 from about 210 ms. Character k (50 ms each) is drawn from
# 50k ms on.
C = 'text/shot-pacing-animates'
for name, colour, written, blank in (('at150.png', (0, 255, 0), range(0, 3), range(4, 10)),
                                     ('at250.png', (0, 0, 255), range(0, 5), range(6, 10))):
    for x, y in ((151, 220), (160, 230), (169, 239)):
        expect(C, name, x, y, colour)
    for x, y in ((149, 230), (170, 230), (160, 219)):
        expect(C, name, x, y, (0, 0, 0))
    for k in written: cell_has_text(C, name, k, True)
    for k in blank: cell_has_text(C, name, k, False)

print('failures', fails)
sys.exit(1 if fails else 0)
