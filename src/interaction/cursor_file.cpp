// interaction/cursor_file.cpp: the .cur and .ani reader.
#include "interaction/cursor_file.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace velmarin {
namespace {

// Both readers take little-endian values and check no bounds; the caller must know that the bytes
// are there.
uint16_t U16(std::span<const uint8_t> d, size_t at) { return static_cast<uint16_t>(d[at] | d[at + 1] << 8); }
uint32_t U32(std::span<const uint8_t> d, size_t at) {
	// Each byte is widened before its shift, since a high byte moved up by 24 would not fit a
	// signed int.
	return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 | static_cast<uint32_t>(d[at + 2]) << 16 |
	       static_cast<uint32_t>(d[at + 3]) << 24;
}

// Keeps the output buffer to at most 256 * 256 * 4 = 262144 bytes, whatever size a file claims.
constexpr int kMaxCursorSide = 256;

// A bitmap image: the header, its palette, the colour rows, the AND mask rows
// (both bottom-up), the height counting both.
std::optional<CursorImage> ReadDibImage(std::span<const uint8_t> d) {
	// The fixed fields read below all lie within these first 40 bytes.
	if (d.size() < 40) return std::nullopt;
	const uint32_t headerSize = U32(d, 0);
	const int32_t width = static_cast<int32_t>(U32(d, 4));
	const int32_t doubled = static_cast<int32_t>(U32(d, 8));
	const int bits = U16(d, 14);
	const uint32_t compression = U32(d, 16);
	uint32_t colours = U32(d, 32);
	if (headerSize < 40 || headerSize > d.size() || compression != 0) return std::nullopt;
	if (width <= 0 || width > kMaxCursorSide || doubled <= 0 || doubled % 2 || doubled / 2 > kMaxCursorSide)
		return std::nullopt;
	if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
	const int height = doubled / 2;
	// A count of zero, or one too large for the depth, means the full palette: 16 entries at 4
	// bits. A smaller count stands, and the pixel loop checks indices against it.
	if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
	if (bits > 8) colours = 0;
	const size_t paletteAt = headerSize;
	const size_t colourAt = paletteAt + 4 * static_cast<size_t>(colours);
	// Rows are padded to four bytes: 33 pixels at 1 bit take 8 bytes, 32 pixels at 4 bits take 16.
	const size_t colourStride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
	const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
	const size_t maskAt = colourAt + colourStride * height;
	// This one test covers the palette, colour and mask reads below, since the mask comes last.
	if (maskAt + maskStride * height > d.size()) return std::nullopt;
	CursorImage img;
	img.width = width;
	img.height = height;
	img.rgba.resize(static_cast<size_t>(width) * height * 4);
	// If each alpha byte of a 32-bit image is zero, the alpha is taken as unused and the mask
	// decides. Otherwise the whole cursor would be invisible.
	bool anyAlpha = false;
	if (bits == 32)
		for (int y = 0; y < height && !anyAlpha; ++y)
			for (int x = 0; x < width; ++x)
				if (d[colourAt + colourStride * y + 4 * x + 3]) anyAlpha = true;
	for (int y = 0; y < height; ++y) {
		// The last stored row is the top one, so output row 0 reads row height - 1.
		const size_t row = colourAt + colourStride * (height - 1 - y);
		const size_t mrow = maskAt + maskStride * (height - 1 - y);
		for (int x = 0; x < width; ++x) {
			uint8_t b = 0, g = 0, r = 0, a = 255;
			if (bits <= 8) {
				const int perByte = 8 / bits;
				const uint8_t byte = d[row + x / perByte];
				// The leftmost pixel sits in the highest bits: at 4 bits, x 0 shifts by 4 and x 1
				// by 0.
				const int shift = 8 - bits * (x % perByte + 1);
				const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
				if (index >= colours) return std::nullopt;
				// Palette entries take four bytes each, in the order blue, green, red, unused.
				b = d[paletteAt + 4 * index];
				g = d[paletteAt + 4 * index + 1];
				r = d[paletteAt + 4 * index + 2];
			} else {
				const size_t p = row + static_cast<size_t>(x) * (bits / 8);
				b = d[p];
				g = d[p + 1];
				r = d[p + 2];
				if (bits == 32 && anyAlpha) a = d[p + 3];
			}
			// One bit per pixel, highest first: x 10 is bit 5 of the row's second byte. A set bit
			// makes the pixel transparent, unless the image has alpha of its own.
			const bool transparent = (d[mrow + x / 8] >> (7 - x % 8)) & 1;
			if (!(bits == 32 && anyAlpha) && transparent) a = 0;
			uint8_t *out = &img.rgba[(static_cast<size_t>(y) * width + x) * 4];
			out[0] = r;
			out[1] = g;
			out[2] = b;
			out[3] = a;
		}
	}
	return img;
}

struct PngSource {
	std::span<const uint8_t> data;
	size_t at = 0;
};

void ReadFromSpan(png_structp png, png_bytep out, png_size_t n) {
	auto *src = static_cast<PngSource *>(png_get_io_ptr(png));
	// The position does not pass the size, so the subtraction cannot wrap. png_error does not
	// return; it jumps back to the setjmp in ReadPngImage.
	if (n > src->data.size() - src->at) png_error(png, "short");
	std::memcpy(out, src->data.data() + src->at, n);
	src->at += n;
}

std::optional<CursorImage> ReadPngImage(std::span<const uint8_t> d) {
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	if (!png) return std::nullopt;
	png_infop info = png_create_info_struct(png);
	PngSource src{d};
	CursorImage img;
	std::vector<png_bytep> rows;
	bool ok = false;
	// A libpng error comes back here with a nonzero value, skips the block and still reaches the
	// cleanup below.
	if (info && setjmp(png_jmpbuf(png)) == 0) {
		png_set_read_fn(png, &src, ReadFromSpan);
		png_read_info(png, info);
		png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
		// The size is tested before any pixel memory is reserved.
		if (w > 0 && h > 0 && w <= kMaxCursorSide && h <= kMaxCursorSide) {
			// These steps turn every PNG format into 8-bit RGBA, opaque where the file has no
			// transparency. They must be set before png_read_update_info.
			png_set_expand(png);
			png_set_strip_16(png);
			png_set_gray_to_rgb(png);
			png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
			png_set_interlace_handling(png);
			png_read_update_info(png, info);
			img.width = static_cast<int>(w);
			img.height = static_cast<int>(h);
			img.rgba.resize(static_cast<size_t>(w) * h * 4);
			// The row pointers lead into the pixel buffer, which must not be resized until the
			// read is done.
			for (png_uint_32 y = 0; y < h; ++y) rows.push_back(&img.rgba[static_cast<size_t>(y) * w * 4]);
			png_read_image(png, rows.data());
			ok = true;
		}
	}
	png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
	if (!ok) return std::nullopt;
	return img;
}

std::optional<CursorImage> ReadIconContainer(std::span<const uint8_t> d) {
	// Type 2 is a cursor; an animated cursor's frames may be icons (type 1, no hot spot).
	const uint16_t type = d.size() >= 6 ? U16(d, 2) : 0;
	// Needs the 6-byte header and one 16-byte directory entry; only the first image is used.
	if (d.size() < 6 + 16 || U16(d, 0) != 0 || (type != 1 && type != 2) || U16(d, 4) == 0) return std::nullopt;
	// In an icon's entry these two fields hold other data, so its hot spot is the top left corner.
	const uint16_t hotX = type == 2 ? U16(d, 6 + 4) : 0, hotY = type == 2 ? U16(d, 6 + 6) : 0;
	const uint32_t size = U32(d, 6 + 8), offset = U32(d, 6 + 12);
	// Written as a subtraction so that a huge offset and size cannot overflow in a sum.
	if (offset > d.size() || size > d.size() - offset) return std::nullopt;
	std::span<const uint8_t> image = d.subspan(offset, size);
	static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	std::optional<CursorImage> img = image.size() >= 8 && std::memcmp(image.data(), kPng, 8) == 0
	                                     ? ReadPngImage(image)
	                                     : ReadDibImage(image);
	if (!img) return std::nullopt;
	// Keeps the hot spot inside the image: 40 in a cursor 32 wide becomes 31.
	img->hotX = std::min<int>(hotX, img->width - 1);
	img->hotY = std::min<int>(hotY, img->height - 1);
	return img;
}

// The first "icon" chunk of an animated cursor, looked for through its lists.
std::optional<std::span<const uint8_t>> FirstAniFrame(std::span<const uint8_t> d, size_t at, size_t end, int depth) {
	// The depth limit bounds the recursion however deeply a file nests its lists.
	while (depth < 4 && at + 8 <= end) {
		const uint32_t size = U32(d, at + 4);
		// A chunk that claims more than is left ends the search at this level.
		if (size > end - at - 8) return std::nullopt;
		if (std::memcmp(&d[at], "icon", 4) == 0) return d.subspan(at + 8, size);
		// A list's own four-byte type comes before its chunks, so the inner search starts at 12
		// and needs a size of at least 4.
		if (std::memcmp(&d[at], "LIST", 4) == 0 && size >= 4)
			if (auto f = FirstAniFrame(d, at + 12, at + 8 + size, depth + 1)) return f;
		// Chunks are padded to an even length: one of size 5 moves on by 14.
		at += 8 + size + (size & 1);
	}
	return std::nullopt;
}

}  // namespace

std::optional<CursorImage> ReadCursorFile(std::span<const uint8_t> file) {
	if (file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 && std::memcmp(file.data() + 8, "ACON", 4) == 0) {
		// The stored size leaves out the first 8 bytes. A file cut short is searched only as far
		// as it goes.
		size_t end = std::min<size_t>(file.size(), static_cast<size_t>(U32(file, 4)) + 8);
		auto frame = FirstAniFrame(file, 12, end, 0);
		if (!frame) return std::nullopt;
		return ReadIconContainer(*frame);
	}
	return ReadIconContainer(file);
}

}  // namespace velmarin
