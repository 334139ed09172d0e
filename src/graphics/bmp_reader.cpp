// graphics/bmp_reader.cpp: the BMP reader.
//
// [SECTION] Header checks
// [SECTION] Uncompressed rows
// [SECTION] Run-length rows
// [SECTION] Entry points
//
// Every field is checked before it is used: the signature, the header size,
// planes, depth, compression, the size (at least 1 x 1, at most 2^26 pixels),
// the pixel offset and the length of the pixel data. Any failure gives nothing.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "graphics/picture_formats.h"

namespace velmarin {
namespace {

enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6 };

uint16_t Le16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
	return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// [SECTION] Header checks

struct DibHeader {
	uint32_t size = 0;
	int64_t width = 0;
	int64_t height = 0;
	bool topDown = false;
	int depth = 0;
	uint32_t compression = kBiRgb;
	uint32_t coloursUsed = 0;
	uint32_t masks[3] = {};
	bool hasMasks = false;
	int entrySize = 4;    // bytes per palette entry (3 in the 12-byte header)
	size_t consumed = 0;  // header plus the masks that follow a 40-byte header
	int32_t xPelsPerMeter = 0;
	int32_t yPelsPerMeter = 0;

	int PaletteCount() const {
		if (depth > 8) return 0;
		uint32_t full = 1u << depth;
		return static_cast<int>(coloursUsed == 0 ? full : std::min(coloursUsed, full));
	}
};

bool ParseHeader(std::span<const uint8_t> info, DibHeader &h) {
	if (info.size() < 4) return false;
	h.size = Le32(info, 0);
	switch (h.size) {
	case 12: case 40: case 52: case 56: case 64: case 108: case 124: break;
	default: return false;
	}
	if (info.size() < h.size) return false;
	int planes;
	if (h.size == 12) {
		h.width = Le16(info, 4);
		h.height = Le16(info, 6);
		planes = Le16(info, 8);
		h.depth = Le16(info, 10);
		h.entrySize = 3;
		if (h.depth == 16 || h.depth == 32) return false;
	} else {
		h.width = static_cast<int32_t>(Le32(info, 4));
		h.height = static_cast<int32_t>(Le32(info, 8));
		planes = Le16(info, 12);
		h.depth = Le16(info, 14);
		h.compression = Le32(info, 16);
		h.xPelsPerMeter = static_cast<int32_t>(Le32(info, 24));
		h.yPelsPerMeter = static_cast<int32_t>(Le32(info, 28));
		h.coloursUsed = Le32(info, 32);
	}
	if (planes != 1) return false;
	if (h.depth != 1 && h.depth != 4 && h.depth != 8 && h.depth != 16 && h.depth != 24 && h.depth != 32)
		return false;
	if (h.height < 0) {
		h.topDown = true;
		h.height = -h.height;
	}
	if (!PictureSizeFits(h.width, h.height)) return false;
	h.consumed = h.size;
	switch (h.compression) {
	case kBiRgb: return true;
	case kBiRle8: return h.depth == 8 && !h.topDown;
	case kBiRle4: return h.depth == 4 && !h.topDown;
	case kBiBitfields:
	case kBiAlphaBitfields: {
		// The 64-byte OS/2 header gives these numbers other meanings.
		if ((h.depth != 16 && h.depth != 32) || h.size == 64) return false;
		size_t at = 40;
		if (h.size == 40) {
			h.consumed = 40 + (h.compression == kBiAlphaBitfields ? 16 : 12);
			if (info.size() < h.consumed) return false;
		}
		for (int i = 0; i < 3; ++i) h.masks[i] = Le32(info, at + 4 * i);
		h.hasMasks = true;
		return true;
	}
	default: return false;  // JPEG, PNG and anything else inside a BMP: not read
	}
}

// [SECTION] Uncompressed rows

// One colour channel of a 16- or 32-bit pixel, widened to 8 bits by rounding.
struct Channel {
	uint32_t mask = 0;
	int shift = 0;
	uint32_t max = 0;
	uint8_t Of(uint32_t pixel) const {
		if (max == 0) return 0;
		uint64_t v = (pixel & mask) >> shift;
		return static_cast<uint8_t>((v * 255 + max / 2) / max);
	}
};

bool MakeChannel(uint32_t mask, Channel &c) {
	c.mask = mask;
	if (mask == 0) return true;
	c.shift = std::countr_zero(mask);
	c.max = mask >> c.shift;
	return (c.max & (c.max + 1)) == 0;  // the bits must be one run
}

bool CopyRows(const DibHeader &h, std::span<const uint8_t> data, Surface &out) {
	const int64_t srcStride = RowStride(h.width, h.depth);
	if (srcStride * h.height > static_cast<int64_t>(data.size())) return false;
	Channel red, green, blue;
	uint32_t masks[3];
	if (h.hasMasks) std::copy(h.masks, h.masks + 3, masks);
	else if (h.depth == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
	else masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
	if (!MakeChannel(masks[0], red) || !MakeChannel(masks[1], green) || !MakeChannel(masks[2], blue)) return false;
	const bool plain32 = h.depth == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
	const int w = static_cast<int>(h.width);
	for (int64_t r = 0; r < h.height; ++r) {
		const uint8_t *src = data.data() + r * srcStride;
		int y = static_cast<int>(h.topDown ? r : h.height - 1 - r);
		uint8_t *dst = out.Row(y);
		switch (h.depth) {
		case 1:
			for (int x = 0; x < w; ++x) dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
			break;
		case 4:
			for (int x = 0; x < w; ++x) dst[x] = (x & 1) ? src[x >> 1] & 15 : src[x >> 1] >> 4;
			break;
		case 8: std::memcpy(dst, src, w); break;
		case 24: std::memcpy(dst, src, static_cast<size_t>(w) * 3); break;
		case 16:
			for (int x = 0; x < w; ++x) {
				uint32_t p = src[2 * x] | src[2 * x + 1] << 8;
				dst[3 * x] = blue.Of(p), dst[3 * x + 1] = green.Of(p), dst[3 * x + 2] = red.Of(p);
			}
			break;
		case 32:
			if (plain32) {
				for (int x = 0; x < w; ++x)
					dst[3 * x] = src[4 * x], dst[3 * x + 1] = src[4 * x + 1], dst[3 * x + 2] = src[4 * x + 2];
			} else {
				for (int x = 0; x < w; ++x) {
					uint32_t p = src[4 * x] | src[4 * x + 1] << 8 | src[4 * x + 2] << 16 |
					             static_cast<uint32_t>(src[4 * x + 3]) << 24;
					dst[3 * x] = blue.Of(p), dst[3 * x + 1] = green.Of(p), dst[3 * x + 2] = red.Of(p);
				}
			}
			break;
		}
	}
	return true;
}

// [SECTION] Run-length rows

// RLE8 and RLE4. Runs that leave the picture are clipped; data that ends
// before the end-of-picture code leaves the rest at index 0.
void DecodeRle(const DibHeader &h, std::span<const uint8_t> d, Surface &out) {
	const bool four = h.compression == kBiRle4;
	int64_t x = 0, row = 0;
	auto put = [&](uint8_t index) {
		if (x < h.width && row < h.height) out.Row(static_cast<int>(h.height - 1 - row))[x] = index;
		++x;
	};
	size_t pos = 0;
	while (pos + 1 < d.size() && row < h.height) {
		uint8_t n = d[pos], c = d[pos + 1];
		pos += 2;
		if (n > 0) {
			for (int i = 0; i < n; ++i) put(four ? ((i & 1) ? c & 15 : c >> 4) : c);
		} else if (c == 0) {
			x = 0;
			++row;
		} else if (c == 1) {
			break;
		} else if (c == 2) {
			if (pos + 1 >= d.size()) break;
			x += d[pos];
			row += d[pos + 1];
			pos += 2;
		} else {
			size_t bytes = four ? (c + 1) / 2 : c;
			if (pos + bytes > d.size()) break;
			for (int i = 0; i < c; ++i) put(four ? ((i & 1) ? d[pos + i / 2] & 15 : d[pos + i / 2] >> 4) : d[pos + i]);
			pos += bytes + (bytes & 1);  // runs are padded to 16 bits
		}
	}
}

// [SECTION] Entry points

std::optional<Surface> Decode(const DibHeader &h, std::span<const uint8_t> palette, std::span<const uint8_t> data) {
	const int w = static_cast<int>(h.width), ht = static_cast<int>(h.height);
	Surface out = h.depth <= 8 ? CreateSurface8(w, ht) : CreateSurface(w, ht);
	out.xPelsPerMeter = h.xPelsPerMeter;
	out.yPelsPerMeter = h.yPelsPerMeter;
	if (h.depth <= 8) {
		int count = static_cast<int>(std::min<size_t>(h.PaletteCount(), palette.size() / h.entrySize));
		for (int i = 0; i < count; ++i) std::memcpy(&out.palette[4 * i], &palette[h.entrySize * i], 3);
		out.coloursUsed = count;
	}
	if (h.compression == kBiRle8 || h.compression == kBiRle4) DecodeRle(h, data, out);
	else if (!CopyRows(h, data, out)) return std::nullopt;
	return out;
}

}  // namespace

std::optional<Surface> ReadBmp(std::span<const uint8_t> file) {
	if (file.size() < 14 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
	const size_t pixelOffset = Le32(file, 10);
	DibHeader h;
	if (!ParseHeader(file.subspan(14), h)) return std::nullopt;
	const size_t paletteStart = 14 + h.consumed;
	// Our choice: the rows start at the file's own pixel offset. A palette cut
	// short by that offset keeps the entries before it; an offset inside the
	// headers or past the end is damage.
	if (pixelOffset < paletteStart || pixelOffset > file.size()) return std::nullopt;
	const size_t paletteBytes = std::min<size_t>(static_cast<size_t>(h.PaletteCount()) * h.entrySize,
	                                             pixelOffset - paletteStart);
	return Decode(h, file.subspan(paletteStart, paletteBytes), file.subspan(pixelOffset));
}

std::optional<DibLayout> MeasureDib(std::span<const uint8_t> header) {
	// The masks after a 40-byte header are not in `header`: measure without them.
	DibHeader h;
	std::vector<uint8_t> copy(header.begin(), header.end());
	copy.resize(std::max<size_t>(copy.size(), 56), 0);
	if (!ParseHeader(copy, h)) return std::nullopt;
	DibLayout layout;
	layout.infoBytes = h.consumed + static_cast<size_t>(h.PaletteCount()) * h.entrySize;
	if (h.compression == kBiRle8 || h.compression == kBiRle4) layout.pixelBytes = Le32(copy, 20);
	else layout.pixelBytes = static_cast<size_t>(RowStride(h.width, h.depth) * h.height);
	return layout;
}

std::optional<Surface> ReadDib(std::span<const uint8_t> info, std::span<const uint8_t> bits) {
	DibHeader h;
	if (!ParseHeader(info, h)) return std::nullopt;
	const size_t paletteBytes = static_cast<size_t>(h.PaletteCount()) * h.entrySize;
	if (h.consumed + paletteBytes > info.size()) return std::nullopt;
	return Decode(h, info.subspan(h.consumed, paletteBytes), bits);
}

}  // namespace velmarin
