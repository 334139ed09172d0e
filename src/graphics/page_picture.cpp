// graphics/page_picture.cpp: the page renderer of strsp, logsp and the backlog.
#include "graphics/page_picture.h"

#include <algorithm>

#include "app/engine.h"
#include "graphics/string_picture.h"
#include "platform/platform.h"
#include "script/operands.h"
#include "text/display_text.h"

namespace velmarin {

// Lays a page of text out on a grid of cells and renders it into a masked picture.
// WindowPageLayout gathers the settings from the text window, RenderPagePicture works on a
// corrected copy of a layout, and PageWriter walks the bytes once, adding glyphs to its layers
// while it records the widest line and the last line used. Those two extents then size the
// surface, so it can be created only after the walk.
PageLayout WindowPageLayout(Engine &e) {
	const TextWindow &w = e.text.window;
	PageLayout l;
	const SpriteFont &sf = e.scene.spriteFont;
	l.face = sf.width != -1 ? sf.face : (w.game.fontInEffect.empty() ? w.selectedFont : w.game.fontInEffect);
	l.columns = w.game.charsPerLine;
	l.lines = w.game.lineCount;
	l.glyphWidth = w.game.glyphWidth;
	l.glyphHeight = w.game.glyphHeight;
	l.pitchX = w.game.pitchX;
	l.pitchY = w.game.pitchY;
	l.bold = w.game.bold != 0;
	l.shadow = w.game.shadow != 0;
	l.shadowDistanceSet = w.shadeOn != 0;
	l.shadowDx = w.shadeDx;
	l.shadowDy = w.shadeDy;
	const auto &c = w.game.textColour;
	// Packed as 0xRRGGBB: 255, 128, 0 gives 0xFF8000.
	l.textColour = c[0] << 16 | c[1] << 8 | c[2];
	return l;
}

namespace {

inline bool Digit(char c) { return c >= '0' && c <= '9'; }

struct PageWriter {
	Engine &e;
	const PageLayout &l;
	std::string_view text;
	StringFont font;
	GlyphLayers layers;
	int32_t colour = 0;
	int64_t column = 0, line = 0;
	int64_t widestLine = 0;  // cells
	int64_t linesUsed = 1;

	bool LineShown() const { return line < l.lines; }
	void Cell(std::string_view pair, int32_t cellColour) {
		// Wrapping waits for the next cell, so a line filled exactly to its last column and then
		// ended by a line feed leaves no blank line.
		if (l.wrap && column >= l.columns) NewLine();
		if (LineShown()) {
			int64_t x = column * l.pitchX, y = line * l.pitchY;
			// The bound keeps the casts to int in range; the extents below still count the cell.
			if (x < (1 << 24) && y < (1 << 24))
				DrawGlyphPair(e.fonts, font, pair, static_cast<int>(x), static_cast<int>(y), cellColour, layers);
			widestLine = std::max(widestLine, column + 1);
			linesUsed = std::max(linesUsed, line + 1);
		}
		++column;
	}
	void NewLine() {
		column = 0;
		++line;
	}
	// Ruby: '(' base '/' reading ')'; the reading is drawn at half the glyph
	// size above the base, spread over it as display text spreads it.
	size_t Ruby(size_t i) {
		size_t slash = std::string_view::npos, close = text.size();
		for (size_t k = i + 1; k < text.size(); k += CharLength(text, k)) {
			if (text[k] == '/' && slash == std::string_view::npos) slash = k;
			else if (text[k] == ')') {
				close = k;
				break;
			}
		}
		// Without a '/', the whole bracket is base text and has no reading.
		if (slash == std::string_view::npos) slash = close;
		// Taken before the base cells move the column, since the reading starts above the first of
		// them.
		const int64_t baseX = column * l.pitchX, baseY = line * l.pitchY;
		const bool shown = LineShown();
		for (size_t k = i + 1; k + 1 < slash; k += 2) Cell(text.substr(k, 2), colour);
		// The '(' is counted too, which adds half a cell: two base characters at pitch 26 give 5 *
		// 26 / 2 = 65.
		const int64_t baseWidth = static_cast<int64_t>(slash - i) * l.pitchX / 2;
		const int r = slash < close ? static_cast<int>((close - slash - 1) / 2) : 0;
		StringFont ruby = font;
		ruby.width = std::max(1, l.glyphWidth / 2);
		ruby.height = std::max(1, l.glyphHeight / 2);
		ruby.bold = true;
		if (shown && r > 0) {
			// With that 65 and three reading characters, the step is 130 / 7 = 18; 13-pixel glyphs
			// are then centred in their steps, at 2, 20 and 38.
			int64_t step = (2 * baseWidth) / (2 * r + 1);
			for (int c = 0; c < r; ++c) {
				int64_t x = baseX + c * step + (step > ruby.width ? (step - ruby.width) / 2 : 0);
				int64_t y = baseY - ruby.height;
				if (x < (1 << 24) && y < (1 << 24))
					DrawGlyphPair(e.fonts, ruby, text.substr(slash + 1 + 2 * c, 2), static_cast<int>(x),
					              static_cast<int>(y), colour, layers);
			}
		}
		return close < text.size() ? close + 1 : close;
	}
	void Run() {
		for (size_t i = 0; i < text.size();) {
			char b = text[i];
			if (b == '\0') break;
			if (b == ' ' || b == '\t') {
				++i;
			} else if (b == '\n' || b == '\\') {
				NewLine();
				++i;
			} else if (b == '#' && i + 7 <= text.size()) {
				colour = ParseColour(text.substr(i + 1, 6));
				i += 7;
			} else if (b == '&') {
				size_t k = i + 1;
				// Capped at 1000, so a long run of digits is consumed without overflow.
				int64_t n = 0;
				while (k < text.size() && Digit(text[k])) n = std::min<int64_t>(n * 10 + (text[k++] - '0'), 1000);
				// Our choice: as in display text, a number past the palette changes nothing.
				if (k > i + 1 && n <= 255) colour = e.text.palette[static_cast<size_t>(n)];
				i = k;
			} else if (b == '(') {
				i = Ruby(i);
			} else if (b == ')' || b == '\r') {
				++i;
			} else if (i + 1 < text.size()) {
				// Taking both bytes at once keeps a trail byte equal to '\' from being read as a
				// line break. Two half-width characters share one cell.
				Cell(text.substr(i, 2), colour);
				i += 2;
			} else {
				break;
			}
		}
	}
};

}  // namespace

void RenderPagePicture(Engine &e, Picture &p, std::string_view text, const PageLayout &layout) {
	PageLayout l = layout;
	l.columns = std::max(l.columns, 1);
	l.lines = std::max(l.lines, 1);
	// This also empties the tag, so `text` must not be a view of p.tag.
	ResetPicture(p);
	p.mode = kModeMask;
	p.stringFlag = true;
	p.cellCount = 1;
	p.loopMode = kLoopManual;
	p.cellTime = kCellTimeNever;
	p.cellStartTime = platform::NowMs();

	PageWriter wr{e, l, text, {}, {}, l.textColour};
	wr.font.face = l.face;
	wr.font.width = l.glyphWidth;
	wr.font.height = l.glyphHeight;
	wr.font.pitch = l.pitchX;
	wr.font.bold = l.bold;
	wr.font.shadow = l.shadow;
	wr.font.style = kGlyphSmooth;
	if (l.glyphWidth >= 1 && l.glyphHeight >= 1) wr.Run();

	// A glyph wider than its pitch overhangs the last cell: ten cells of pitch 26 with 30-pixel
	// glyphs need 260 + 4.
	int64_t width = wr.widestLine * l.pitchX + std::max<int64_t>(0, l.glyphWidth - l.pitchX);
	int64_t height = (wr.linesUsed - 1) * l.pitchY + l.glyphHeight;
	if (l.shadow) {
		if (l.shadowDistanceSet) width += l.shadowDx, height += l.shadowDy;
		else width += 1;
	}
	// The limit is checked against the doubled width, because the mask half needs as many pixels
	// as the colour half.
	bool empty = wr.layers.marks.empty() || width < 1 || height < 1 || width * 2 * height > kMaxPicturePixels;
	GlyphLayers &layers = wr.layers;
	if (empty) {
		layers.marks.clear();
		width = height = 1;
	}
	layers.width = static_cast<int>(width);
	layers.height = static_cast<int>(height);
	layers.style = kGlyphSmooth;
	layers.shadow = l.shadow;
	layers.shadowDistanceSet = l.shadowDistanceSet;
	layers.shadowDx = l.shadowDx;
	layers.shadowDy = l.shadowDy;
	p.surface = CreateSurface(static_cast<int>(width * 2), static_cast<int>(height));
	ComposeStringCells(layers, {l.textColour}, p.surface);
}

}  // namespace velmarin
