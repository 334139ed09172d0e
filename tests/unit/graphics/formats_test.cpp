// JPEG, PNG and SPB readers, the BMP encoder, surfaces and the product table.
// JPEG and PNG fixtures are made here with the libraries' own encoders; the
// decoded pixels are held against the libraries' own decode of the same bytes,
// so a row order, channel order or stride fault in our wrapping shows.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "bmp_fixture.h"
#include "support/jpeg_encode.h"
#include "graphics/picture_formats.h"

namespace velmarin {
namespace {

using Bytes = std::vector<uint8_t>;

// [SECTION] JPEG

using test::EncodeJpeg;

// libjpeg's own decode to RGB, rows from the top.
Bytes ReferenceRgb(const Bytes &file) {
	jpeg_decompress_struct d;
	jpeg_error_mgr err;
	d.err = jpeg_std_error(&err);
	jpeg_create_decompress(&d);
	jpeg_mem_src(&d, file.data(), file.size());
	jpeg_read_header(&d, TRUE);
	d.out_color_space = JCS_RGB;
	jpeg_start_decompress(&d);
	Bytes out(static_cast<size_t>(d.output_width) * d.output_height * 3);
	while (d.output_scanline < d.output_height) {
		JSAMPROW row = &out[static_cast<size_t>(d.output_scanline) * d.output_width * 3];
		jpeg_read_scanlines(&d, &row, 1);
	}
	jpeg_finish_decompress(&d);
	jpeg_destroy_decompress(&d);
	return out;
}

Bytes AsRgbFromTop(const Surface &s) {
	Bytes out;
	for (int y = 0; y < s.height; ++y)
		for (int x = 0; x < s.width; ++x) {
			const uint8_t *p = s.Row(y) + 3 * x;
			out.insert(out.end(), {p[2], p[1], p[0]});
		}
	return out;
}

Bytes Gradient(int w, int h, int components) {
	Bytes p;
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
			for (int c = 0; c < components; ++c) p.push_back(static_cast<uint8_t>(x * 20 + y * 7 + c * 60));
	return p;
}

TEST(JpegReader, DecodesColourAndGreyLikeLibjpegUpright) {
	struct Case { const char *name; int components; J_COLOR_SPACE space; };
	for (const Case &c : {Case{"colour", 3, JCS_RGB}, Case{"grey", 1, JCS_GRAYSCALE}}) {
		SCOPED_TRACE(c.name);
		const Bytes file = EncodeJpeg(13, 7, c.components, c.space, Gradient(13, 7, c.components));
		std::optional<Surface> s = ReadJpeg(file);
		ASSERT_TRUE(s);
		EXPECT_EQ(s->width, 13);
		EXPECT_EQ(s->height, 7);
		EXPECT_EQ(s->depth, 24);
		EXPECT_EQ(AsRgbFromTop(*s), ReferenceRgb(file));
	}
}

TEST(JpegReader, ConvertsAdobeCmyk) {
	// libjpeg writes an Adobe marker for CMYK, so the values are inverted:
	// stored (255, 0, 255, 255) is magenta.
	Bytes cmyk;
	for (int i = 0; i < 64; ++i) cmyk.insert(cmyk.end(), {255, 0, 255, 255});
	std::optional<Surface> s = ReadJpeg(EncodeJpeg(8, 8, 4, JCS_CMYK, cmyk));
	ASSERT_TRUE(s);
	const uint8_t *p = s->Row(4) + 3 * 4;
	EXPECT_NEAR(p[2], 255, 3);
	EXPECT_NEAR(p[1], 0, 3);
	EXPECT_NEAR(p[0], 255, 3);
}

TEST(JpegReader, DecoderErrorsGiveNoPicture) {
	Bytes file = EncodeJpeg(8, 8, 3, JCS_RGB, Gradient(8, 8, 3));
	Bytes broken(file.begin(), file.begin() + 20);  // the start marker and part of a header
	broken.resize(60, 0x55);
	EXPECT_FALSE(ReadJpeg(broken));
	EXPECT_FALSE(ReadJpeg(Bytes{'B', 'M', 0, 0}));
	EXPECT_FALSE(ReadJpeg(Bytes{}));
}

TEST(JpegReader, CutShortFilesGiveNoPicture) {
	Bytes file = EncodeJpeg(64, 64, 3, JCS_RGB, Gradient(64, 64, 3), 90);
	ASSERT_TRUE(ReadJpeg(file));
	auto cut = [&](size_t keep) { return Bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(keep)); };
	EXPECT_FALSE(ReadJpeg(cut(file.size() / 2)));  // the data ends inside the rows
	EXPECT_FALSE(ReadJpeg(cut(file.size() / 4)));
	EXPECT_TRUE(ReadJpeg(cut(file.size() - 2)));  // every row there, only the end marker missing
	// A few bytes that declare 8000 x 8000 pixels are refused, not made up.
	Bytes huge = cut(file.size() / 2);
	for (size_t i = 0; i + 8 < huge.size(); ++i) {
		if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
			huge[i + 5] = 8000 >> 8, huge[i + 6] = 8000 & 0xFF, huge[i + 7] = 8000 >> 8, huge[i + 8] = 8000 & 0xFF;
			break;
		}
	}
	EXPECT_FALSE(ReadJpeg(huge));
	// The same when the data segment ends at a marker (damaged, not cut).
	Bytes marked = cut(file.size() / 2);
	marked.insert(marked.end(), {0xFF, 0xDC, 0x00, 0x04, 0x00, 0x40});
	marked.resize(file.size(), 0x00);
	EXPECT_FALSE(ReadJpeg(marked));
}

// [SECTION] PNG

Bytes EncodePng(int w, int h, uint32_t format, const Bytes &pixels) {
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	image.width = w;
	image.height = h;
	image.format = format;
	png_alloc_size_t size = 0;
	EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
	Bytes out(size);
	EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
	out.resize(size);
	return out;
}

TEST(PngReader, ReadsColourGreyAndAlphaOverBlack) {
	struct Case { const char *name; uint32_t format; Bytes pixels; std::vector<uint32_t> expected; };
	const Case cases[] = {
		{"RGB", PNG_FORMAT_RGB, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0x12, 0x34, 0x56},
		 {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x123456}},
		{"grey", PNG_FORMAT_GRAY, {0, 0x40, 0x80, 0xC0, 0xFF, 0x10}, {0, 0x404040, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x101010}},
		{"RGBA", PNG_FORMAT_RGBA, {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 9, 9, 9, 0, 0x12, 0x34, 0x56, 255},
		 {0xFF0000, 0, 0x0000FF, 0xFFFFFF, 0, 0x123456}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::optional<Surface> s = ReadPng(EncodePng(3, 2, c.format, c.pixels));
		ASSERT_TRUE(s);
		EXPECT_EQ(s->depth, 24);
		EXPECT_EQ(test::Colours(*s), c.expected);
	}
}

TEST(PngReader, DamagedFilesGiveNoPicture) {
	Bytes file = EncodePng(3, 2, PNG_FORMAT_RGB, Bytes(18, 7));
	EXPECT_FALSE(ReadPng(Bytes(file.begin(), file.begin() + file.size() / 2)));
	Bytes badCrc = file;
	badCrc[30] ^= 0xFF;  // inside the header chunk
	EXPECT_FALSE(ReadPng(badCrc));
	EXPECT_FALSE(ReadPng(Bytes{1, 2, 3}));
}

// [SECTION] SPB

// Packs a string of '0' and '1' (blanks ignored), most significant bit first.
Bytes Bits(const char *text) {
	Bytes out;
	int n = 0;
	for (const char *p = text; *p; ++p) {
		if (*p == ' ') continue;
		if (n % 8 == 0) out.push_back(0);
		if (*p == '1') out.back() |= static_cast<uint8_t>(0x80 >> (n % 8));
		++n;
	}
	return out;
}

TEST(SpbReader, DecodesTheSnakeScanAndEveryWidthCode) {
	// 2 x 2. Blue: 10, then code 7 + bit 0 (1-bit steps) 1 0 1 1 along
	// (1,0) (1,1) (0,1) and one past the end. Green: 0x80, then code 6 (raw
	// bytes) 1 2 3 4. Red: 0xFF, then code 0 (no change).
	const Bytes data = Bits(
		"0000000000000010 0000000000000010"
		" 00001010 111 0 1 0 1 1"
		" 10000000 110 00000001 00000010 00000011 00000100"
		" 11111111 000");
	std::optional<Surface> s = ReadSpb(data);
	ASSERT_TRUE(s);
	EXPECT_EQ(test::Colours(*s), (std::vector<uint32_t>{0xFF800A, 0xFF010B, 0xFF030C, 0xFF020B}));
}

TEST(SpbReader, DifferencesAddOddAndSubtractEvenCodes) {
	// 3 x 1, blue from 100: code 1 (3-bit steps) d = 5 (+3), d = 4 (-2).
	const Bytes data = Bits("0000000000000011 0000000000000001 01100100 001 101 100 000 000  00000000 000 00000000 000");
	std::optional<Surface> s = ReadSpb(data);
	ASSERT_TRUE(s);
	EXPECT_EQ(test::Colours(*s), (std::vector<uint32_t>{100, 103, 101}));
}

TEST(SpbReader, DataPastTheEndReadsAsOnes) {
	// Only the header: 1 x 1 gives white; 2 x 1 gives (255 + 2) mod 256 = 1 in (1,0).
	std::optional<Surface> one = ReadSpb(Bits("0000000000000001 0000000000000001"));
	ASSERT_TRUE(one);
	EXPECT_EQ(test::Colours(*one), (std::vector<uint32_t>{0xFFFFFF}));
	std::optional<Surface> two = ReadSpb(Bits("0000000000000010 0000000000000001"));
	ASSERT_TRUE(two);
	EXPECT_EQ(test::Colours(*two), (std::vector<uint32_t>{0xFFFFFF, 0x010101}));
	EXPECT_FALSE(ReadSpb(Bits("0000000000000000 0000000000000001")));  // width 0
	EXPECT_FALSE(ReadSpb(Bytes{0, 1}));
}

// [SECTION] BMP encoder and surfaces

TEST(BmpEncoder, WritesTheHeaderFieldsAndPaddedRows) {
	Surface s = CreateSurface(3, 2);
	s.Row(0)[2] = 0xFF;  // top-left red
	const Bytes b = EncodeBmp(s);
	ASSERT_EQ(b.size(), 54u + 24u);
	const Bytes header = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
	EXPECT_EQ(Bytes(b.begin(), b.begin() + 30), header);
	EXPECT_EQ(b[54 + 12 + 2], 0xFF);  // the top row is the second stored row
	EXPECT_EQ(ReadBmp(b), s);

	Surface p = CreateSurface8(2, 1);
	p.coloursUsed = 3;
	p.palette[8] = 0x11;
	const Bytes pb = EncodeBmp(p);
	EXPECT_EQ(pb.size(), 54u + 12u + 4u);
	EXPECT_EQ(pb[10], 66);  // pixel offset after three palette entries
	EXPECT_EQ(pb[46], 3);   // colours used
	EXPECT_EQ(ReadBmp(pb), p);
}

TEST(Surface, RowZeroIsTheLastStoredRow) {
	Surface s = CreateSurface(5, 3);
	EXPECT_EQ(s.stride, 16);
	EXPECT_EQ(s.Row(0), s.pixels.data() + 2 * 16);
	EXPECT_EQ(s.Row(2), s.pixels.data());
	EXPECT_EQ(RowStride(3, 1), 4);
	EXPECT_EQ(RowStride(33, 1), 8);
	EXPECT_EQ(RowStride(5, 4), 4);
}

TEST(ProductTable, IsFloorOfTheProductOver255) {
	const std::array<uint8_t, 65536> &table = ProductTable();
	for (uint32_t a = 0; a < 256; ++a)
		for (uint32_t b = 0; b < 256; ++b) ASSERT_EQ(table[a * 256 + b], a * b / 255) << a << " " << b;
}

}  // namespace
}  // namespace velmarin
