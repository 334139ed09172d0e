#!/usr/bin/env python3
# Checks the movie screenshots (tests/games/movies/) against values worked out
# from the rules: the frame whose time has come (the ladder's frame k is grey
# 10 + 20 k from 100 k ms), stretched onto the movie rectangle (exact edges),
# the scene (white) everywhere else. Decoded colours may differ from the
# encoded ones by the codec's rounding (a tolerance per check). Exits 1 on a mismatch.
import os, sys
import casetools

G = os.path.join(casetools.ROOT, 'movies') + '/'
WHITE = (255, 255, 255)
# White under the default text window (the whole screen, filter #999999):
# M(255, 0x99) = 153.
SHADED = (153, 153, 153)
fails = 0
_read = set()


def grey(k):
    return (min(255, 10 + 20 * k),) * 3


def check(ok, what):
    global fails
    if not ok: fails += 1
    print('ok  ' if ok else 'FAIL', what)


def shot(case, name):
    _read.add(case + '/' + name)
    return casetools.read_png(G + case + '/' + name)


def near(a, b, tol):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def expect_rect(case, name, rect, inside, outside=WHITE, tol=4):
    """Pixels just inside and just outside each edge of rect (x, y, w, h), clipped to the screen."""
    px = shot(case, name)
    W, H = px.size
    x, y, w, h = rect
    x1, y1, x2, y2 = max(x, 0), max(y, 0), min(x + w, W), min(y + h, H)
    cx, cy = (x1 + x2) // 2, (y1 + y2) // 2
    for p in ((x1, cy), (x2 - 1, cy), (cx, y1), (cx, y2 - 1), (x1, y1), (x2 - 1, y2 - 1), (cx, cy)):
        got = px(*p)
        check(near(got, inside, tol), '%s %s inside %s got %s want %s' % (case, name, p, got, inside))
    for p in ((x1 - 1, cy), (x2, cy), (cx, y1 - 1), (cx, y2)):
        if 0 <= p[0] < W and 0 <= p[1] < H:
            got = px(*p)
            check(got == outside, '%s %s outside %s got %s want %s' % (case, name, p, got, outside))


def expect_all(case, name, want, step=37, below=0):
    """Every step-th pixel from row `below` on (the text is above it)."""
    px = shot(case, name)
    W, H = px.size
    bad = [(x, y) for x in range(0, W, step) for y in range(below, H, step) if px(x, y) != want]
    check(not bad, '%s %s all %s (first off: %s)' % (case, name, want, bad[:1]))


# movie ...,pos,80,60,480,360,click: 350 ms in, frame 3; after the click the scene.
expect_rect('movie-pos-click', 'mid.png', (80, 60, 480, 360), grey(3))
expect_all('movie-pos-click', 'after.png', SHADED, below=60)
# mpegplay: the whole screen, 450 ms in (frame 4); after its end the scene.
expect_rect('mpegplay-whole', 'mid.png', (0, 0, 640, 480), grey(4))
expect_all('mpegplay-whole', 'after.png', WHITE)
# The asynchronous looping movie of 4 frames (400 ms) at (100, 100): 250 ms
# after the first look it shows frame 2; after the stop the scene.
# It stays on top of the shown text's window.
expect_rect('movie-async-loop-stop', 'mid.png', (100, 100, 64, 48), grey(2), outside=SHADED)
expect_all('movie-async-loop-stop', 'after.png', SHADED, below=80)
# An asynchronous movie without loop stays on its last frame (3) after its end.
expect_rect('movie-async-replaced', 'last.png', (0, 0, 320, 240), grey(3))
# avi: (0, 0, 640, 480) on the 640-wide screen, (0, 0, 800, 600) clipped on the others; 250 ms in, frame 2.
expect_rect('avi-screen-640', 'mid.png', (0, 0, 640, 480), grey(2))
expect_rect('avi-screen-320', 'mid.png', (0, 0, 800, 600), grey(2))
expect_rect('avi-screen-800', 'mid.png', (0, 0, 800, 600), grey(2))
# The archive member at (10, 10), 250 ms in.
expect_rect('archive-member', 'mid.png', (10, 10, 64, 48), grey(2))
# Each format 150 ms into its movie (frame 1) at x = 64 i; the ones before
# it are gone (the scene repainted at each end). MS Video 1 keeps 5 bits.
for i in range(6):
    expect_rect('formats', 'f%d.png' % i, (64 * i, 0, 64, 48), grey(1), tol=10 if i == 2 else 4)
    if i > 0:
        px = shot('formats', 'f%d.png' % i)
        check(px(64 * i - 32, 24) == WHITE, 'formats f%d.png movie %d gone' % (i, i - 1))

# An asynchronous movie of 4 frames that ended at 400 ms stays on its last
# frame (500 ms); the stop form takes it away at 600 ms (650 ms: the scene).
expect_rect('stop-ended-async', 'last.png', (0, 0, 64, 48), grey(3))
expect_all('stop-ended-async', 'stopped.png', WHITE, step=7)

# Over a transition and a shake the asynchronous movie stays in its
# rectangle, on top: the whole rectangle shows one ladder frame (which one
# depends on where the restarts fell among the effect's passes), and the
# picture around it is the effect's: half way through the crossfade from
# white to black 127 or 128 per channel, black under the shake of the black
# screen (the rectangle does not move with it).
def ladder_frame(case, name, x, y):
    v = shot(case, name)(x, y)[0]
    return min(range(4), key=lambda k: abs(grey(k)[0] - v))
for name, around in (('mid.png', None), ('shake.png', (0, 0, 0))):
    C = 'async-over-effects'
    k = ladder_frame(C, name, 132, 124)
    px = shot(C, name)
    if around is None:
        around = px(99, 124)
        check(all(c in (127, 128) for c in around), '%s %s crossfade half way %s' % (C, name, around))
        for p in ((164, 124), (132, 99), (132, 148)):
            check(all(c in (127, 128) for c in px(*p)), '%s %s crossfade at %s' % (C, name, p))
        for p in ((100, 100), (163, 147), (132, 124)):
            check(near(px(*p), grey(k), 4), '%s %s movie frame %d at %s' % (C, name, k, p))
    else:
        expect_rect(C, name, (100, 100, 64, 48), grey(k), outside=around)

# Every committed screenshot was looked at.
for d in sorted(x for x in os.listdir(G) if os.path.isdir(G + x)):
    for f in sorted(os.listdir(G + d)):
        if f.endswith('.png'):
            check(d + '/' + f in _read, 'movies/%s/%s is checked' % (d, f))
sys.exit(1 if fails else 0)
