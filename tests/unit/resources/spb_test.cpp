// SPB decoding against pictures written bit by bit: the snake scan order, each
// kind of width code, groups running past the last pixel, truncated input,
// unreadable sizes, and the BMP image the member reader hands on.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "resources/bmp24.h"
#include "resources/spb.h"
#include "test_bits.h"

namespace velmarin {
namespace {

using test::Bits;

// Decoded top-down, 3 bytes a pixel, rows not padded.
struct Decoded {
	int width = 0, height = 0;
	std::vector<uint8_t> pixels;
	int At(int x, int y, int channel) const { return pixels[(y * width + x) * 3 + channel]; }
};

Decoded Decode(const std::vector<uint8_t> &in) {
	Decoded d;
	std::optional<SpbSize> size = ReadSpbSize(in);
	if (!size) return d;
	d.width = size->width;
	d.height = size->height;
	d.pixels.assign(static_cast<size_t>(d.width) * d.height * 3, 0xEE);
	EXPECT_TRUE(DecodeSpb(in, d.pixels.data(), d.width * 3));
	return d;
}

// A plane whose groups all have code 0 (no change): enough for any picture of
// up to `pixels` pixels after the first.
std::string FlatPlane(int value, int pixels) {
	std::string bits;
	for (int b = 7; b >= 0; --b) bits += (value >> b) & 1 ? '1' : '0';
	for (int i = 0; i < (pixels + 3) / 4; ++i) bits += " 000";
	return bits + " ";
}

TEST(Spb, TwoColumnPictureIsScannedAsASnake) {
	// 2 x 3: blue takes raw values (code 6) in scan order 10..15; the two
	// values after 15 fall past the last pixel and are still read.
	std::string bits = "0000000000000010 0000000000000011 ";
	bits += "00001010 110 00001011 00001100 00001101 00001110 ";
	bits += "110 00001111 01100011 01100011 01100011 ";
	bits += FlatPlane(1, 5) + FlatPlane(2, 5);
	Decoded d = Decode(Bits(bits));
	ASSERT_EQ(d.width, 2);
	ASSERT_EQ(d.height, 3);
	struct Visit { int x, y, blue; };
	const Visit order[] = {{0, 0, 10}, {1, 0, 11}, {1, 1, 12}, {0, 1, 13}, {0, 2, 14}, {1, 2, 15}};
	for (const Visit &v : order) {
		SCOPED_TRACE("pixel " + std::to_string(v.x) + "," + std::to_string(v.y));
		EXPECT_EQ(d.At(v.x, v.y, 0), v.blue);
		EXPECT_EQ(d.At(v.x, v.y, 1), 1);
		EXPECT_EQ(d.At(v.x, v.y, 2), 2);
	}
}

TEST(Spb, WidthCodesGiveTheirDifferences) {
	// 5 x 1 pictures: a start value of 100 and one group of four pixels.
	struct Case {
		const char *what;
		const char *group;
		int expected[4];
	};
	const Case cases[] = {
		{"code 0: no change", "000", {100, 100, 100, 100}},
		{"code 7, bit 0: one-bit differences, 1 adds 1, 0 keeps", "111 0 1 0 1 1", {101, 101, 102, 103}},
		{"code 7, bit 1: two bits, 1 +1, 2 -1, 3 +2", "111 1 01 10 11 00", {101, 100, 102, 102}},
		{"code 1: three bits, 7 adds 4, 6 takes 3", "001 111 110 000 001", {104, 101, 101, 102}},
		{"code 5: seven bits, 127 adds 64, 126 takes 63", "101 1111111 1111110 0000000 0000011", {164, 101, 101, 103}},
		{"code 6: four raw values", "110 00000000 11111111 00000001 10000000", {0, 255, 1, 128}},
		{"differences wrap modulo 256", "110 11111111 00000000 00000000 00000000", {255, 0, 0, 0}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		std::string bits = "0000000000000101 0000000000000001 01100100 ";
		bits += c.group;
		bits += " " + FlatPlane(0, 4) + FlatPlane(0, 4);
		Decoded d = Decode(Bits(bits));
		ASSERT_EQ(d.width, 5);
		EXPECT_EQ(d.At(0, 0, 0), 100);
		for (int i = 0; i < 4; ++i) EXPECT_EQ(d.At(i + 1, 0, 0), c.expected[i]) << "pixel " << i + 1;
	}
	// The wrap row: 255 then 0 needs the raw code; check one wrapping difference.
	Decoded w = Decode(Bits("0000000000000010 0000000000000001 11111111 111 1 01 00 00 00 " + FlatPlane(0, 1) +
	                        FlatPlane(0, 1)));
	EXPECT_EQ(w.At(1, 0, 0), 0);  // 255 + 1
}

TEST(Spb, TruncatedPictureReadsOneBitsToItsFullSize) {
	// Only the header of a 4 x 1 picture: every plane reads 0xFF, then code 7
	// bit 1 (two bits) with differences 3 (+2): 255, 1, 3, 5.
	Decoded d = Decode({0x00, 0x04, 0x00, 0x01});
	ASSERT_EQ(d.width, 4);
	for (int channel = 0; channel < 3; ++channel) {
		SCOPED_TRACE(channel);
		EXPECT_EQ(d.At(0, 0, channel), 255);
		EXPECT_EQ(d.At(1, 0, channel), 1);
		EXPECT_EQ(d.At(2, 0, channel), 3);
		EXPECT_EQ(d.At(3, 0, channel), 5);
	}
}

TEST(Spb, UnreadableSizesAreRefused) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
	};
	const Case cases[] = {
		{"width 0", {0x00, 0x00, 0x00, 0x05}},
		{"height 0", {0x00, 0x05, 0x00, 0x00}},
		{"empty input reads 65535 x 65535", {}},
		{"too many pixels", {0x40, 0x00, 0x40, 0x01}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_FALSE(ReadSpbSize(c.bytes).has_value());
		EXPECT_FALSE(DecodeSpbToBmp(c.bytes).has_value());
	}
	EXPECT_TRUE(ReadSpbSize(std::vector<uint8_t>{0x20, 0x00, 0x20, 0x00}).has_value());  // 8192 x 8192 is allowed
}

TEST(Spb, BmpImageHasHeadersAndBottomUpPaddedRows) {
	// 2 x 3 as in the scan test, blue 10..15, green 1, red 2.
	std::string bits = "0000000000000010 0000000000000011 00001010 110 00001011 00001100 00001101 00001110 ";
	bits += "110 00001111 00000000 00000000 00000000 " + FlatPlane(1, 5) + FlatPlane(2, 5);
	std::optional<std::vector<uint8_t>> bmp = DecodeSpbToBmp(Bits(bits));
	ASSERT_TRUE(bmp.has_value());
	const std::vector<uint8_t> &b = *bmp;
	ASSERT_EQ(b.size(), 54u + 8 * 3);  // rows of 6 bytes padded to 8
	EXPECT_EQ(b[0], 'B');
	EXPECT_EQ(b[1], 'M');
	EXPECT_EQ(b[2] | b[3] << 8, 78);  // file size
	EXPECT_EQ(b[10], 54);             // pixels at
	EXPECT_EQ(b[14], 40);             // info header size
	EXPECT_EQ(b[18], 2);              // width
	EXPECT_EQ(b[22], 3);              // height, positive: bottom-up
	EXPECT_EQ(b[28], 24);             // bits per pixel
	// The first stored row is the bottom row: (0,2) = 14, (1,2) = 15.
	EXPECT_EQ(b[54], 14);
	EXPECT_EQ(b[55], 1);
	EXPECT_EQ(b[56], 2);
	EXPECT_EQ(b[57], 15);
	EXPECT_EQ(b[60], 0);  // padding
	EXPECT_EQ(b[54 + 16], 10);  // top row, first pixel
	std::optional<Bmp24View> view = ParseBmp24(b);
	ASSERT_TRUE(view.has_value());
	EXPECT_EQ(view->topRow[0], 10);
}

TEST(Spb, EncoderOutputDecodesBackExactly) {
	std::mt19937 rng(3);
	const int sizes[][2] = {{1, 1}, {1, 7}, {2, 3}, {3, 2}, {5, 5}, {17, 9}, {64, 33}};
	for (auto [w, h] : sizes) {
		for (int kind = 0; kind < 3; ++kind) {
			SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " kind " + std::to_string(kind));
			std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
			for (size_t i = 0; i < pixels.size(); ++i) {
				if (kind == 0) pixels[i] = static_cast<uint8_t>(rng());                  // noise
				else if (kind == 1) pixels[i] = static_cast<uint8_t>(i / 3 + i % 3 * 40);  // gradient
				else pixels[i] = static_cast<uint8_t>(128 + static_cast<int>(rng() % 9) - 4);
			}
			std::vector<uint8_t> packed = EncodeSpb(w, h, pixels.data(), w * 3);
			Decoded d = Decode(packed);
			ASSERT_EQ(d.width, w);
			EXPECT_EQ(d.pixels, pixels);
		}
	}
}

}  // namespace
}  // namespace velmarin
