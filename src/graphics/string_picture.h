// graphics/string_picture.h: string sprites, text turned into a picture.
//
// A string sprite has one cell per colour; each cell is the text's colour
// part (pre-multiplied) followed by its mask part. The glyphs come from the
// display-text glyph renderer (text/font.h: three-times rendering, the 3 x 3
// kernel and its cache); each drawn glyph is kept as a mark and the marks
// are then blended into every cell, as display text blends them onto the
// screen: the colour part over black, the mask part over white in black.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/image_tag.h"
#include "graphics/picture.h"
#include "text/font.h"

namespace velmarin {

struct Engine;

enum : int32_t { kGlyphSmooth = 0, kGlyphPlain = 1, kGlyphOutlined = 2 };

struct StringFont {
	std::string face;
	int width = 26;
	int height = 26;
	int pitch = 26;
	bool bold = true;
	bool shadow = true;
	bool shadowDistanceSet = false;  // an explicit shadow offset
	int shadowDx = 0, shadowDy = 0;
	int style = 0;  // 0 smooth, 1 plain, 2 outlined
};

// One glyph drawn into a string picture: its coverage with its top-left at
// (x, y) of the cell, in `colour` (0xRRGGBB) or, with -1, the cell's colour.
struct GlyphMark {
	int x = 0, y = 0;
	int32_t colour = -1;
	CellCoverage cell;
};

// The glyphs of a string picture and the cell size they are blended into.
struct GlyphLayers {
	int width = 0, height = 0;
	int style = kGlyphSmooth;
	bool shadow = false;
	bool shadowDistanceSet = false;
	int shadowDx = 0, shadowDy = 0;
	std::vector<GlyphMark> marks;
};

// The font string sprites use: spfont's when set, else the text window's.
StringFont StringSpriteFont(Engine &e);

// Draws one pair of bytes (a double-byte character or two single bytes) with
// its top-left at (penX, penY) in `colour` (-1: the cell's colour).
void DrawGlyphPair(FontState &fonts, const StringFont &font, std::string_view pair, int penX, int penY,
                   int32_t colour, GlyphLayers &layers);
void DrawGlyphPair(FontState &fonts, const StringFont &font, std::string_view pair, int penX, GlyphLayers &layers);

// Blends the marks into the surface: cell c (the colour part of
// layers.width x layers.height, then its mask part) in colours[c].
void ComposeStringCells(const GlyphLayers &layers, const std::vector<int32_t> &colours, Surface &s);

// Fills the picture with the string sprite of the tag's `:s` part; the
// picture's mode, cells and string flag are set by the caller.
void RenderStringPicture(Engine &e, Picture &p, const StringSpriteTag &sprite, std::string_view text);

}  // namespace velmarin
