// graphics/surface.cpp: making and converting surfaces; the product table.
#include "graphics/surface.h"

#include "common/fatal.h"
#include "common/sjis.h"

namespace velmarin {

// Both sides are bounded before the multiplication, so the byte count cannot overflow 64 bits. At
// 65536 pixels wide and 24 bits a row takes 196608 bytes, so 2730 rows are allowed and 2731 are
// not.
bool SurfaceSizeAllowed(int64_t width, int64_t height, int depth) {
	if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
	return RowStride(width, depth) * height <= kMaxSurfaceBytes;
}

namespace {
// Our choice: the last guard against a size nothing else bounded; the
// commands that take sizes from the script report them first, naming themselves.
void CheckSurfaceSize(int width, int height, int depth) {
	if (!SurfaceSizeAllowed(width, height, depth))
		ReportFatal(Sj("エラー"), SjFormat("画像の大きさ%dx%dが大きすぎます。", width, height));
}
}  // namespace

Surface CreateSurface(int width, int height) {
	CheckSurfaceSize(width, height, 24);
	Surface s;
	s.width = width;
	s.height = height;
	s.depth = 24;
	// Padding makes the stride larger than the pixel data: 5 pixels take 15 bytes, stored as 16.
	s.stride = static_cast<int>(RowStride(width, 24));
	s.pixels.assign(static_cast<size_t>(s.stride) * height, 0);
	return s;
}

Surface CreateSurface8(int width, int height) {
	CheckSurfaceSize(width, height, 8);
	Surface s;
	s.width = width;
	s.height = height;
	s.depth = 8;
	s.stride = static_cast<int>(RowStride(width, 8));
	s.pixels.assign(static_cast<size_t>(s.stride) * height, 0);
	s.palette.assign(kPaletteSize * 4, 0);
	return s;
}

// Both surfaces are walked through Row, so their different strides do not matter. The result has
// no palette.
Surface ConvertTo24(const Surface &s) {
	if (s.depth != 8) return s;
	Surface out = CreateSurface(s.width, s.height);
	out.xPelsPerMeter = s.xPelsPerMeter;
	out.yPelsPerMeter = s.yPelsPerMeter;
	for (int y = 0; y < s.height; ++y) {
		const uint8_t *src = s.Row(y);
		uint8_t *dst = out.Row(y);
		for (int x = 0; x < s.width; ++x) {
			// Needs the full 1024-byte palette, since index 255 reads from offset 1020.
			const uint8_t *entry = &s.palette[static_cast<size_t>(src[x]) * 4];
			dst[3 * x] = entry[0];
			dst[3 * x + 1] = entry[1];
			dst[3 * x + 2] = entry[2];
		}
	}
	return out;
}

const std::array<uint8_t, 65536> &ProductTable() {
	// Built on the first call and shared afterwards. The pair (128, 255) is at index 33023 and
	// holds 128.
	static const std::array<uint8_t, 65536> table = [] {
		std::array<uint8_t, 65536> t{};
		for (uint32_t a = 0; a < 256; ++a)
			for (uint32_t b = 0; b < 256; ++b) t[a * 256 + b] = Product(a, b);
		return t;
	}();
	return table;
}

}  // namespace velmarin
