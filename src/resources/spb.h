// resources/spb.h: the SPB picture coding (archive method 1 and .spb files).
//
// A 16-bit width and height, then three planes (blue, green, red) of one
// 8-bit start value and groups of four differences, read most significant bit
// first, visiting the pixels in a snake order: the top row left to right, the
// next right to left, and so on. Bytes past the end read as one-bits, so a cut
// picture still decodes to its full size. Part of velmarin_resources_format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmarin {

// Our choice: larger pictures are unreadable rather than a 12 GiB allocation.
inline constexpr uint64_t kMaxSpbPixels = uint64_t{1} << 26;

struct SpbSize {
	int width = 0;
	int height = 0;
};

// The picture's size, or nothing when it is unreadable (a width or height of
// 0, or more than kMaxSpbPixels pixels).
std::optional<SpbSize> ReadSpbSize(std::span<const uint8_t> input);

// Decodes into 24-bit blue-green-red pixels: `topRow` is the first byte of the
// top row and `rowStep` the distance to the row below (negative for bottom-up
// storage). Returns false, writing nothing, when the picture is unreadable.
bool DecodeSpb(std::span<const uint8_t> input, uint8_t *topRow, ptrdiff_t rowStep);

// Decodes into a complete 24-bit BMP file (bottom-up rows padded to 4 bytes).
std::optional<std::vector<uint8_t>> DecodeSpbToBmp(std::span<const uint8_t> input);

// Encodes a 24-bit picture (width and height 1 to 65535) so that DecodeSpb
// gives it back exactly.
std::vector<uint8_t> EncodeSpb(int width, int height, const uint8_t *topRow, ptrdiff_t rowStep);

}  // namespace velmarin
