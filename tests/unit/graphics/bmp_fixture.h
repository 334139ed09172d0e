// BMP fixtures written field by field from the file format's byte layout, so
// the reader is held against files it did not write itself.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/surface.h"

namespace velmarin::test {

struct BmpLayout {
	uint32_t headerSize = 40;  // 12, 40, 52, 56, 64, 108 or 124
	int32_t width = 3;
	int32_t height = 2;
	uint16_t planes = 1;
	uint16_t depth = 24;
	uint32_t compression = 0;
	uint32_t coloursUsed = 0;
	std::vector<uint32_t> masks;   // in the header (52 and up) or after a 40-byte one
	std::vector<uint8_t> palette;  // as written (4 bytes an entry, 3 after a 12-byte header)
	std::vector<uint8_t> pixels;   // as written
	int64_t pixelOffset = -1;      // -1: right after the palette
};

inline void Le16(std::vector<uint8_t> &out, uint32_t v) {
	out.push_back(static_cast<uint8_t>(v));
	out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Le32(std::vector<uint8_t> &out, uint32_t v) {
	Le16(out, v & 0xFFFF);
	Le16(out, v >> 16);
}

inline std::vector<uint8_t> MakeBmp(const BmpLayout &s) {
	std::vector<uint8_t> info;
	Le32(info, s.headerSize);
	if (s.headerSize == 12) {
		Le16(info, static_cast<uint32_t>(s.width));
		Le16(info, static_cast<uint32_t>(s.height));
		Le16(info, s.planes);
		Le16(info, s.depth);
	} else {
		Le32(info, static_cast<uint32_t>(s.width));
		Le32(info, static_cast<uint32_t>(s.height));
		Le16(info, s.planes);
		Le16(info, s.depth);
		Le32(info, s.compression);
		Le32(info, static_cast<uint32_t>(s.pixels.size()));
		Le32(info, 2835);  // 72 dpi
		Le32(info, 2835);
		Le32(info, s.coloursUsed);
		Le32(info, 0);
		size_t m = 0;
		while (info.size() < s.headerSize) Le32(info, s.headerSize >= 52 && m < s.masks.size() && info.size() < 56 ? s.masks[m++] : 0);
		if (s.headerSize == 40)
			for (uint32_t mask : s.masks) Le32(info, mask);
	}
	std::vector<uint8_t> out = {'B', 'M'};
	const size_t natural = 14 + info.size() + s.palette.size();
	const uint32_t offset = s.pixelOffset < 0 ? static_cast<uint32_t>(natural) : static_cast<uint32_t>(s.pixelOffset);
	Le32(out, static_cast<uint32_t>(natural + s.pixels.size()));
	Le32(out, 0);
	Le32(out, offset);
	out.insert(out.end(), info.begin(), info.end());
	out.insert(out.end(), s.palette.begin(), s.palette.end());
	while (s.pixelOffset >= 0 && out.size() < offset) out.push_back(0xEE);
	out.insert(out.end(), s.pixels.begin(), s.pixels.end());
	return out;
}

// The picture as 0xRRGGBB values, rows from the top.
inline std::vector<uint32_t> Colours(const Surface &s) {
	Surface full = ConvertTo24(s);
	std::vector<uint32_t> out;
	for (int y = 0; y < full.height; ++y)
		for (int x = 0; x < full.width; ++x) {
			const uint8_t *p = full.Row(y) + 3 * x;
			out.push_back(uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
		}
	return out;
}

}  // namespace velmarin::test
