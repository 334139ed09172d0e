#!/usr/bin/env python3
# Checks chosen pixels of the pacing and window-effect screenshots against
# values worked out from the drawing rules and the timing (the runner then
# holds the engine to the screenshots pixel for pixel). Exits 1 on a mismatch.
import os, sys
import casetools
from check_pacing_screenshots_cases import PACING_CASES

# Every screenshot of these cases must be read by a check below.
_read = set()
def read_png(path):
    _read.add(os.path.relpath(path, casetools.ROOT))
    return casetools.read_png(path)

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


def M(a, b): return a * b // 255


def crossfade_levels(due, d):
    """The levels of the even and odd bytes in a screenshot due `due` ms after
    a cross-fade of d ms began: frame n is drawn at 2n ms (one message look
    after a 2 ms sleep between frames) and renews the even bytes when n is
    even, the odd ones when it is odd, at level 1 + elapsed * 254 / d; the
    shot is taken at the first look at or after `due`."""
    n = 0
    while 2 * n + 2 < due: n += 1
    level = lambda k: 255 if 2 * k >= d else 1 + 2 * k * 254 // d
    levels = [0, 0]
    levels[n % 2] = level(n)
    levels[(n - 1) % 2] = level(n - 1)
    return levels


# The window (the whole screen, filter #999999) fades in over white with
# windoweffect 10,1000. The click that starts it is delivered 500 ms before
# the shot is due, and the fade begins when its button release is taken one
# 5 ms pass later: the shot is due 495 ms into the fade. The page is still
# empty then (the text is written after the window is shown).
C = 'text/shot-window-effect'
levels = crossfade_levels(495, 1000)
old, new = 255, M(255, 0x99)
def faded(x):
    return tuple(M(levels[(3 * x + c) % 2], new) + M(255 - levels[(3 * x + c) % 2], old) for c in (2, 1, 0))
for x, y in ((0, 0), (1, 0), (200, 200), (201, 200), (319, 239), (30, 25), (35, 30)):
    expect(C, 'half.png', x, y, faded(x))
expect(C, 'end.png', 200, 200, (new, new, new))

# Speed 0, the one-page display mode: the window (filter #999999 over white:
# 153) is shown empty as the text begins; the skipped '@' flushes nothing, so
# 500 ms into the !w1000 the cells of the three ■ (x 21 + 26k, y 16, 26 x 26)
# are still empty; at the page wait all three are shown, white where the
# square covers the cell fully.
C = 'text/shot-one-page-no-flush'
px = read_png(G + C + '/during-w.png')
check(all(px(x, y) == (153, 153, 153) for x in range(21, 21 + 3 * 26) for y in range(16, 42)),
      C + ' during-w.png: the cells are empty')
for k in range(3):
    expect(C, 'page-wait.png', 21 + 26 * k + 13, 16 + 13, (255, 255, 255))
expect(C, 'page-wait.png', 200, 200, (153, 153, 153))

for case in PACING_CASES:
    for n in sorted(os.listdir(G + case)):
        if n.endswith('.png') and case + '/' + n not in _read:
            check(False, case + '/' + n + ' is checked by nothing: give it checks here')
print('failures', fails)
sys.exit(1 if fails else 0)
