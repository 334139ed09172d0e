// graphics/surface.h: pixel surfaces and the product table.
//
// A Surface holds a picture's pixels as the engine keeps them everywhere:
// blue-green-red bytes, rows stored bottom-up, each row padded to 4 bytes.
// Loaded pictures are 8-bit (with a 256-entry palette) or 24-bit; surfaces
// the engine makes itself are 24-bit. Callers reach rows through Row(y),
// which counts y from the top, and never index the bottom-up rows by hand.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmarin {

inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;
// The largest surface the engine makes, whatever asks for it (a picture, a
// size the script gives): a side of at most 65536 pixels and at most 512 MiB
// of pixels. A picture of kMaxPicturePixels with its mask beside it fits.
inline constexpr int64_t kMaxSurfaceSide = int64_t{1} << 16;
inline constexpr int64_t kMaxSurfaceBytes = int64_t{1} << 29;
inline constexpr int kPaletteSize = 256;

// The sizes a picture file may have: every side within a surface's, at most
// kMaxPicturePixels in all (a larger file is read as damaged).
inline bool PictureSizeFits(int64_t width, int64_t height) {
	return width >= 1 && height >= 1 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
	       width * height <= kMaxPicturePixels;
}

// Bytes from one stored row to the next.
inline int64_t RowStride(int64_t width, int depth) { return ((width * depth + 7) / 8 + 3) / 4 * 4; }

struct Surface {
	int width = 0;
	int height = 0;
	int depth = 0;   // 8 or 24; 0 while the surface holds nothing
	int stride = 0;  // RowStride(width, depth)
	std::vector<uint8_t> pixels;  // height rows of stride bytes, bottom row first
	// 8-bit surfaces: always 256 entries of blue, green, red, 0 (entries past
	// the file's own count are black), so no index can fall outside it.
	std::vector<uint8_t> palette;
	int coloursUsed = 0;  // palette entries the picture itself gave (written back by WriteBmp)
	int32_t xPelsPerMeter = 0;
	int32_t yPelsPerMeter = 0;

	bool Empty() const { return pixels.empty(); }
	uint8_t *Row(int y) { return pixels.data() + static_cast<size_t>(height - 1 - y) * stride; }
	const uint8_t *Row(int y) const { return pixels.data() + static_cast<size_t>(height - 1 - y) * stride; }
	bool operator==(const Surface &) const = default;
};

// Whether a surface of that size may be made (a side of 0 makes an empty one).
bool SurfaceSizeAllowed(int64_t width, int64_t height, int depth = 24);

// A new 24-bit surface of that size; the pixels start black. A size that
// SurfaceSizeAllowed refuses is a fatal error.
Surface CreateSurface(int width, int height);
// A new 8-bit surface with an all-black 256-entry palette and index 0 everywhere.
Surface CreateSurface8(int width, int height);
// The same picture as a 24-bit surface (a 24-bit surface is returned as it is).
Surface ConvertTo24(const Surface &s);

// M(a, b) = floor(a * b / 255), the product every blend uses. The formula is
// exact for all 65536 pairs and needs no table lookup.
inline constexpr uint8_t Product(uint32_t a, uint32_t b) {
	uint32_t x = a * b;
	return static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
}

// The 256 x 256 table of Product, filled once, for callers that index it.
const std::array<uint8_t, 65536> &ProductTable();

}  // namespace velmarin
