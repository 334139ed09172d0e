// graphics/transform.h: drawing a picture scaled, turned or through a matrix.
//
// The destination offset (dx, dy) from the centre point maps to a source
// offset from the visible cell's centre (width / 2, height / 2) through the
// inverse matrix, in 16.16 fixed point with 64-bit arithmetic, and the
// nearest source pixel is blended as DrawPicture blends it (mode and alpha).
// Only the bounding box of the turned picture, clipped to the destination,
// is visited.
#pragma once
#include <cstdint>

#include "graphics/draw_picture.h"
#include "graphics/picture.h"

namespace velmarin {

// The inverse mapping, destination offset to source offset, in 16.16.
struct InverseMap {
	int64_t m00 = 0, m01 = 0, m10 = 0, m11 = 0;
	bool valid = false;
};

// Scale in percent for each axis and an angle in degrees (y downward: a
// positive angle turns clockwise). A scale of 0 maps nothing.
InverseMap ScaleRotateMap(int32_t scaleX, int32_t scaleY, int32_t angle);
// The matrix (a b / c d) in thousandths; |determinant| < 0.001 maps nothing.
InverseMap MatrixMap(int32_t a, int32_t b, int32_t c, int32_t d);

// The source pixel of the destination pixel offset (dx, dy) (nearest pixel,
// halves rounded up), for a visible cell of width x height.
inline void SourcePixel(const InverseMap &m, int width, int height, int64_t dx, int64_t dy, int64_t &sx, int64_t &sy) {
	sx = ((static_cast<int64_t>(width / 2) << 16) + m.m00 * dx + m.m01 * dy + 0x8000) >> 16;
	sy = ((static_cast<int64_t>(height / 2) << 16) + m.m10 * dx + m.m11 * dy + 0x8000) >> 16;
}

// Draws the picture's visible cell transformed, centred at (x, y).
void DrawTransformed(Picture &p, Surface &dst, int x, int y, const InverseMap &m);

}  // namespace velmarin
