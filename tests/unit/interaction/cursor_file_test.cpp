// The cursor reader against files written byte by byte from the format: a
// reader that flipped the rows, mixed the colour order, ignored the AND mask
// or the alpha, lost the hot spot, missed an animated cursor's first frame,
// or read past a damaged file shows here.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interaction/cursor_file.h"

namespace velmarin {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes &b, uint32_t v) {
	b.push_back(static_cast<uint8_t>(v));
	b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes &b, uint32_t v) {
	Put16(b, v & 0xFFFF);
	Put16(b, v >> 16);
}
void Append(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }

Bytes InfoHeader(int width, int height, int bits, int colours) {
	Bytes h;
	Put32(h, 40);
	Put32(h, static_cast<uint32_t>(width));
	Put32(h, static_cast<uint32_t>(height * 2));  // colour rows and mask rows
	Put16(h, 1);
	Put16(h, static_cast<uint32_t>(bits));
	Put32(h, 0);  // no compression
	Put32(h, 0);
	Put32(h, 0);
	Put32(h, 0);
	Put32(h, static_cast<uint32_t>(colours));
	Put32(h, 0);
	return h;
}

// A 2 x 2 cursor of one bit a pixel: palette 0 black, 1 white; rows
// bottom-up, each padded to 4 bytes. Top row: white, black; bottom row:
// black, white. The AND mask makes the bottom-left pixel transparent.
Bytes OneBitImage() {
	Bytes d = InfoHeader(2, 2, 1, 2);
	Append(d, {0, 0, 0, 0, 255, 255, 255, 0});
	Append(d, {0x40, 0, 0, 0});  // bottom row: 0 1
	Append(d, {0x80, 0, 0, 0});  // top row: 1 0
	Append(d, {0x80, 0, 0, 0});  // mask, bottom row: the left pixel transparent
	Append(d, {0x00, 0, 0, 0});  // mask, top row
	return d;
}

Bytes Container(uint16_t type, const Bytes &image, int hotX, int hotY) {
	Bytes f;
	Put16(f, 0);
	Put16(f, type);
	Put16(f, 1);
	f.push_back(2);
	f.push_back(2);
	f.push_back(0);
	f.push_back(0);
	Put16(f, static_cast<uint32_t>(hotX));
	Put16(f, static_cast<uint32_t>(hotY));
	Put32(f, static_cast<uint32_t>(image.size()));
	Put32(f, 6 + 16);
	Append(f, image);
	return f;
}

Bytes Chunk(const char *id, const Bytes &body) {
	Bytes c(id, id + 4);
	Put32(c, static_cast<uint32_t>(body.size()));
	Append(c, body);
	if (body.size() & 1) c.push_back(0);
	return c;
}

TEST(CursorFile, ReadsABitmapCursorWithItsMaskAndHotSpot) {
	auto c = ReadCursorFile(Container(2, OneBitImage(), 1, 0));
	ASSERT_TRUE(c);
	EXPECT_EQ(c->width, 2);
	EXPECT_EQ(c->height, 2);
	EXPECT_EQ(c->hotX, 1);
	EXPECT_EQ(c->hotY, 0);
	const Bytes want = {255, 255, 255, 255, 0, 0, 0, 255,  // top row
	                    0, 0, 0, 0, 255, 255, 255, 255};   // bottom row, left transparent
	EXPECT_EQ(c->rgba, want);
}

TEST(CursorFile, ThirtyTwoBitsTakeTheirAlpha) {
	Bytes d = InfoHeader(1, 2, 32, 0);
	Append(d, {10, 20, 30, 128});  // bottom: blue 10, green 20, red 30, alpha 128
	Append(d, {40, 50, 60, 255});  // top
	Append(d, {0x80, 0, 0, 0, 0x80, 0, 0, 0});  // a mask that alpha overrides
	auto c = ReadCursorFile(Container(2, d, 0, 1));
	ASSERT_TRUE(c);
	const Bytes want = {60, 50, 40, 255, 30, 20, 10, 128};
	EXPECT_EQ(c->rgba, want);
	EXPECT_EQ(c->hotY, 1);
}

TEST(CursorFile, AnAnimatedCursorGivesItsFirstFrame) {
	Bytes first = Container(2, OneBitImage(), 1, 1);
	Bytes second = Container(2, OneBitImage(), 0, 0);
	Bytes header(36, 0);
	Bytes frames = {'f', 'r', 'a', 'm'};
	Append(frames, Chunk("icon", first));
	Append(frames, Chunk("icon", second));
	Bytes body = {'A', 'C', 'O', 'N'};
	Append(body, Chunk("anih", header));
	Append(body, Chunk("LIST", frames));
	Bytes file = Chunk("RIFF", body);
	auto c = ReadCursorFile(file);
	ASSERT_TRUE(c);
	EXPECT_EQ(c->hotX, 1);
	EXPECT_EQ(c->hotY, 1);
	EXPECT_EQ(c->rgba.size(), 16u);
}

// A PNG image made with libpng (the encoder, not our reader): 2 x 1, RGBA.
Bytes PngImage() {
	Bytes out;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	png_set_write_fn(
	    png, &out,
	    [](png_structp p, png_bytep data, png_size_t n) {
		    auto *o = static_cast<Bytes *>(png_get_io_ptr(p));
		    o->insert(o->end(), data, data + n);
	    },
	    nullptr);
	png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
	             PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	uint8_t row[8] = {1, 2, 3, 4, 250, 251, 252, 0};
	png_write_row(png, row);
	png_write_end(png, info);
	png_destroy_write_struct(&png, &info);
	return out;
}

TEST(CursorFile, APngImageKeepsItsAlpha) {
	auto c = ReadCursorFile(Container(2, PngImage(), 1, 0));
	ASSERT_TRUE(c);
	EXPECT_EQ(c->width, 2);
	EXPECT_EQ(c->height, 1);
	EXPECT_EQ(c->hotX, 1);
	const Bytes want = {1, 2, 3, 4, 250, 251, 252, 0};
	EXPECT_EQ(c->rgba, want);
	Bytes cut = PngImage();
	cut.resize(cut.size() / 2);
	EXPECT_FALSE(ReadCursorFile(Container(2, cut, 0, 0)));
}

TEST(CursorFile, RefusesDamagedFiles) {
	Bytes good = Container(2, OneBitImage(), 0, 0);
	Bytes cut(good.begin(), good.end() - 1);
	Bytes wrongType = Container(3, OneBitImage(), 0, 0);
	Bytes noImages = good;
	noImages[4] = 0;
	Bytes farOffset = good;
	farOffset[6 + 12] = 0xFF;
	Bytes compressed = good;
	compressed[22 + 16] = 1;
	Bytes huge = Container(2, InfoHeader(4000, 2, 1, 2), 0, 0);
	Bytes riffWithoutIcon = Chunk("RIFF", Bytes{'A', 'C', 'O', 'N', 'a', 'n', 'i', 'h', 0, 0, 0, 0});
	const struct {
		const char *what;
		const Bytes &bytes;
	} rows[] = {{"empty", Bytes{}}, {"cut short", cut}, {"not a cursor", wrongType}, {"no images", noImages},
	            {"image beyond the file", farOffset}, {"compressed bitmap", compressed}, {"too large", huge},
	            {"animated without frames", riffWithoutIcon}};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.what);
		EXPECT_FALSE(ReadCursorFile(r.bytes));
	}
}

}  // namespace
}  // namespace velmarin
