// interaction/button_look.cpp: what a button wait's pointer hits, and the
// looks of a button at rest and highlighted.
#include "interaction/button_look.h"

#include <algorithm>

#include "app/engine.h"
#include "graphics/display.h"
#include "graphics/scene.h"
#include "interaction/selection.h"

namespace velmarin {

// Finds the button under a point and switches buttons between their resting and highlighted looks.
// A table button's kind is not stored but read from srcY and srcX, and the later steps branch on
// it; -1000 and below must be tested before the other negative values. HitTest turns a point into
// a Hit, which is only an index into the table or the page's text buttons, and Restore and
// Highlight take that Hit to change the screen. A Hit therefore holds good only while those lists
// stay as they were.
ButtonKind KindOf(const ButtonRecord &b) {
	if (b.srcY <= -1000) return ButtonKind::Extended;
	if (b.srcY < 0) return ButtonKind::Sprite;
	if (b.srcX < 0) return ButtonKind::Option;
	return ButtonKind::Picture;
}

namespace {
// Undoes the packing of srcY: -1003 and -4 both give sprite 3. A picture or option button gives a
// negative number here, which ButtonSprite turns into nullptr.
int32_t SpriteOf(const ButtonRecord &b) { return KindOf(b) == ButtonKind::Extended ? -1000 - b.srcY : -b.srcY - 1; }
}  // namespace

Sprite *ButtonSprite(Engine &e, const ButtonRecord &b) {
	int32_t n = SpriteOf(b);
	if (n < 0 || n >= kSpriteCount) return nullptr;
	Sprite &s = e.scene.game.sprites[static_cast<size_t>(n)];
	return s.tag.empty() ? nullptr : &s;
}

bool OpaqueAt(const Sprite &s, int x, int y) {
	const Picture &p = s.picture;
	if (!p.HasSurface()) return false;
	const int cw = p.CellWidth(), vw = p.VisibleCellWidth();
	// An out-of-range current cell is pulled to the nearest real one, and a cell count of 0 is
	// treated as one cell.
	const int cell = std::clamp(p.currentCell, 0, std::max(p.cellCount, 1) - 1);
	const int px = x - s.x, py = y - s.y;
	if (px < 0 || py < 0 || px >= vw || py >= p.surface.height) return false;
	const Surface &sf = p.surface;
	const uint8_t *row = sf.Row(py);
	const int sx = cell * cw + px;
	if (p.mode == kModeMask) {
		// The mask lies one visible width to the right of the pixel: with a cell step of 100, a
		// visible width of 50, cell 2 and px 10, the pixel is column 210 and its mask column 260.
		const int mx = sx + vw;
		uint8_t m = sf.depth == 8 ? sf.palette[4u * row[mx]] : row[3 * mx];
		return m != 255;
	}
	if (p.mode == kModeCopy) return true;
	if (p.mode == kModeLeftTopKey || p.mode == kModeRightTopKey) {
		// The key is the colour of the whole picture's corner, as drawing takes it.
		const uint8_t *top = sf.Row(0);
		const int kx = p.mode == kModeLeftTopKey ? 0 : sf.width - 1;
		if (sf.depth == 8) return row[sx] != top[kx];
		const uint8_t *c = row + 3 * sx, *k = top + 3 * kx;
		return !(c[0] == k[0] && c[1] == k[1] && c[2] == k[2]);
	}
	if (sf.depth == 8) return row[sx] != p.keyIndex;
	const uint8_t *c = row + 3 * sx;
	return !(c[0] == p.keyBlue && c[1] == p.keyGreen && c[2] == p.keyRed);
}

// The comparison is strict: the default mask of -1 leaves 0 active, while a mask of 5 makes 6 the
// lowest active value.
bool Active(const Engine &e, int32_t value) { return value > e.buttons.game.settings.maskValue; }

Hit HitTest(Engine &e, int mx, int my) {
	Hit hit;
	const ButtonState::Game &g = e.buttons.game;
	// Counting down makes the last defined button win where rectangles overlap.
	for (size_t i = g.table.size(); i-- > 0;) {
		const ButtonRecord &b = g.table[i];
		if (!Active(e, b.value) || mx < b.x1 || mx > b.x2 || my < b.y1 || my > b.y2) continue;
		if (g.settings.transparentHit && (KindOf(b) == ButtonKind::Sprite || KindOf(b) == ButtonKind::Extended)) {
			Sprite *s = ButtonSprite(e, b);
			// A see-through pixel lets the search go on to a button underneath. A button without a
			// sprite still counts by its rectangle alone.
			if (s && !OpaqueAt(*s, mx, my)) continue;
		}
		hit = Hit{Hit::Table, i};
		break;
	}
	// Text buttons come after the table and win over it; the last defined wins.
	const TextWindow::Game &w = e.text.window.game;
	const auto &texts = e.text.game.buttons;
	for (size_t i = texts.size(); i-- > 0;) {
		const TextButtonRecord &t = texts[i];
		if (!Active(e, t.number)) continue;
		bool in;
		// x2 left of x1 means the label runs on into the next line. The edges are excluded: with
		// y1 100 and a pitch of 30, the first part covers rows 101 to 129 and the second 131 to
		// 159.
		if (t.x2 >= t.x1) {
			in = t.x1 < mx && mx < t.x2 && t.y1 < my && my < t.y1 + w.pitchY;
		} else {
			in = (t.x1 < mx && mx < w.textLeft + w.pitchX * w.charsPerLine && t.y1 < my && my < t.y1 + w.pitchY) ||
			     (w.textLeft < mx && mx < t.x2 && t.y1 + w.pitchY < my && my < t.y1 + 2 * w.pitchY);
		}
		if (in) return Hit{Hit::Text, i};
	}
	return hit;
}

bool HasOptionButtons(const Engine &e) {
	for (const ButtonRecord &b : e.buttons.game.table)
		if (KindOf(b) == ButtonKind::Option) return true;
	return false;
}

bool HasExtended(const Engine &e) {
	for (const ButtonRecord &b : e.buttons.game.table)
		if (KindOf(b) == ButtonKind::Extended) return true;
	return false;
}

void DrawOptionButton(Engine &e, const ButtonRecord &b, bool on) {
	// srcX -1 is option 0. A srcX of 0 or more becomes a huge unsigned number, which the bounds
	// check drops.
	size_t n = static_cast<size_t>(-b.srcX - 1);
	if (n >= e.selection.customOptions.size()) return;
	int32_t x = -b.x1, y = -b.y1;
	DrawStringAt(e, e.selection.customOptions[n], x, y, on ? e.selection.selectOnColour : e.selection.selectOffColour);
}

namespace {

// The highlight rectangle of the button picture, clipped to the picture and
// the screen, copied onto the screen.
void ShowPictureHighlight(Engine &e, const ButtonRecord &b) {
	const Picture &p = e.buttons.game.buttonPicture;
	Surface &w = e.scene.window;
	if (!p.HasSurface() || w.Empty()) return;
	const Surface &src = p.surface;
	int x1 = std::max({b.x1, 0, b.x1 - b.srcX}), y1 = std::max({b.y1, 0, b.y1 - b.srcY});
	// The last term is the screen column that shows the picture's last column: x1 100, srcX 600
	// and a picture 640 wide give 139.
	int x2 = std::min({b.x2, w.width - 1, b.x1 + (src.width - 1 - b.srcX)});
	int y2 = std::min({b.y2, w.height - 1, b.y1 + (src.height - 1 - b.srcY)});
	if (x1 > x2 || y1 > y2) return;
	for (int y = y1; y <= y2; ++y) {
		const uint8_t *srow = src.Row(b.srcY + (y - b.y1));
		uint8_t *drow = w.Row(y);
		for (int x = x1; x <= x2; ++x) {
			int sx = b.srcX + (x - b.x1);
			const uint8_t *c = src.depth == 8 ? &src.palette[4u * srow[sx]] : srow + 3 * sx;
			std::copy(c, c + 3, drow + 3 * x);
		}
	}
	PresentWindow(e, PixelRect{x1, y1, x2, y2});
}

}  // namespace

void SetSpriteCell(Engine &e, Sprite *s, int32_t cell) {
	if (!s) return;
	// A cell already shown causes no redraw, but a hidden sprite is brought back even when its
	// cell number stays the same.
	if (s->picture.currentCell == cell && s->visible) return;
	s->picture.currentCell = cell;
	s->visible = true;
	MarkAffected(e, s->picture, s->x, s->y);
}

void Restore(Engine &e, const Hit &h) {
	ButtonState::Game &g = e.buttons.game;
	if (h.kind == Hit::Text) {
		DrawTextButton(e, h.index, false);
		if (HasExtended(e)) RunExtendedSpec(e, g.settings.defaultSpec);
		return;
	}
	// The empty Hit a wait begins with ends here, so callers need not test for it.
	if (h.kind != Hit::Table || h.index >= g.table.size()) return;
	const ButtonRecord &b = g.table[h.index];
	switch (KindOf(b)) {
	case ButtonKind::Extended:
		SetSpriteCell(e, ButtonSprite(e, b), 0);
		RunExtendedSpec(e, g.settings.defaultSpec);
		break;
	case ButtonKind::Sprite:
		SetSpriteCell(e, ButtonSprite(e, b), 0);
		break;
	case ButtonKind::Picture:
		// The highlight was copied straight onto the window, so redrawing the rectangle from the
		// scene takes it off.
		MarkDirty(e, b.x1, b.y1, b.x2, b.y2);
		break;
	case ButtonKind::Option:
		DrawOptionButton(e, b, false);
		break;
	}
	ShowDirtyNow(e);
}

void Highlight(Engine &e, const Hit &h) {
	ButtonState::Game &g = e.buttons.game;
	if (h.kind == Hit::Text) {
		DrawTextButton(e, h.index, true);
		// The default actions run first, so the button's own come after them and have the last
		// word.
		RunExtendedSpec(e, g.settings.defaultSpec);
		RunExtendedSpec(e, e.text.game.buttons[h.index].exSpec);
		return;
	}
	if (h.kind != Hit::Table) return;
	const ButtonRecord &b = g.table[h.index];
	switch (KindOf(b)) {
	case ButtonKind::Extended: {
		Sprite *s = ButtonSprite(e, b);
		if (s && s->picture.cellCount > 1) SetSpriteCell(e, s, 1);
		RunExtendedSpec(e, g.settings.defaultSpec);
		RunExtendedSpec(e, b.exSpec);
		break;
	}
	case ButtonKind::Sprite:
		SetSpriteCell(e, ButtonSprite(e, b), 1);
		break;
	case ButtonKind::Picture:
		// Pending redraws go out first; done afterwards, they could paint over the highlight. The
		// highlight presents itself, hence the return instead of the break.
		ShowDirtyNow(e);
		ShowPictureHighlight(e, b);
		return;
	case ButtonKind::Option:
		DrawOptionButton(e, b, true);
		break;
	}
	ShowDirtyNow(e);
}

}  // namespace velmarin
