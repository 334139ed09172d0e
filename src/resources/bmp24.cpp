// resources/bmp24.cpp: writing and recognising 24-bit BMP files.
#include "resources/bmp24.h"

namespace velmarin {
namespace {

void Put16(std::vector<uint8_t> &b, size_t at, uint32_t v) {
	b[at] = static_cast<uint8_t>(v);
	b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
	Put16(b, at, v & 0xFFFF);
	Put16(b, at + 2, v >> 16);
}
// Little-endian, low byte first; neither reader checks bounds, so callers must have tested the
// size.
uint32_t Get16(std::span<const uint8_t> b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Get32(std::span<const uint8_t> b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

}  // namespace

// Rows are padded to four bytes: 3 by 2 pixels gives a stride of 12, 24 pixel bytes and a 78-byte
// file.
std::vector<uint8_t> MakeBmp24(int width, int height) {
	size_t pixelBytes = Bmp24Stride(width) * static_cast<size_t>(height);
	std::vector<uint8_t> b(kBmpHeadersSize + pixelBytes, 0);
	b[0] = 'B';
	b[1] = 'M';
	Put32(b, 2, static_cast<uint32_t>(b.size()));
	Put32(b, 10, kBmpHeadersSize);
	Put32(b, 14, 40);
	Put32(b, 18, static_cast<uint32_t>(width));
	// A positive height marks the rows as bottom-up, so ParseBmp24 returns a negative rowStep for
	// these files.
	Put32(b, 22, static_cast<uint32_t>(height));
	Put16(b, 26, 1);
	Put16(b, 28, 24);
	Put32(b, 34, static_cast<uint32_t>(pixelBytes));
	return b;
}

std::optional<Bmp24View> ParseBmp24(std::span<const uint8_t> file) {
	// The size test comes first because the fixed header reads below rely on it.
	if (file.size() < kBmpHeadersSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
	uint32_t bitsAt = Get32(file, 10);
	uint32_t infoSize = Get32(file, 14);
	auto width = static_cast<int32_t>(Get32(file, 18));
	auto height = static_cast<int32_t>(Get32(file, 22));
	if (infoSize < 40 || Get16(file, 28) != 24 || Get32(file, 30) != 0) return std::nullopt;
	// Width above zero keeps the stride nonzero for the division below; the lower height limit
	// makes the negation safe from overflow.
	if (width <= 0 || width > 0xFFFF || height == 0 || height < -0xFFFF || height > 0xFFFF) return std::nullopt;
	int rows = height < 0 ? -height : height;
	size_t stride = Bmp24Stride(width);
	// Dividing avoids a product that could overflow, and the first test keeps the subtraction from
	// wrapping.
	if (bitsAt > file.size() || (file.size() - bitsAt) / stride < static_cast<size_t>(rows)) return std::nullopt;
	Bmp24View v;
	v.width = width;
	v.height = rows;
	const uint8_t *bits = file.data() + bitsAt;
	if (height > 0) {
		// The top row is stored last: with 2 rows of stride 12 it starts 12 bytes into the pixels.
		v.topRow = bits + (rows - 1) * stride;
		v.rowStep = -static_cast<ptrdiff_t>(stride);
	} else {
		v.topRow = bits;
		v.rowStep = static_cast<ptrdiff_t>(stride);
	}
	return v;
}

}  // namespace velmarin
