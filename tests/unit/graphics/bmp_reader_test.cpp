// The BMP reader against files laid out byte by byte: a depth, compression or
// header size read wrongly shows as a wrong pixel, and every kind of damage
// must give no picture rather than an over-read or a black picture.
#include <gtest/gtest.h>

#include "bmp_fixture.h"
#include "graphics/picture_formats.h"

namespace velmarin {
namespace {

using test::BmpLayout;
using test::Colours;
using test::MakeBmp;
using Bytes = std::vector<uint8_t>;

// Every good fixture shows this 3 x 2 picture (rows from the top):
//   red   green  blue
//   white black  0x123456
const std::vector<uint32_t> kPicture = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x123456};

// Palette: 0 black, 1 red, 2 green, 3 blue, 4 white, 5 0x123456 (blue, green, red, 0).
const Bytes kPalette6 = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0x56, 0x34, 0x12, 0};

// 24-bit rows, bottom row first, each padded from 9 to 12 bytes.
const Bytes kRows24 = {255, 255, 255, 0, 0, 0, 0x56, 0x34, 0x12, 0, 0, 0,
                       0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};

Bytes Palette256Core() {
	Bytes p;
	for (int i = 0; i < 256; ++i)
		for (int c = 0; c < 3; ++c) p.push_back(i < 6 ? kPalette6[4 * i + c] : 0);
	return p;
}

BmpLayout Layout(uint16_t depth, Bytes pixels) {
	BmpLayout s;
	s.depth = depth;
	s.pixels = std::move(pixels);
	return s;
}

struct GoodCase {
	const char *name;
	BmpLayout layout;
	int depth;  // of the surface read
	std::vector<uint32_t> expected = kPicture;
};

std::vector<GoodCase> GoodCases() {
	std::vector<GoodCase> cases;
	cases.push_back({"24-bit, bottom-up", Layout(24, kRows24), 24});
	{
		BmpLayout s = Layout(24, {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
		                      255, 255, 255, 0, 0, 0, 0x56, 0x34, 0x12, 0, 0, 0});
		s.height = -2;
		cases.push_back({"24-bit, top-down", s, 24});
	}
	for (uint32_t size : {52u, 56u, 64u, 108u, 124u}) {
		BmpLayout s = Layout(24, kRows24);
		s.headerSize = size;
		cases.push_back({size == 52 ? "52-byte header" : size == 56 ? "56-byte header" : size == 64 ? "64-byte header"
		                 : size == 108 ? "108-byte header" : "124-byte header", s, 24});
	}
	{
		BmpLayout s = Layout(8, {4, 0, 5, 0, 1, 2, 3, 0});
		s.coloursUsed = 6;
		s.palette = kPalette6;
		cases.push_back({"8-bit, six colours used", s, 8});
	}
	{
		BmpLayout s = Layout(8, {4, 0, 5, 0, 1, 2, 3, 0});
		s.palette = kPalette6;
		s.palette.resize(1024, 0);
		cases.push_back({"8-bit, full palette", s, 8});
	}
	{
		BmpLayout s = Layout(8, {4, 0, 5, 0, 1, 2, 3, 0});
		s.headerSize = 12;
		s.palette = Palette256Core();
		cases.push_back({"8-bit, 12-byte header, 3-byte palette entries", s, 8});
	}
	{
		BmpLayout s = Layout(4, {0x40, 0x50, 0, 0, 0x12, 0x30, 0, 0});
		s.palette = kPalette6;
		s.palette.resize(64, 0);
		cases.push_back({"4-bit", s, 8});
	}
	{
		BmpLayout s = Layout(1, {0x40, 0, 0, 0, 0xA0, 0, 0, 0});
		s.palette = {0, 0, 0, 0, 255, 255, 255, 0};
		cases.push_back({"1-bit", s, 8, {0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}});
	}
	// 5-bit values widen by rounding: 2 -> 16, 6 -> 49, 10 -> 82.
	cases.push_back({"16-bit, 5-5-5", Layout(16, {0xFF, 0x7F, 0, 0, 0xCA, 0x08, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0, 0, 0}),
	                 24, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x103152}});
	{
		// 6-bit green 13 widens to 53.
		BmpLayout s = Layout(16, {0xFF, 0xFF, 0, 0, 0xAA, 0x11, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0, 0, 0});
		s.compression = 3;
		s.masks = {0xF800, 0x07E0, 0x001F};
		cases.push_back({"16-bit, 5-6-5 bitfields after a 40-byte header", s, 24,
		                 {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x103552}});
		s.headerSize = 56;
		cases.push_back({"16-bit, 5-6-5 bitfields in a 56-byte header", s, 24,
		                 {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x103552}});
	}
	cases.push_back({"32-bit, blue green red and a fourth byte",
	                 Layout(32, {255, 255, 255, 0xAA, 0, 0, 0, 0xAA, 0x56, 0x34, 0x12, 0xAA,
	                           0, 0, 255, 0xAA, 0, 255, 0, 0xAA, 255, 0, 0, 0xAA}), 24});
	{
		// Masks in red, green, blue byte order: the reader must follow them.
		BmpLayout s = Layout(32, {255, 255, 255, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0,
		                      255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0});
		s.headerSize = 108;
		s.compression = 3;
		s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
		cases.push_back({"32-bit bitfields in a 108-byte header", s, 24});
	}
	{
		// Bottom row absolute (4 0 5, padded), end of line, top row as runs, end.
		BmpLayout s = Layout(8, {0, 3, 4, 0, 5, 0, 0, 0, 1, 1, 1, 2, 1, 3, 0, 1});
		s.compression = 1;
		s.palette = kPalette6;
		s.coloursUsed = 6;
		cases.push_back({"RLE8", s, 8});
	}
	{
		// A run of 5 clipped to the row, a delta of one column up one row, then one pixel.
		BmpLayout s = Layout(8, {5, 1, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1});
		s.compression = 1;
		s.palette = kPalette6;
		s.coloursUsed = 6;
		cases.push_back({"RLE8 with clipping and a delta", s, 8, {0, 0x0000FF, 0, 0xFF0000, 0xFF0000, 0xFF0000}});
	}
	{
		BmpLayout s = Layout(4, {0, 3, 0x40, 0x50, 0, 0, 2, 0x12, 1, 0x30, 0, 1});
		s.compression = 2;
		s.palette = kPalette6;
		s.coloursUsed = 6;
		cases.push_back({"RLE4", s, 8});
	}
	return cases;
}

TEST(BmpReader, ReadsEveryDepthCompressionAndHeader) {
	for (const GoodCase &c : GoodCases()) {
		SCOPED_TRACE(c.name);
		std::optional<Surface> s = ReadBmp(MakeBmp(c.layout));
		ASSERT_TRUE(s);
		EXPECT_EQ(s->width, 3);
		EXPECT_EQ(s->height, 2);
		EXPECT_EQ(s->depth, c.depth);
		EXPECT_EQ(s->stride, c.depth == 8 ? 4 : 12);
		if (c.depth == 8) {
			EXPECT_EQ(s->palette.size(), 1024u);
		}
		EXPECT_EQ(Colours(*s), c.expected);
	}
}

TEST(BmpReader, RowsStartAtThePixelOffset) {
	// A writer that leaves a gap after the palette: the rows are where the
	// file header says, not right after the palette.
	BmpLayout s = Layout(24, kRows24);
	s.pixelOffset = 14 + 40 + 10;
	std::optional<Surface> out = ReadBmp(MakeBmp(s));
	ASSERT_TRUE(out);
	EXPECT_EQ(Colours(*out), kPicture);
}

TEST(BmpReader, PixelIndexBeyondThePaletteIsBlack) {
	// Two colours used, index 5 in the picture: the palette has 256 entries,
	// so the index reads black instead of past the palette.
	BmpLayout s = Layout(8, {4, 0, 5, 0, 1, 2, 3, 0});
	s.coloursUsed = 2;
	s.palette = Bytes(kPalette6.begin(), kPalette6.begin() + 8);
	std::optional<Surface> out = ReadBmp(MakeBmp(s));
	ASSERT_TRUE(out);
	EXPECT_EQ(out->coloursUsed, 2);
	EXPECT_EQ(Colours(*out), (std::vector<uint32_t>{0xFF0000, 0, 0, 0, 0, 0}));
}

struct DamagedCase {
	const char *name;
	Bytes file;
};

void Put32(Bytes &b, size_t at, uint32_t v) {
	for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<DamagedCase> DamagedCases() {
	const Bytes good = MakeBmp(Layout(24, kRows24));
	std::vector<DamagedCase> cases;
	auto changed = [&](const char *name, size_t at, uint32_t v) {
		Bytes b = good;
		Put32(b, at, v);
		cases.push_back({name, b});
	};
	{
		Bytes b = good;
		b[1] = 'N';
		cases.push_back({"signature", b});
	}
	cases.push_back({"file header cut short", Bytes(good.begin(), good.begin() + 13)});
	cases.push_back({"information header cut short", Bytes(good.begin(), good.begin() + 14 + 30)});
	changed("header size 20", 14, 20);
	changed("header size larger than the file", 14, 124);
	{
		Bytes b = good;
		b[26] = 2;  // planes
		cases.push_back({"two planes", b});
	}
	{
		Bytes b = good;
		b[28] = 7;  // depth
		cases.push_back({"depth 7", b});
	}
	changed("width 0", 18, 0);
	changed("negative width", 18, 0xFFFFFFFD);
	changed("height 0", 22, 0);
	{
		Bytes b = good;
		Put32(b, 18, 16384);
		Put32(b, 22, 16384);
		cases.push_back({"more than 2^26 pixels", b});
	}
	{
		// Few pixels, but wider than any surface (a fatal report before).
		Bytes b = good;
		Put32(b, 18, 65537);
		Put32(b, 22, 1);
		cases.push_back({"wider than 65536 pixels", b});
		Put32(b, 18, 1);
		Put32(b, 22, 0xFFFEFFFF);  // top-down, 65537 rows
		cases.push_back({"taller than 65536 pixels", b});
	}
	changed("pixel offset past the end", 10, 60000);
	changed("pixel offset inside the headers", 10, 20);
	cases.push_back({"pixel rows one byte short", Bytes(good.begin(), good.end() - 1)});
	changed("JPEG compression", 30, 4);
	changed("unknown compression", 30, 9);
	changed("RLE8 on a 24-bit picture", 30, 1);
	{
		BmpLayout s = Layout(8, {0, 1});
		s.compression = 1;
		s.height = -2;
		s.palette = kPalette6;
		s.coloursUsed = 6;
		cases.push_back({"RLE8 top-down", MakeBmp(s)});
	}
	{
		BmpLayout s = Layout(16, Bytes(16, 0));
		s.compression = 3;
		s.masks = {0xF0F0, 0x0F00, 0x000F};
		cases.push_back({"mask bits not in one run", MakeBmp(s)});
	}
	{
		BmpLayout s = Layout(16, {});
		s.compression = 3;
		s.masks = {0xF800, 0x07E0, 0x001F};
		Bytes b = MakeBmp(s);
		cases.push_back({"masks cut off after a 40-byte header", Bytes(b.begin(), b.begin() + 14 + 40 + 4)});
	}
	{
		BmpLayout s = Layout(16, Bytes(16, 0));
		s.headerSize = 12;
		cases.push_back({"16 bits in a 12-byte header", MakeBmp(s)});
	}
	return cases;
}

TEST(BmpReader, DamagedFilesGiveNoPicture) {
	for (const DamagedCase &c : DamagedCases()) {
		SCOPED_TRACE(c.name);
		EXPECT_FALSE(ReadBmp(c.file));
	}
}

TEST(BmpReader, RleDataEndingEarlyLeavesTheRestAtIndexZero) {
	BmpLayout s = Layout(8, {2, 4});  // two white pixels, then the data ends
	s.compression = 1;
	s.palette = kPalette6;
	s.coloursUsed = 6;
	std::optional<Surface> out = ReadBmp(MakeBmp(s));
	ASSERT_TRUE(out);
	EXPECT_EQ(Colours(*out), (std::vector<uint32_t>{0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0}));
}

TEST(BmpReader, PluginBitmapsAreReadFromTheirTwoBlocks) {
	BmpLayout bmp = Layout(8, {4, 0, 5, 0, 1, 2, 3, 0});
	bmp.coloursUsed = 6;
	bmp.palette = kPalette6;
	const Bytes whole = MakeBmp(bmp);
	const Bytes info(whole.begin() + 14, whole.begin() + 14 + 40 + 24);
	std::optional<DibLayout> layout = MeasureDib({info.data(), 40});
	ASSERT_TRUE(layout);
	EXPECT_EQ(layout->infoBytes, 64u);
	EXPECT_EQ(layout->pixelBytes, 8u);
	std::optional<Surface> s = ReadDib(info, bmp.pixels);
	ASSERT_TRUE(s);
	EXPECT_EQ(Colours(*s), kPicture);
	EXPECT_FALSE(ReadDib(info, Bytes(7, 0)));  // rows one byte short
}

}  // namespace
}  // namespace velmarin
