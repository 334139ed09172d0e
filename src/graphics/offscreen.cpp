// graphics/offscreen.cpp: drawclear, drawfill, drawbg, drawbg2, drawsp,
// drawsp2, drawsp3, drawtext, draw, bgcopy, ofscpy and blt.
#include "graphics/offscreen.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "graphics/scene.h"
#include "graphics/transform.h"
#include "script/operands.h"
#include "text/window_layer.h"

namespace velmarin {

namespace {

int32_t NextNumber(Engine &e) {
	ExpectComma(e.script);
	return ReadExpression(e);
}

PixelRect Screen(const Engine &e) { return PixelRect{0, 0, e.app.screenWidth - 1, e.app.screenHeight - 1}; }

// Reads the sprite number, cell, alpha, x and y of drawsp and its kin and
// stores the cell and the alpha (clamped) in the sprite's picture.
Sprite &SpriteToDraw(Engine &e, int32_t &x, int32_t &y) {
	Sprite &sp = SpriteAt(e, ReadExpression(e));
	int32_t cell = NextNumber(e), alpha = NextNumber(e);
	x = NextNumber(e);
	y = NextNumber(e);
	sp.picture.currentCell = std::max(cell, 0);
	sp.picture.alpha = std::clamp(alpha, 0, 255);
	return sp;
}

}  // namespace

void CmdDrawclear(Engine &e) { FillRect(e.scene.display, Screen(e), 0, 0, 0); }

void CmdDrawfill(Engine &e) {
	int32_t r = ReadExpression(e), g = NextNumber(e), b = NextNumber(e);
	FillRect(e.scene.display, Screen(e), static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r));
}

void CmdDrawbg(Engine &e) {
	Scene &s = e.scene;
	const BackgroundPlacement &pl = s.placement;
	// Our choice: a placed background (bgalia) is drawn at its place.
	if (pl.x == -1) DrawPicture(s.game.background, s.display, nullptr, 0, 0);
	else DrawPicture(s.game.background, s.display, nullptr, pl.x, pl.y);
}

void CmdDrawbg2(Engine &e) {
	int32_t x = ReadExpression(e), y = NextNumber(e);
	int32_t sx = NextNumber(e), sy = NextNumber(e), angle = NextNumber(e);
	Picture &bg = e.scene.game.background;
	// As an opaque picture of one cell; its own settings come back afterwards.
	const int32_t mode = bg.mode, cells = bg.cellCount, cell = bg.currentCell, alpha = bg.alpha;
	bg.mode = kModeCopy;
	bg.cellCount = 1;
	bg.currentCell = 0;
	bg.alpha = 255;
	DrawTransformed(bg, e.scene.display, x, y, ScaleRotateMap(sx, sy, angle));
	bg.mode = mode, bg.cellCount = cells, bg.currentCell = cell, bg.alpha = alpha;
}

void CmdDrawsp(Engine &e) {
	int32_t x, y;
	Sprite &sp = SpriteToDraw(e, x, y);
	// Kept: the cell and alpha stay stored in the sprite.
	DrawPicture(sp.picture, e.scene.display, nullptr, x, y);
}

void CmdDrawsp2(Engine &e) {
	int32_t x, y;
	const int32_t n = ReadExpression(e);
	Sprite &sp = SpriteAt(e, n);
	const int32_t before = sp.picture.alpha;
	int32_t cell = NextNumber(e), alpha = NextNumber(e);
	x = NextNumber(e);
	y = NextNumber(e);
	int32_t sx = NextNumber(e), sy = NextNumber(e), angle = NextNumber(e);
	sp.picture.currentCell = std::max(cell, 0);
	sp.picture.alpha = std::clamp(alpha, 0, 255);
	DrawTransformed(sp.picture, e.scene.display, x, y, ScaleRotateMap(sx, sy, angle));
	sp.picture.alpha = before;
}

void CmdDrawsp3(Engine &e) {
	int32_t x, y;
	const int32_t n = ReadExpression(e);
	Sprite &sp = SpriteAt(e, n);
	const int32_t before = sp.picture.alpha;
	int32_t cell = NextNumber(e), alpha = NextNumber(e);
	x = NextNumber(e);
	y = NextNumber(e);
	int32_t a = NextNumber(e), b = NextNumber(e), c = NextNumber(e), d = NextNumber(e);
	sp.picture.currentCell = std::max(cell, 0);
	sp.picture.alpha = std::clamp(alpha, 0, 255);
	DrawTransformed(sp.picture, e.scene.display, x, y, MatrixMap(a, b, c, d));
	sp.picture.alpha = before;
}

void CmdDrawtext(Engine &e) {
	TextWindow &w = e.text.window;
	// The window is drawn whether it is shown or not; its flags stay.
	const int32_t layerOn = w.game.windowLayerOn, shown = w.game.windowShown;
	w.game.windowLayerOn = 1;
	const PixelRect r = Screen(e);
	DrawWindow(e, e.scene.display, r.x1, r.y1, r.x2, r.y2);
	w.game.windowLayerOn = layerOn;
	w.game.windowShown = shown;
}

void CmdDraw(Engine &e) { PaintWindow(e, Screen(e)); }

void CmdOfscpy(Engine &e) { CopyRect(e.scene.display, e.scene.window, Screen(e)); }

void CmdBgcopy(Engine &e) {
	Scene &s = e.scene;
	CopyRect(s.display, s.window, Screen(e));
	ResetPicture(s.game.background);
	s.game.background.surface = s.display;
	s.game.background.mode = kModeCopy;
	// The background copy a save slot keeps.
	s.game.backgroundTag = "*bgcpy";
}

namespace {

// Copies (sx, sy, sw x sh) of the source to (dx, dy, dw x dh) of the window
// surface, nearest neighbour when the sizes differ; the source clipped to
// the picture, the destination to the screen.
void StretchToWindow(Engine &e, const Surface &src, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                     int32_t sy, int32_t sw, int32_t sh) {
	Surface &win = e.scene.window;
	if (dw < 1 || dh < 1 || sw < 1 || sh < 1 || src.Empty() || win.Empty() || win.depth != 24) return;
	const bool eightBit = src.depth == 8 && src.palette.size() >= 4 * kPaletteSize;
	if (src.depth != 24 && !eightBit) return;
	const int x1 = std::max(dx, 0), y1 = std::max(dy, 0);
	const int x2 = static_cast<int>(std::min<int64_t>(int64_t{dx} + dw - 1, std::min(win.width, e.app.screenWidth) - 1));
	const int y2 =
		static_cast<int>(std::min<int64_t>(int64_t{dy} + dh - 1, std::min(win.height, e.app.screenHeight) - 1));
	if (x1 > x2 || y1 > y2) return;
	for (int y = y1; y <= y2; ++y) {
		const int64_t py = sy + (int64_t{y} - dy) * sh / dh;
		if (py < 0 || py >= src.height) continue;
		const uint8_t *srow = src.Row(static_cast<int>(py));
		uint8_t *d = win.Row(y);
		for (int x = x1; x <= x2; ++x) {
			const int64_t px = sx + (int64_t{x} - dx) * sw / dw;
			if (px < 0 || px >= src.width) continue;
			const uint8_t *c = eightBit ? &src.palette[4u * srow[px]] : srow + 3 * px;
			std::copy(c, c + 3, d + 3 * x);
		}
	}
	PresentWindow(e, PixelRect{x1, y1, x2, y2});
}

}  // namespace

void CmdBlt(Engine &e) {
	int32_t dx = ReadExpression(e), dy = NextNumber(e), dw = NextNumber(e), dh = NextNumber(e);
	int32_t sx = NextNumber(e), sy = NextNumber(e);
	int32_t sw = dw, sh = dh;
	SkipBlanks(e.script);
	if (e.script.Peek() == ',') {
		sw = NextNumber(e);
		sh = NextNumber(e);
	}
	// Without a button picture (btndef) blt draws nothing.
	if (const Picture *p = BltSourcePicture(e)) StretchToWindow(e, p->surface, dx, dy, dw, dh, sx, sy, sw, sh);
}

}  // namespace velmarin
