// graphics/string_picture.cpp: laying out and composing string sprites.
//
// [SECTION] Fonts
// [SECTION] Glyphs
// [SECTION] Composing the cells
// [SECTION] :s tags
#include "graphics/string_picture.h"

#include <algorithm>

#include "app/engine.h"

namespace velmarin {

// [SECTION] Fonts

StringFont StringSpriteFont(Engine &e) {
	const TextWindow &w = e.text.window;
	const SpriteFont &sf = e.scene.spriteFont;
	StringFont f;
	if (sf.width != -1) {
		f.face = sf.face;
		f.width = sf.width;
		f.height = sf.height;
		f.pitch = sf.pitchX;
		f.bold = sf.bold;
		f.shadow = sf.shadow;
	} else {
		f.face = w.game.fontInEffect.empty() ? w.selectedFont : w.game.fontInEffect;
		f.width = w.game.glyphWidth;
		f.height = w.game.glyphHeight;
		f.pitch = w.game.pitchX;
		f.bold = w.game.bold != 0;
		f.shadow = w.game.shadow != 0;
	}
	f.shadowDistanceSet = w.shadeOn != 0;
	f.shadowDx = w.shadeDx;
	f.shadowDy = w.shadeDy;
	f.style = w.glyphMode;
	return f;
}

// [SECTION] Glyphs

void DrawGlyphPair(FontState &fonts, const StringFont &font, std::string_view pair, int penX, int penY,
                   int32_t colour, GlyphLayers &layers) {
	if (pair.size() < 2 || font.width < 1 || font.height < 1) return;
	GlyphStyle style{font.bold, font.bold, false};
	style.direct = font.style == kGlyphPlain || font.style == kGlyphOutlined;
	GlyphMark mark;
	mark.x = penX;
	mark.y = penY;
	mark.colour = colour;
	mark.cell = RenderCell(fonts, font.face, font.width, font.height, style, static_cast<uint8_t>(pair[0]),
	                       static_cast<uint8_t>(pair[1]));
	layers.marks.push_back(std::move(mark));
}

void DrawGlyphPair(FontState &fonts, const StringFont &font, std::string_view pair, int penX, GlyphLayers &layers) {
	DrawGlyphPair(fonts, font, pair, penX, 0, -1, layers);
}

// [SECTION] Composing the cells

namespace {

// One cell's colour part and mask part as they are composed: three bytes a
// pixel, rows from the top of the surface.
struct CellTarget {
	Surface &s;
	int colourX = 0;  // first column of the colour part
	int width = 0, height = 0;
	bool Has(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
	uint8_t *Colour(int x, int y) { return s.Row(y) + 3 * (colourX + x); }
	uint8_t *Mask(int x, int y) { return s.Row(y) + 3 * (colourX + width + x); }
	void Darken(int x, int y, uint8_t k) {
		if (!Has(x, y)) return;
		uint8_t *c = Colour(x, y), *m = Mask(x, y);
		for (int ch = 0; ch < 3; ++ch) c[ch] = Product(c[ch], 255 - k), m[ch] = Product(m[ch], 255 - k);
	}
	void Set(int x, int y, const uint8_t bgr[3]) {
		if (!Has(x, y)) return;
		uint8_t *c = Colour(x, y), *m = Mask(x, y);
		for (int ch = 0; ch < 3; ++ch) c[ch] = bgr[ch], m[ch] = 0;
	}
};

void BlendSmooth(CellTarget &t, const GlyphLayers &l, const GlyphMark &g, const uint8_t bgr[3]) {
	const CellCoverage &cell = g.cell;
	const bool offsetShadow = l.shadow && l.shadowDistanceSet;
	if (offsetShadow)
		for (int j = 0; j < cell.height; ++j)
			for (int i = 0; i < cell.width; ++i)
				if (uint8_t k = cell.k[static_cast<size_t>(j) * cell.width + i])
					t.Darken(g.x + i + l.shadowDx, g.y + j + l.shadowDy, k);
	for (int j = 0; j < cell.height; ++j)
		for (int i = 0; i < cell.width; ++i) {
			uint8_t k = cell.k[static_cast<size_t>(j) * cell.width + i];
			int x = g.x + i, y = g.y + j;
			if (!k || !t.Has(x, y)) continue;
			uint8_t *c = t.Colour(x, y), *m = t.Mask(x, y);
			for (int ch = 0; ch < 3; ++ch) {
				c[ch] = static_cast<uint8_t>(std::min(255, Product(c[ch], 255 - k) + Product(bgr[ch], k)));
				m[ch] = Product(m[ch], 255 - k);  // the mask's text colour is black
			}
			if (l.shadow && !offsetShadow) t.Darken(x + 1, y, k);
		}
}

// Plain glyphs are set where inked; outlined ones first in black at the
// four neighbours of (+1, +1), then in the colour there.
void BlendDirect(CellTarget &t, const GlyphLayers &l, const GlyphMark &g, const uint8_t bgr[3]) {
	static const uint8_t kBlack[3] = {0, 0, 0};
	static const int kOutline[4][2] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}};
	const CellCoverage &cell = g.cell;
	auto stamp = [&](int dx, int dy, const uint8_t colour[3]) {
		for (int j = 0; j < cell.height; ++j)
			for (int i = 0; i < cell.width; ++i)
				if (cell.k[static_cast<size_t>(j) * cell.width + i]) t.Set(g.x + i + dx, g.y + j + dy, colour);
	};
	if (l.style == kGlyphOutlined) {
		for (const auto &o : kOutline) stamp(o[0], o[1], kBlack);
		stamp(1, 1, bgr);
	} else {
		stamp(0, 0, bgr);
	}
}

}  // namespace

void ComposeStringCells(const GlyphLayers &layers, const std::vector<int32_t> &colours, Surface &s) {
	for (size_t c = 0; c < colours.size(); ++c) {
		CellTarget t{s, static_cast<int>(c) * 2 * layers.width, layers.width, layers.height};
		if (2 * (static_cast<int64_t>(c) + 1) * layers.width > s.width || layers.height > s.height) return;
		// Colour part over black, mask part over white.
		for (int y = 0; y < layers.height; ++y) std::fill_n(t.Mask(0, y), 3 * layers.width, uint8_t{255});
		for (const GlyphMark &g : layers.marks) {
			const int32_t rgb = g.colour >= 0 ? g.colour : colours[c];
			const uint8_t bgr[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
			                        static_cast<uint8_t>(rgb >> 16)};
			if (layers.style == kGlyphPlain || layers.style == kGlyphOutlined) BlendDirect(t, layers, g, bgr);
			else BlendSmooth(t, layers, g, bgr);
		}
	}
}

// [SECTION] :s tags

void RenderStringPicture(Engine &e, Picture &p, const StringSpriteTag &sprite, std::string_view text) {
	StringFont font = StringSpriteFont(e);
	// Sizes from the tag are bounded to a surface's side first, so every
	// size below is computed in 64 bits without overflow.
	auto bound = [](int64_t v) { return std::clamp<int64_t>(v, -kMaxSurfaceSide, kMaxSurfaceSide); };
	if (sprite.hasSize) {
		font.width = static_cast<int>(bound(sprite.fontWidth));
		font.height = static_cast<int>(bound(sprite.fontHeight));
		font.pitch = static_cast<int>(bound(int64_t{font.width} + bound(sprite.extraPitch)));
	}
	if (sprite.style >= 0) font.style = sprite.style;
	const int64_t pitch = bound(font.pitch), fontWidth = bound(font.width);
	int64_t cellWidth = static_cast<int64_t>(text.size() / 2) * pitch;
	if (pitch < fontWidth) cellWidth += fontWidth - pitch;
	int64_t height = bound(font.height);
	if (font.shadow) {
		if (font.shadowDistanceSet) cellWidth += bound(font.shadowDx), height += bound(font.shadowDy);
		else cellWidth += 1;
	}
	if (font.style == 2) cellWidth += 2, height += 2;
	const int64_t colours = static_cast<int64_t>(sprite.colours.size());
	// Our choice: an empty or oversized layout gives the 1 x 1 picture
	// instead of a surface of no size or of gigabytes; nothing is drawn in it.
	const bool refused = cellWidth < 1 || height < 1 || cellWidth > kMaxPicturePixels ||
	                     height > kMaxPicturePixels || cellWidth * height > kMaxPicturePixels ||
	                     cellWidth * 2 * colours * height > kMaxPicturePixels ||
	                     !SurfaceSizeAllowed(cellWidth * 2 * colours, height);
	if (refused) cellWidth = height = 1;
	GlyphLayers layers;
	layers.width = static_cast<int>(cellWidth);
	layers.height = static_cast<int>(height);
	layers.style = font.style;
	layers.shadow = font.shadow;
	layers.shadowDistanceSet = font.shadowDistanceSet;
	layers.shadowDx = font.shadowDx;
	layers.shadowDy = font.shadowDy;
	int64_t penX = 0;
	for (size_t i = 0; !refused && i < text.size(); i += 2) {
		std::string_view pair = text.substr(i, 2);
		if (pair[0] == '\0' || (pair.size() > 1 && pair[1] == '\0')) break;
		if (pair[0] == ' ' || pair[0] == '\t') {
			--i;  // a blank is skipped without moving the pen
			continue;
		}
		DrawGlyphPair(e.fonts, font, pair, static_cast<int>(penX), layers);
		penX += pitch;
	}
	p.surface = CreateSurface(static_cast<int>(cellWidth * 2 * colours), static_cast<int>(height));
	ComposeStringCells(layers, sprite.colours, p.surface);
}

}  // namespace velmarin
