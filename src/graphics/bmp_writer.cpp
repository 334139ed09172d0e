// graphics/bmp_writer.cpp: surfaces as uncompressed BMP files.
#include "graphics/picture_formats.h"

namespace velmarin {
namespace {

// Builds a BMP file in memory: 14 bytes of file header, a 40-byte info header, the palette of an
// 8-bit surface, then its stored rows unchanged. Every header field goes through the two helpers,
// which append the low byte first, so the order of the calls is the file layout.
void Put16(std::vector<uint8_t> &out, uint32_t v) {
	out.push_back(static_cast<uint8_t>(v));
	out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t> &out, uint32_t v) {
	Put16(out, v & 0xFFFF);
	Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Surface &s) {
	const bool paletted = s.depth == 8;
	// A count of 0 stands for the full palette and is written to the header as 0 too. With 16
	// colours the pixels start at 54 + 64 = 118.
	const uint32_t entries = paletted ? (s.coloursUsed > 0 ? s.coloursUsed : kPaletteSize) : 0;
	const uint32_t pixelOffset = 54 + 4 * entries;
	// Rows round up to 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12.
	const uint32_t imageBytes = static_cast<uint32_t>((static_cast<int64_t>(s.width) * s.depth + 31) / 32 * 4 * s.height);
	std::vector<uint8_t> out;
	out.reserve(pixelOffset + imageBytes);
	out.push_back('B');
	out.push_back('M');
	Put32(out, pixelOffset + imageBytes);
	Put32(out, 0);  // two reserved 16-bit fields
	Put32(out, pixelOffset);
	Put32(out, 40);
	Put32(out, static_cast<uint32_t>(s.width));
	Put32(out, static_cast<uint32_t>(s.height));
	Put16(out, 1);
	Put16(out, static_cast<uint32_t>(s.depth));
	Put32(out, 0);  // compression
	Put32(out, 0);  // image size
	Put32(out, static_cast<uint32_t>(s.xPelsPerMeter));
	Put32(out, static_cast<uint32_t>(s.yPelsPerMeter));
	Put32(out, paletted ? static_cast<uint32_t>(s.coloursUsed) : 0);
	Put32(out, 0);  // colours important
	if (paletted) out.insert(out.end(), s.palette.begin(), s.palette.begin() + 4 * entries);
	// Stored rows are already bottom-up with the file's padding.
	out.insert(out.end(), s.pixels.begin(), s.pixels.begin() + imageBytes);
	return out;
}

}  // namespace velmarin
