// graphics/draw_picture.h: drawing one Picture onto a surface.
//
// DrawPicture puts a picture's current cell onto a 24-bit surface with the
// picture's transparency mode and alpha: the scene composer draws every layer
// with it, and the sprite drawing commands and the effects reuse it.
#pragma once
#include "graphics/picture.h"

namespace velmarin {

// A rectangle of screen pixels, x2 and y2 inclusive.
struct PixelRect {
	int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
	bool operator==(const PixelRect &) const = default;
};

// Draws the current cell of `source` with its top-left at (x, y), clipped to
// `clip` (nullptr: the whole destination) and always to the destination.
// A current cell past the last is set back to the last cell (stored); a
// negative cell and an alpha outside 0-255 are clamped for the drawing only.
void DrawPicture(Picture &source, Surface &destination, const PixelRect *clip, int x, int y);

// Fills a rectangle of a 24-bit surface (clipped to it) with one colour.
void FillRect(Surface &s, PixelRect r, uint8_t blue, uint8_t green, uint8_t red);
// Copies a rectangle between two 24-bit surfaces of one size (clipped to both).
void CopyRect(Surface &dst, const Surface &src, PixelRect r);
// Copies a rectangle of `src` into two surfaces of its size at once (each row
// read once).
void CopyRectTwice(Surface &first, Surface &second, const Surface &src, PixelRect r);

}  // namespace velmarin
