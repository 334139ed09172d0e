// graphics/string_picture.h: string sprites, text turned into a picture.
//
// A string sprite has one cell per colour; each cell is the text's colour
// part (pre-multiplied) followed by its mask part. The glyphs themselves come
// from the font renderer, which lands with the text window's fonts: until
// then DrawGlyphPair draws nothing and the sprite is transparent at its full
// size.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/image_tag.h"
#include "graphics/picture.h"

namespace velmarin {

struct Engine;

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

// Coverage (0-255) of the text colour and of the darkening (shadow or
// outline), one byte per pixel of a cell's colour part, rows from the top.
struct GlyphLayers {
	int width = 0, height = 0;
	std::vector<uint8_t> ink, dark;
};

// The font string sprites use: spfont's when set, else the text window's.
StringFont StringSpriteFont(Engine &e);

// Draws one pair of bytes (a double-byte character or two single bytes) with
// its left edge at penX. The seam for the font renderer.
void DrawGlyphPair(const StringFont &font, std::string_view pair, int penX, GlyphLayers &layers);

// Fills the picture with the string sprite of the tag's `:s` part; the
// picture's mode, cells and string flag are set by the caller.
void RenderStringPicture(Engine &e, Picture &p, const StringSpriteTag &sprite, std::string_view text);

}  // namespace velmarin
