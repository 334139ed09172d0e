#!/usr/bin/env python3
# Checks chosen pixels of the text and click-wait screenshots against values
# worked out from the window filter product, the blend of a glyph pixel
# (screen * (255 - k) / 255 + colour * k / 255), the text grid and the cursor
# position (the cell after the last character plus the cursor offset). Run by
# ctest (label pixels); it fails on any wrong pixel and on a committed
# screenshot in its areas that no check reads.
import os, struct, zlib
G = os.path.dirname(os.path.abspath(__file__)) + '/'


from casetools import read_png as read, unchecked_screenshots
AREAS = ('text', 'waits', 'backlog')


def M(a, b): return a * b // 255
fails = 0
cache = {}


def shot(case, name):
    key = case + '/' + name
    if key not in cache: cache[key] = read(G + key)
    return cache[key]


def report(ok, what):
    global fails
    if not ok: fails += 1
    print(('ok  ' if ok else 'FAIL'), what)


def expect(case, name, x, y, want):
    got = shot(case, name)(x, y)
    report(got == tuple(want), '%s %s (%d,%d) got %s want %s' % (case, name, x, y, got, tuple(want)))


def pixels(case, name, x1, y1, x2, y2):
    """(x, y, (r, g, b)) of the rectangle [x1, x2) x [y1, y2)."""
    p = shot(case, name)
    return [(x, y, p(x, y)) for y in range(y1, y2) for x in range(x1, x2)]


def every(case, name, rect, rule, what):
    bad = [(x, y, c) for x, y, c in pixels(case, name, *rect) if not rule(c)]
    report(not bad, '%s %s %s: %s%s' % (case, name, rect, what, (' first bad %s' % (bad[0],)) if bad else ''))


def some(case, name, rect, rule, what):
    report(any(rule(c) for _, _, c in pixels(case, name, *rect)), '%s %s %s: some %s' % (case, name, rect, what))


BANDS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
band = lambda x: BANDS[(x // 10) % 4]
filt = lambda c, f: tuple(M(v, w) for v, w in zip(c, f))
black = lambda c: c == (0, 0, 0)
lit = lambda c: c != (0, 0, 0)
W, H = 320, 240

# -- the default window: filter #999999 over the whole screen, text at (21, 16)
C = 'text/shot-default-window'
for x, y in [(5, 200), (15, 200), (25, 200), (35, 200), (319, 239), (0, 0), (120, 30)]:
    expect(C, 'page.png', x, y, filt(band(x), (0x99,) * 3))
some(C, 'page.png', (21, 16, 47, 42), lambda c: c == (255, 255, 255), 'fully covered white pixel in cell 0')
some(C, 'page.png', (73, 16, 99, 42), lambda c: c == (255, 255, 255), 'fully covered white pixel in cell 2')

# -- a filter over (5, 5)-(314, 100), both corners inclusive
C = 'text/shot-filter-background'
F = (0x80, 0x40, 0xc0)
for x, y in [(5, 5), (15, 50), (25, 50), (35, 50), (314, 100), (5, 100), (314, 5)]:
    expect(C, 'page.png', x, y, filt(band(x), F))
for x, y in [(4, 50), (315, 100), (314, 101), (5, 4), (100, 200)]:
    expect(C, 'page.png', x, y, band(x))
some(C, 'page.png', (10, 10, 30, 30), lambda c: c == (255, 255, 255), 'white glyph pixel at the text origin')

# -- a window picture at (8, 8); setwindow2 with a colour keeps its rectangle
C = 'text/shot-picture-background'
win = lambda x, y: (x, 3 * y, 64)
for x, y in [(0, 0), (199, 79), (92, 62), (150, 40)]:
    expect(C, 'picture.png', 8 + x, 8 + y, win(x, y))
for x, y in [(7, 50), (208, 50), (100, 88), (100, 7)]:
    expect(C, 'picture.png', x, y, band(x))
for x, y in [(8, 8), (207, 87), (100, 70), (150, 40)]:
    expect(C, 'filter.png', x, y, filt(band(x), (0x80,) * 3))
for x, y in [(208, 87), (207, 88), (7, 8)]:
    expect(C, 'filter.png', x, y, band(x))
# the text of the page is drawn again over the new background: あい on line 0, う on line 1
some(C, 'filter.png', (16, 16, 36, 36), lambda c: c == (255, 255, 255), 'white pixel of あ')
some(C, 'filter.png', (16, 40, 36, 60), lambda c: c == (255, 255, 255), 'white pixel of う')

# -- colours on white without shadow: cell i at x = 20 + 24 i, y 20..43
C = 'text/shot-colours'
cell = lambda i: (20 + 24 * i, 20, 44 + 24 * i, 44)
every(C, 'page.png', cell(0), lambda c: c == (255, 255, 255), 'white on white is white')
every(C, 'page.png', cell(1), lambda c: c[0] == 255 and c[1] == c[2] + M(128, 255 - c[2]), '#ff8000: G = (255-k) + 128k/255, k = 255 - B')
some(C, 'page.png', cell(1), lambda c: c[2] < 40, 'nearly full coverage in #ff8000')
every(C, 'page.png', cell(2), lambda c: c[0] == c[1] == c[2], '&7 (an unset palette entry) is black')
some(C, 'page.png', cell(2), lambda c: c[0] < 40, 'dark pixel in the &7 cell')
every(C, 'page.png', cell(3), lambda c: c[1] == 255 and c[0] == c[2], '#00ff00')
some(C, 'page.png', cell(3), lambda c: c[0] < 40, 'nearly full coverage in #00ff00')

# -- ruby: glyphs 24 x 24 with 12 pixels between lines; rubyon reserves them,
# so the base line is drawn at y = 20 + 12 and the reading (12 x 12) above it.
# The base (漢字) spans 5 bytes from '(' to '/': base width 5 * 24 / 2 = 60,
# reading spacing (2 * 60) / (2 * 3 + 1) = 17, each centred: x = 22, 39, 56.
C = 'text/shot-ruby'
every(C, 'page.png', (0, 0, W, 20), black, 'nothing above the reading')
every(C, 'page.png', (0, 20, 22, 32), black, 'nothing left of the first reading glyph')
every(C, 'page.png', (68, 20, W, 32), black, 'nothing right of the last reading glyph')
for x in (22, 39, 56):
    some(C, 'page.png', (x, 20, x + 12, 32), lit, 'reading glyph at x %d' % x)
every(C, 'page.png', (0, 56, W, H), black, 'nothing below the base line')
some(C, 'page.png', (20, 32, 44, 56), lambda c: c == (255, 255, 255), 'base glyph 漢 at (20, 32)')

# Without rubyon the base line stays at y = 40 and the reading sits above it.
C = 'text/shot-ruby-off'
every(C, 'page.png', (0, 0, W, 28), black, 'nothing above the reading')
for x in (22, 39, 56):
    some(C, 'page.png', (x, 28, x + 12, 40), lit, 'reading glyph at x %d' % x)
some(C, 'page.png', (20, 40, 44, 64), lambda c: c == (255, 255, 255), 'base glyph 漢 at (20, 40)')
every(C, 'page.png', (0, 64, W, H), black, 'nothing below the base line')

# -- vertical: 5 columns of 4 cells, pitch 28; the first column at
# x = 20 + 28 * (5 - 0 - 1) = 132, the second at 104.
C = 'text/shot-vertical'
every(C, 'page.png', (0, 0, 104, H), black, 'nothing left of the second column')
every(C, 'page.png', (128, 0, 132, H), black, 'nothing between the columns')
every(C, 'page.png', (156, 0, W, H), black, 'nothing right of the first column')
for j in range(4):
    some(C, 'page.png', (132, 20 + 28 * j, 156, 44 + 28 * j), lit, 'glyph in cell %d of the first column' % j)
every(C, 'page.png', (104, 44, 128, H), black, 'only one glyph in the second column')
some(C, 'page.png', (104, 20, 128, 44), lit, 'え at the top of the second column')
# 、 sits in the top right of its cell (the third of the column)
every(C, 'page.png', (132, 76, 144, 100), black, 'left half of the 、 cell is empty')

# -- a brace block draws nothing
C = 'text/shot-brace-block'
a, b = shot(C, 'braces.png'), shot(C, 'plain.png')
report(all(a(x, y) == b(x, y) for y in range(H) for x in range(W)), C + ' braces.png equals plain.png')

# -- cursors: red (click wait) and blue (page wait), 8 x 8 cells, the top-left
# pixel of a cell transparent; relative at (0, 0) from the cell after the text.
# Shots 200 ms into a wait show cell 1 (from about 165 ms).
RED = [(255, 0, 0), (200, 0, 0), (150, 0, 0)]
BLUE = [(0, 0, 255), (0, 0, 200), (0, 0, 150)]
def cursor_at(case, name, x, y, colour, back):
    expect(case, name, x + 1, y + 1, colour)
    expect(case, name, x + 7, y + 7, colour)
    expect(case, name, x, y, back)
    expect(case, name, x + 8, y + 1, back)

C = 'text/shot-linepage'
cursor_at(C, 'first.png', 47, 16, BLUE[1], (0, 0, 0))
cursor_at(C, 'second.png', 47, 16, BLUE[1], (0, 0, 0))
some(C, 'second.png', (21, 16, 47, 42), lit, 'い at cell 0 of the new page')
every(C, 'second.png', (0, 44, W, H), black, 'one line on the page')

C = 'text/shot-linepage2'
cursor_at(C, 'line1.png', 47, 16, RED[1], (0, 0, 0))
cursor_at(C, 'line2.png', 47, 44, RED[1], (0, 0, 0))
cursor_at(C, 'line3.png', 47, 72, BLUE[1], (0, 0, 0))
some(C, 'line3.png', (21, 16, 47, 42), lit, 'あ still on line 0')
cursor_at(C, 'newpage.png', 47, 16, RED[1], (0, 0, 0))
every(C, 'newpage.png', (0, 44, W, H), black, 'the page was cleared')

# -- textgosub: the subroutine runs at '@' before い is written
C = 'text/shot-textgosub'
some(C, 'click.png', (21, 16, 47, 42), lit, 'あ')
every(C, 'click.png', (48, 0, W, H), black, 'nothing after あ yet')
some(C, 'page.png', (47, 16, 73, 42), lit, 'い written after the return, in cell 1')

# -- pretextgosub: the tag in yellow on its own line, the text in white below
C = 'text/shot-pretextgosub'
yellow = lambda c: c[0] == c[1] and c[2] == 0
grey = lambda c: c[0] == c[1] == c[2]
every(C, 'taro.png', (0, 20, W, 40), yellow, 'line 0 yellow (太郎)')
some(C, 'taro.png', (20, 20, 60, 40), lambda c: c == (255, 255, 0), 'full yellow in 太郎')
every(C, 'taro.png', (0, 44, W, 64), grey, 'line 1 white (こんにちは)')
some(C, 'taro.png', (20, 44, 120, 64), lambda c: c == (255, 255, 255), 'white in こんにちは')
every(C, 'taro.png', (0, 68, W, H), black, 'nothing below line 1 yet')
every(C, 'hanako.png', (0, 68, W, 88), yellow, 'line 2 yellow (花子)')
some(C, 'hanako.png', (20, 68, 60, 88), lit, '花子')
every(C, 'hanako.png', (0, 92, W, 112), grey, 'line 3 white (はい)')
some(C, 'hanako.png', (20, 92, 60, 112), lit, 'はい')

# -- locate 3,1 and indent 1 on a grid of pitch 24
C = 'text/shot-window-commands'
every(C, 'locate.png', (0, 0, 92, H), black, 'nothing left of cell (3, 1)')
every(C, 'locate.png', (0, 0, W, 44), black, 'nothing above cell (3, 1)')
every(C, 'locate.png', (116, 0, W, H), black, 'nothing right of cell (3, 1)')
every(C, 'locate.png', (0, 68, W, H), black, 'nothing below cell (3, 1)')
some(C, 'locate.png', (92, 44, 116, 68), lit, 'あ in cell (3, 1)')
for i in range(10):
    some(C, 'indent.png', (20 + 24 * i, 20, 44 + 24 * i, 44), lit, 'cell %d of line 0' % i)
every(C, 'indent.png', (0, 44, 44, H), black, 'the wrapped line starts one cell in')
some(C, 'indent.png', (44, 44, 68, 68), lit, '壱 in cell (1, 1)')
some(C, 'indent.png', (68, 44, 92, 68), lit, '弐 in cell (2, 1)')
every(C, 'indent.png', (92, 44, W, H), black, 'nothing after 弐')

# -- shadows in red on white: the right-hand pixel, then an offset of (4, 4)
C = 'text/shot-shadedistance'
def shadow_rule(name, dx, dy):
    p = shot(C, name)
    greys = [(x, y) for y in range(16, 60) for x in range(16, 60)
             if p(x, y)[0] == p(x, y)[1] == p(x, y)[2] < 255]
    report(bool(greys), '%s %s: some shadow pixels' % (C, name))
    bad = [(x, y) for x, y in greys if p(x - dx, y - dy) == (255, 255, 255)]
    report(not bad, '%s %s: every shadow pixel lies (%d, %d) from a covered pixel%s' %
           (C, name, dx, dy, (' first bad %s' % (bad[0],)) if bad else ''))
    return greys
shadow_rule('right.png', 1, 0)
greys = shadow_rule('offset.png', 4, 4)
p = shot(C, 'offset.png')
report(any(p(x - 1, y) == (255, 255, 255) for x, y in greys), C + ' offset.png: shadow pixels not next to a glyph pixel')
every(C, 'offset.png', (0, 0, W, 20), lambda c: c == (255, 255, 255), 'nothing above the glyph')

# -- the click cursor (relative, offset (4, 6)) after あい: (21 + 2 * 26 + 4, 16 + 6);
# the page cursor absolute at (280, 200); background #808080 under the filter.
C = 'waits/shot-cursors'
BACK = filt((128,) * 3, (0x99,) * 3)
for name, cell_ in [('click-100.png', 0), ('click-250.png', 1), ('click-420.png', 2), ('click-580.png', 1)]:
    cursor_at(C, name, 77, 22, RED[cell_], BACK)
for name, cell_ in [('page-100.png', 0), ('page-300.png', 1)]:
    cursor_at(C, name, 280, 200, BLUE[cell_], BACK)
    expect(C, name, 78, 23, BACK)  # the click cursor was taken away
every(C, 'single.png', (0, 0, W, H), lambda c: c != (0, 255, 0) and c[2] == c[1], 'no single-cell cursor, no page cursor')

C = 'waits/shot-ctrl-skip'
cursor_at(C, 'after.png', 47, 16, RED[0], (0, 0, 0))
every(C, 'after.png', (0, 44, W, H), black, 'only 四 on the page')

C = 'waits/shot-auto-click-page'
cursor_at(C, 'click.png', 99, 16, RED[0], (0, 0, 0))
cursor_at(C, 'page.png', 151, 16, BLUE[0], (0, 0, 0))
every(C, 'page.png', (99, 16, 108, 25), lambda c: c[0] < 255 or c[1] > 0, 'the click cursor is gone')
cursor_at(C, 'next.png', 47, 16, BLUE[0], (0, 0, 0))
every(C, 'next.png', (56, 0, W, H), black, 'a new page with か only')

C = 'waits/shot-one-page'
cursor_at(C, 'page.png', 99, 16, BLUE[0], (0, 0, 0))
every(C, 'page.png', (0, 0, W, H), lambda c: not (c[0] > 0 and c[1] == 0 and c[2] == 0), 'no click cursor')

# -- the backlog viewer. Its page is written with display text's glyphs in
# the backlog colour: over black, a glyph pixel of coverage k is colour * k / 255.
def recoloured(case, page, viewed, colour, rect):
    """The viewed page is the page as first shown (white over black, so a
    pixel is (k, k, k)) with white replaced by `colour`."""
    p, v = shot(case, page), shot(case, viewed)
    bad, full = [], False
    for y in range(rect[1], rect[3]):
        for x in range(rect[0], rect[2]):
            k = p(x, y)
            want = tuple(M(c, k[0]) for c in colour)
            if k[0] != k[1] or k[1] != k[2] or v(x, y) != want: bad.append((x, y, k, v(x, y), want))
            full = full or k[0] == 255
    report(not bad and full, '%s %s is %s recoloured to %s%s' % (case, viewed, page, colour,
                                                                 (' first bad %s' % (bad[0],)) if bad else ''))


def tinted(colour):
    """A pixel of text in `colour` over black (k read from the brightest channel)."""
    i = max(range(3), key=lambda n: colour[n])
    return lambda c: c == tuple(M(v, next((k for k in range(256) if M(colour[i], k) == c[i]), -1)) for v in colour)


grey = lambda c: c[0] == c[1] == c[2]
YELLOWISH = (255, 255, 64)

C = 'backlog/viewer-wheel'
recoloured(C, 'first.png', 'older.png', YELLOWISH, (0, 0, W, H))
every(C, 'after.png', (0, 0, W, H), grey, 'the current page in white again')
some(C, 'after.png', (20, 20, 44, 44), lambda c: c == (255, 255, 255), 'a fully covered pixel of the current page')

# Ruby with rubyon 12 x 12: the reading above the base and the second line
# lie where display text put them, so the viewed page is the first shot recoloured.
C = 'backlog/viewer-ruby'
recoloured(C, 'first.png', 'viewed.png', YELLOWISH, (0, 0, W, H))
some(C, 'viewed.png', (20, 20, 80, 32), lambda c: c != (0, 0, 0), 'the reading above the base')

# Vertical writing: columns from the right, a line feed to the next column on the left.
C = 'backlog/viewer-vertical'
recoloured(C, 'first.png', 'viewed.png', YELLOWISH, (0, 0, W, H))


def indicator(case, name, x, y, colour):
    """A 12 x 10 indicator picture at (x, y): its key pixel shows the black window."""
    expect(case, name, x, y, (0, 0, 0))
    every(case, name, (x + 1, y, x + 12, y + 10), lambda c: c == colour, 'indicator %s' % (colour,))
    every(case, name, (x, y + 1, x + 1, y + 10), lambda c: c == colour, 'indicator %s' % (colour,))


# The pictures lie at the window's right corners: (319 - 12 + 1, 0) and (308, 239 - 10 + 1).
C = 'backlog/viewer-indicators'
RED, GREEN, BLUE_, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)
SKY = (0x40, 0xc0, 0xff)
recoloured(C, 'first.png', 'oldest.png', SKY, (0, 0, 308, H))
every(C, 'newest.png', (0, 0, 308, H), tinted(SKY), 'the newest page in the backlog colour')
some(C, 'newest.png', (20, 20, 44, 44), lambda c: c == SKY, 'a fully covered pixel of the newest page')
for name, up, down in [('newest.png', RED, BLUE_), ('pointed.png', GREEN, BLUE_), ('oldest.png', RED, YELLOW)]:
    indicator(C, name, 308, 0, up)
    indicator(C, name, 308, 230, down)
every(C, 'after.png', (296, 0, W, H), black, 'no indicator after the viewer')
every(C, 'after.png', (0, 0, W, H), grey, 'the current page in white again')

# Sprites 5 at (300, 0) and 6 at (300, 229), 12 x 10 cells: cell 0 red, cell 1 green.
C = 'backlog/viewer-sprites'
for name, up, down in [('newest.png', RED, None), ('pointed.png', GREEN, None), ('oldest.png', None, GREEN),
                       ('after.png', None, None)]:
    for y, colour in [(0, up), (229, down)]:
        every(C, name, (300, y, 312, y + 10), (lambda c, w=colour: c == w) if colour else black,
              'sprite indicator %s' % (colour,))
    every(C, name, (0, 0, 296, H), tinted(YELLOWISH) if name != 'after.png' else grey, 'the page text')

# The pacing and window-effect shots are checked by check_pacing_screenshots.py,
# which holds every screenshot of its cases to checks of its own.
from check_pacing_screenshots_cases import PACING_CASES
for rel in unchecked_screenshots(AREAS, cache):
    if any(rel.startswith(c + '/') for c in PACING_CASES): continue
    fails += 1
    print('FAIL', rel, 'is checked by nothing: give it checks here')
print('failures:', fails)
raise SystemExit(1 if fails else 0)
