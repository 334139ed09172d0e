// graphics/string_picture.cpp: laying out and composing string sprites.
#include "graphics/string_picture.h"

#include <algorithm>

namespace velmarin {

StringFont StringSpriteFont(Engine &) {
	// The text window's font and spfont are not kept yet: their start values.
	return StringFont{};
}

void DrawGlyphPair(const StringFont &, std::string_view, int, GlyphLayers &) {}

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
	layers.ink.assign(static_cast<size_t>(cellWidth * height), 0);
	layers.dark.assign(layers.ink.size(), 0);
	int64_t penX = 0;
	for (size_t i = 0; !refused && i < text.size(); i += 2) {
		std::string_view pair = text.substr(i, 2);
		if (pair[0] == '\0' || (pair.size() > 1 && pair[1] == '\0')) break;
		if (pair[0] == ' ' || pair[0] == '\t') {
			--i;  // a blank is skipped without moving the pen
			continue;
		}
		DrawGlyphPair(font, pair, static_cast<int>(penX), layers);
		penX += pitch;
	}
	p.surface = CreateSurface(static_cast<int>(cellWidth * 2 * colours), static_cast<int>(height));
	for (int64_t c = 0; c < colours; ++c) {
		const int32_t colour = sprite.colours[c];
		const uint8_t rgb[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
		                        static_cast<uint8_t>(colour >> 16)};
		for (int y = 0; y < layers.height; ++y) {
			uint8_t *colourPart = p.surface.Row(y) + 3 * (c * 2 * cellWidth);
			uint8_t *maskPart = colourPart + 3 * cellWidth;
			for (int x = 0; x < layers.width; ++x) {
				uint8_t ink = layers.ink[static_cast<size_t>(y) * layers.width + x];
				uint8_t dark = layers.dark[static_cast<size_t>(y) * layers.width + x];
				uint8_t mask = Product(Product(255, 255 - dark), 255 - ink);
				for (int k = 0; k < 3; ++k) {
					colourPart[3 * x + k] = Product(rgb[k], ink);
					maskPart[3 * x + k] = mask;
				}
			}
		}
	}
}

}  // namespace velmarin
