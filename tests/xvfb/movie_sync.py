#!/usr/bin/env python3
"""Reads the output of movie_probe (tests/xvfb/movie_probe.c) while a movie
whose picture is white exactly while its sound is a tone played: pairs each
change of the picture (dark to light, light to dark) with the change of the
sound written by SDL's disk driver (silence to tone, tone to silence) and
prints the two moments' difference, picture minus sound, for each.

SDL's disk driver takes 1024 frames from the mixer every 23.2 ms, but its
file grows by 8192 bytes (2048 frames) every 46.4 ms: its stdio buffer
holds two device buffers. So a frame in the first half of a step was taken
by the mixer one device buffer before it reached the file. `taken` is the
moment the mixer took the changing frame's buffer (the file's step time,
less 23.2 ms for a frame in its first half); the movie's clock is the
mixer's taken position, so its picture should change then, within a frame.

    movie_sync.py PROBE_OUTPUT [--expect N] [--run FRAMES [--tone-only]] [--slack MS]
                  [--label NAME] [--info] [--mark MS ...]

Exit 1 (naming the failed check) unless at least N changes are paired, each
within one frame (40 ms) plus SLACK of its sound's taken moment and within
[-40 - 23.2 - SLACK, 40 + SLACK] ms of its written moment, and (with --run)
every tone and every silence between tones is exactly FRAMES frames long
(none lost, none repeated).
"""
import argparse
import sys

BUFFER_MS = 1024 * 1000 / 44100
FRAME_MS = 40.0

ap = argparse.ArgumentParser()
ap.add_argument('probe')
ap.add_argument('--expect', type=int, default=1)
ap.add_argument('--run', type=int, default=0, help='each tone (and each silence between tones) is this many frames')
ap.add_argument('--tone-only', action='store_true', help='check only the tones\' lengths (not the silences)')
ap.add_argument('--slack', type=float, default=0.0)
ap.add_argument('--label', default='sync')
ap.add_argument('--info', action='store_true', help='figures only: never fails')
ap.add_argument('--mark', type=float, action='append', default=[],
                help='a moment (the probe\'s clock, ms) each change is also given from')
args = ap.parse_args()

pics, sounds, grows = [], [], []
size = 0
for line in open(args.probe):
    f = line.split()
    if f[0] == 'pic':
        pics.append((float(f[1]), f[2]))
    elif f[0] == 'snd':
        sounds.append((float(f[1]), int(f[2]), f[3] == 'on'))
    elif f[0] == 'grow':
        size += int(f[2])
        grows.append((float(f[1]), size // 4))  # the moment, the frames in the file after it

# The picture's changes between dark and light (other levels are not the movie's).
changes, last = [], None
for t, c in pics:
    if c == 'm':
        last = None
        continue
    if last is not None and c != last:
        changes.append((t, c == 'l'))
    last = c
# The sound's changes after the first tone (the silence at the start is the engine's too).
tones = [(t, fr, on) for t, fr, on in sounds]
while tones and not tones[0][2]:
    tones.pop(0)


def taken(frame, written_at):
    """When the mixer took the device buffer holding `frame`."""
    for t, end in grows:
        if end > frame:
            behind = (end - 1 - frame) // 1024
            return t - BUFFER_MS * behind
    return written_at


status = 0
paired = []
ons = [c for c in changes if c[1]]
offs = [c for c in changes if not c[1]]
son = [s for s in tones if s[2]]
soff = [s for s in tones if not s[2]]
for pic, snd in list(zip(ons, son)) + list(zip(offs, soff)):
    paired.append((snd[1], pic[0], snd[0], taken(snd[1], snd[0]), pic[1]))
paired.sort()
for frame, tp, tw, tt, on in paired:
    raw, rel = tp - tw, tp - tt
    ok = -FRAME_MS - BUFFER_MS - args.slack <= raw <= FRAME_MS + args.slack and abs(rel) <= FRAME_MS + args.slack
    marks = ''.join(', %+.0f ms after mark %d' % (tp - m, i + 1) for i, m in enumerate(args.mark))
    print('%s  %s %-13s frame %7d: picture %+7.1f ms from the sound written, %+6.1f ms from it taken%s' %
          ('info' if args.info else 'ok  ' if ok else 'FAIL', args.label, 'dark->light' if on else 'light->dark', frame,
           raw, rel, marks))
    if not ok:
        status = 1
if len(paired) < args.expect:
    print('FAIL %s: %d changes of picture and sound paired, expected %d (picture: %d on, %d off; sound: %d on, %d off)' %
          (args.label, len(paired), args.expect, len(ons), len(offs), len(son), len(soff)))
    status = 1
if paired:
    rels = [p[1] - p[3] for p in paired]
    # The drift: the least-squares slope of the differences over the sound's frames.
    xs = [p[0] / 44100 for p in paired]
    mx, my = sum(xs) / len(xs), sum(rels) / len(rels)
    sxx = sum((x - mx) ** 2 for x in xs)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, rels)) / sxx if sxx else 0.0
    print('     %s: %d changes; picture minus sound taken: min %+.1f, mean %+.1f, max %+.1f ms; drift %+.2f ms/s' %
          (args.label, len(paired), min(rels), my, max(rels), slope))
if args.run:
    lengths = [(b[1] - a[1], a[2]) for a, b in zip(tones, tones[1:])]
    checked = [n for n, on in lengths if on or not args.tone_only]
    bad = [n for n in checked if n != args.run]
    print('%s %s: frames of each tone%s (silences in brackets): %s' %
          ('ok  ' if checked and not bad else 'FAIL', args.label, '' if args.tone_only else ' and silence',
           ' '.join(str(n) if on else '(%d)' % n for n, on in lengths)))
    if bad or not lengths:
        status = 1
sys.exit(0 if args.info else status)
