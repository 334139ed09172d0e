// interaction/draw_string.cpp: DrawStringAt, the writer of selection
// options, text buttons and the option buttons of cselbtn.
//
// Each cell is first recomposed from the scene, so redrawing a string in
// another colour leaves no traces; the glyph goes into the text layer, and
// straight onto the screen where the composer does not draw that layer (the
// window off or hidden, and the menu, which covers the whole screen).
#include <algorithm>

#include "app/engine.h"
#include "graphics/display.h"
#include "graphics/scene.h"
#include "interaction/selection.h"
#include "interaction/system_menu.h"
#include "text/display_text.h"
#include "text/font.h"

namespace velmarin {
namespace {

struct Metrics {
	int32_t glyphWidth, glyphHeight, pitchX, pitchY, bold, shadow;
};

struct CellWriter {
	Engine &e;
	Metrics m;
	PixelRect clip;
	std::array<uint8_t, 3> rgb;  // R, G, B
	bool direct;                 // also onto the screen
	bool intoLayer;
	int glyphMode;
	bool menu;  // over the darkened screen: a cell is put back from it, not recomposed
	// Menu mode: the cells written, shown together when the string ends.
	PixelRect written{};
	bool anyWritten = false;
};

bool Intersect(PixelRect &r, const PixelRect &clip) {
	r.x1 = std::max(r.x1, clip.x1);
	r.y1 = std::max(r.y1, clip.y1);
	r.x2 = std::min(r.x2, clip.x2);
	r.y2 = std::min(r.y2, clip.y2);
	return r.x1 <= r.x2 && r.y1 <= r.y2;
}

// A coverage map of the cell's rectangle (one pitch, two pixels more for the
// outlined mode) with its colour, built from the glyph by the glyph mode.
struct CellImage {
	int width = 0, height = 0;
	std::vector<uint8_t> k;
	std::vector<std::array<uint8_t, 3>> colour;  // R, G, B per pixel
	void Put(int x, int y, uint8_t cover, const std::array<uint8_t, 3> &c) {
		if (x < 0 || y < 0 || x >= width || y >= height || !cover) return;
		size_t i = static_cast<size_t>(y) * width + x;
		k[i] = cover;
		colour[i] = c;
	}
};

void WriteCell(CellWriter &w, int cx, int cy, uint8_t b1, uint8_t b2) {
	Engine &e = w.e;
	const TextWindow &tw = e.text.window;
	const int grow = w.glyphMode == 2 ? 2 : 0;
	PixelRect cell{cx, cy, cx + w.m.pitchX - 1 + grow, cy + w.m.pitchY - 1 + grow};
	PixelRect r = cell;
	if (!Intersect(r, w.clip)) return;
	// mojitype 1 and 2 draw the glyph directly at its size, monochrome.
	GlyphStyle style{w.m.bold != 0, w.m.bold != 0, tw.vertical != 0, w.glyphMode != 0};
	const CellCoverage &glyph = RenderCell(e.fonts, tw.game.fontInEffect, w.m.glyphWidth, w.m.glyphHeight, style, b1, b2);
	CellImage img;
	img.width = cell.x2 - cell.x1 + 1;
	img.height = cell.y2 - cell.y1 + 1;
	img.k.assign(static_cast<size_t>(img.width) * img.height, 0);
	img.colour.assign(img.k.size(), {0, 0, 0});
	auto stamp = [&](int dx, int dy, const std::array<uint8_t, 3> &c, bool binary) {
		for (int j = 0; j < glyph.height; ++j)
			for (int i = 0; i < glyph.width; ++i) {
				uint8_t k = glyph.k[static_cast<size_t>(j) * glyph.width + i];
				if (binary) k = k >= 128 ? 255 : 0;
				img.Put(i + dx, j + dy, k, c);
			}
	};
	if (w.glyphMode == 2) {
		const std::array<uint8_t, 3> black{0, 0, 0};
		stamp(1, 0, black, true);
		stamp(0, 1, black, true);
		stamp(2, 1, black, true);
		stamp(1, 2, black, true);
		stamp(1, 1, w.rgb, true);
	} else {
		stamp(0, 0, w.rgb, w.glyphMode == 1);
	}
	TextLayer &l = e.text.layer;
	if (l.coverage.empty()) ClearTextLayer(e);
	if (w.intoLayer) {
		for (int y = r.y1; y <= r.y2; ++y)
			for (int x = r.x1; x <= r.x2; ++x) {
				size_t p = static_cast<size_t>(l.height - 1 - y) * l.width + x;
				size_t q = static_cast<size_t>(y - cell.y1) * img.width + (x - cell.x1);
				uint8_t k = img.k[q];
				// The outline's margin beyond the cell only adds ink: it must not
				// clear the neighbouring cell's glyph or outline.
				if (!k && (x >= cx + w.m.pitchX || y >= cy + w.m.pitchY)) continue;
				l.coverage[p] = k;
				l.colour[3 * p] = Product(img.colour[q][2], k);
				l.colour[3 * p + 1] = Product(img.colour[q][1], k);
				l.colour[3 * p + 2] = Product(img.colour[q][0], k);
			}
	}
	if (w.menu) {
		RestoreMenuBackground(e, r, false);
	} else {
		MarkDirty(e, r.x1, r.y1, r.x2, r.y2);
		ShowDirtyNow(e);
	}
	if (!w.direct) return;
	Surface &s = e.scene.window;
	if (s.Empty() || s.depth != 24) return;
	PixelRect on = r;
	if (!Intersect(on, PixelRect{0, 0, s.width - 1, s.height - 1})) return;
	for (int y = on.y1; y <= on.y2; ++y) {
		uint8_t *row = s.Row(y);
		for (int x = on.x1; x <= on.x2; ++x) {
			size_t q = static_cast<size_t>(y - cell.y1) * img.width + (x - cell.x1);
			uint8_t k = img.k[q];
			if (!k) continue;
			uint8_t *p = row + 3 * x;
			const uint8_t keep = static_cast<uint8_t>(255 - k);
			for (int ch = 0; ch < 3; ++ch)
				p[ch] = static_cast<uint8_t>(std::min(255, Product(p[ch], keep) + Product(img.colour[q][2 - ch], k)));
		}
	}
	// The menu's glyphs are in the display picture too, so a repaint keeps them.
	if (w.menu) {
		if (e.scene.display.width == s.width && e.scene.display.height == s.height) CopyRect(e.scene.display, s, on);
		w.written = w.anyWritten ? PixelRect{std::min(w.written.x1, r.x1), std::min(w.written.y1, r.y1),
		                                     std::max(w.written.x2, r.x2), std::max(w.written.y2, r.y2)}
		                         : r;
		w.anyWritten = true;
		return;
	}
	PresentWindow(e, on);
}

// How many of the next full-width characters must stay with the one just
// written (the kinsoku rule of display text).
size_t CellsKeptTogether(const TextWindow &w, std::string_view rest) {
	if (w.game.kinsokuOff) return 0;
	std::vector<std::string_view> next;
	for (size_t k = 0; k < rest.size() && next.size() < 128;) {
		size_t n = CharLength(rest, k);
		if (rest[k] == '\0') break;
		if (n == 2) next.push_back(rest.substr(k, 2));
		k += n;
	}
	size_t m = 0;
	while (next.size() >= m + 2) {
		if (ListHasChar(w.lineEndForbidden, next[m])) ++m;
		else if (ListHasChar(w.lineStartForbidden, next[m + 1])) ++m;
		else break;
	}
	return m;
}

}  // namespace

int DrawStringAt(Engine &e, std::string_view text, int32_t &x, int32_t &y, int32_t colour, const MenuLayout *menu) {
	TextWindow &tw = e.text.window;
	const TextWindow::Game &g = tw.game;
	Metrics m = menu ? Metrics{menu->glyphWidth, menu->glyphHeight, menu->pitchX, menu->pitchY, menu->bold, menu->shadow}
	                 : Metrics{g.glyphWidth, g.glyphHeight, g.pitchX, g.pitchY, g.bold, g.shadow};
	PixelRect clip{0, 0, e.app.screenWidth - 1, e.app.screenHeight - 1};
	if (!menu && !ClippedWindowRect(e, clip.x1, clip.y1, clip.x2, clip.y2)) return 0;
	const bool layerShown = g.windowLayerOn && g.textVisible && !g.textHidden;
	CellWriter w{e, m, clip,
	             {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)},
	             menu != nullptr || !layerShown, menu == nullptr, tw.glyphMode, menu != nullptr};
	if (menu) DrawMenuBackground(e);
	const bool cellX = x >= 0, cellY = y >= 0;
	const bool wraps = cellX && !menu;
	int32_t column = cellX ? x : 0;
	int cx = cellX ? g.textLeft + x * m.pitchX : -x;
	int cy = cellY ? g.textTop + y * m.pitchY : -y;
	int cells = 0, longest = 0;
	bool lineOpen = false;
	auto nextLine = [&] {
		column = 0;
		cx = g.textLeft;
		cy += m.pitchY;
		if (cellY) ++y;
		cells = 0;
		lineOpen = false;
	};
	for (size_t i = 0; i < text.size();) {
		uint8_t b = static_cast<uint8_t>(text[i]);
		if (b == 0) break;
		if (b == ' ' || b == '\t') {
			++i;
			continue;
		}
		// A string ending in a lone lead byte ends there.
		if (i + 1 >= text.size() || text[i + 1] == '\0') break;
		WriteCell(w, cx, cy, b, static_cast<uint8_t>(text[i + 1]));
		i += 2;
		longest = std::max(longest, ++cells);
		lineOpen = true;
		if (!wraps) {
			if (tw.vertical) cy += m.pitchY;
			else cx += m.pitchX;
			continue;
		}
		cx += m.pitchX;
		++column;
		if (column + static_cast<int64_t>(CellsKeptTogether(tw, text.substr(i))) >= g.charsPerLine) nextLine();
	}
	if (w.anyWritten) PresentWindow(e, w.written);
	x = 0;
	if (lineOpen || longest == 0) {
		if (cellY) ++y;
	}
	return std::min<int>(longest, std::max(g.charsPerLine, 0));
}

}  // namespace velmarin
