// The WAV reader on hand-written bytes: the chunk search, every coding we
// read, and the files it must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/wav_reader.h"

namespace velmarin {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes &b, uint16_t v) {
	b.push_back(static_cast<uint8_t>(v));
	b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes &b, uint32_t v) {
	Put16(b, static_cast<uint16_t>(v));
	Put16(b, static_cast<uint16_t>(v >> 16));
}
void PutTag(Bytes &b, const char *t) {
	for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A file: RIFF, WAVE, fmt (tag, channels, rate, block align, bits, extra), data.
Bytes Wav(uint16_t tag, uint16_t ch, uint32_t rate, uint16_t align, uint16_t bits, const Bytes &data,
          const Bytes &extra = {}) {
	Bytes b;
	PutTag(b, "RIFF");
	Put32(b, 0);
	PutTag(b, "WAVE");
	PutTag(b, "fmt ");
	Put32(b, static_cast<uint32_t>(16 + extra.size()));
	Put16(b, tag);
	Put16(b, ch);
	Put32(b, rate);
	Put32(b, rate * align);
	Put16(b, align);
	Put16(b, bits);
	b.insert(b.end(), extra.begin(), extra.end());
	PutTag(b, "data");
	Put32(b, static_cast<uint32_t>(data.size()));
	b.insert(b.end(), data.begin(), data.end());
	return b;
}

std::vector<int16_t> Samples(const Bytes &file) {
	std::optional<WavData> w = DecodeWav(file);
	EXPECT_TRUE(w.has_value());
	return w ? w->samples : std::vector<int16_t>{};
}

TEST(WavReader, PcmDepthsBecomeSixteenBits) {
	struct Row {
		uint16_t tag, bits;
		Bytes data;
		std::vector<int16_t> want;
	};
	const Row rows[] = {
		{1, 8, {0x00, 0x80, 0xFF}, {-32768, 0, 32512}},
		{1, 16, {0x01, 0x80, 0xFF, 0x7F}, {-32767, 32767}},
		{1, 24, {0x12, 0x34, 0x80, 0xFF, 0xFF, 0x7F}, {-32716, 32767}},
		{1, 32, {0x00, 0x00, 0x01, 0x80, 0x99, 0x99, 0x34, 0x12}, {-32767, 0x1234}},
		// Float: x 32768, rounded, clipped: 0.5, -1.0, 2.0.
		{3, 32, {0, 0, 0, 0x3F, 0, 0, 0x80, 0xBF, 0, 0, 0, 0x40}, {16384, -32768, 32767}},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.bits);
		EXPECT_EQ(Samples(Wav(r.tag, 1, 44100, r.bits / 8, r.bits, r.data)), r.want);
	}
}

TEST(WavReader, G711DecodesByTheStandardTables) {
	EXPECT_EQ(MuLawToLinear(0x00), -32124);
	EXPECT_EQ(MuLawToLinear(0x80), 32124);
	EXPECT_EQ(MuLawToLinear(0xFF), 0);
	EXPECT_EQ(MuLawToLinear(0x7F), 0);
	EXPECT_EQ(ALawToLinear(0xD5), 8);
	EXPECT_EQ(ALawToLinear(0x55), -8);
	EXPECT_EQ(ALawToLinear(0xAA), 32256);
	EXPECT_EQ(ALawToLinear(0x2A), -32256);
	EXPECT_EQ(Samples(Wav(7, 1, 8000, 1, 8, {0x00, 0xFF})).size(), 2u);
}

TEST(WavReader, ImaAdpcmFollowsTheReferenceDecoder) {
	// One mono block of 8 bytes: header (predictor 1000, index 10), then 4 bytes = 8 nibbles.
	Bytes data = {0xE8, 0x03, 10, 0, 0x70, 0x08, 0x12, 0xF0};
	Bytes extra = {2, 0, 9, 0};  // cbSize, samples per block
	std::vector<int16_t> s = Samples(Wav(0x11, 1, 44100, 8, 4, data, extra));
	// Step 19 at index 10: nibble 0 adds 19>>3 = 2; nibble 7 adds step+step/2+step/4+step/8.
	ASSERT_EQ(s.size(), 9u);
	EXPECT_EQ(s[0], 1000);
	EXPECT_EQ(s[1], 1002);   // nibble 0, index 9 (step 17)
	EXPECT_EQ(s[2], 1002 + 17 + 8 + 4 + 2);  // nibble 7, index 9 + 8 = 17 (step 37)
	EXPECT_EQ(s[3], 1033 - (37 >> 3));       // nibble 8: minus step>>3
}

TEST(WavReader, MsAdpcmStartsWithBothHeaderSamples) {
	// Mono block: predictor 0 (256, 0), delta 16, sample1 100, sample2 50, one byte of nibbles 0x1F.
	Bytes data = {0, 16, 0, 100, 0, 50, 0, 0x1F};
	Bytes extra = {32, 0, 4, 0, 7, 0};
	const int16_t coef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
	for (auto &c : coef) {
		Put16(extra, static_cast<uint16_t>(c[0]));
		Put16(extra, static_cast<uint16_t>(c[1]));
	}
	std::vector<int16_t> s = Samples(Wav(2, 1, 44100, 8, 4, data, extra));
	ASSERT_EQ(s.size(), 4u);
	EXPECT_EQ(s[0], 50);
	EXPECT_EQ(s[1], 100);
	EXPECT_EQ(s[2], 100 + 1 * 16);         // nibble 1: delta becomes 230*16>>8 = 14 -> 16
	EXPECT_EQ(s[3], 116 + (-1) * 16);      // nibble 15 = -1
}

TEST(WavReader, FindsTheChunksWhereverTheyAre) {
	Bytes file = Wav(1, 2, 44100, 4, 16, {1, 0, 2, 0, 3, 0, 4, 0});
	// "ffmt " before the real tag: the search finds the match after the extra f.
	Bytes shifted = {'f', 'f'};
	shifted.insert(shifted.end(), file.begin() + 12, file.end());
	EXPECT_EQ(Samples(shifted), (std::vector<int16_t>{1, 2, 3, 4}));
	// Data cut short: what is present plays.
	Bytes cut(file.begin(), file.end() - 3);
	EXPECT_EQ(Samples(cut), (std::vector<int16_t>{1, 2}));
}

TEST(WavReader, RefusesWhatItCannotRead) {
	Bytes good = Wav(1, 1, 44100, 2, 16, {0, 0});
	EXPECT_TRUE(DecodeWav(good));
	Bytes noFmt = good;
	std::memcpy(noFmt.data() + 12, "fmx ", 4);
	EXPECT_FALSE(DecodeWav(noFmt));
	Bytes noData = good;
	std::memcpy(noData.data() + 36, "dat_", 4);
	EXPECT_FALSE(DecodeWav(noData));
	Bytes shortFmt = good;
	shortFmt[16] = 14;
	EXPECT_FALSE(DecodeWav(shortFmt));
	EXPECT_FALSE(DecodeWav(Wav(0x40, 1, 44100, 2, 16, {0, 0})));  // G.721: no
	EXPECT_FALSE(DecodeWav(Wav(1, 3, 44100, 6, 16, {0, 0, 0, 0, 0, 0})));
	EXPECT_FALSE(DecodeWav(Bytes{}));
	EXPECT_FALSE(DecodeWav(Bytes{'f', 'm', 't', ' '}));
}

TEST(WavReader, LongFormatsAreSkippedPast) {
	Bytes extra(200, 0);
	EXPECT_EQ(Samples(Wav(1, 1, 44100, 2, 16, {5, 0}, extra)), (std::vector<int16_t>{5}));
}

TEST(WavReader, OtherRatesAreConvertedAtLoad) {
	Bytes data;
	for (int i = 0; i < 22050; ++i) Put16(data, static_cast<uint16_t>(i % 2 ? 1000 : -1000));
	std::optional<PcmSound> s = ReadWav(Wav(1, 1, 22050, 2, 16, data));
	ASSERT_TRUE(s);
	EXPECT_EQ(s->channels, 1);
	EXPECT_NEAR(s->Frames(), 44100, 4);
	std::optional<PcmSound> same = ReadWav(Wav(1, 1, 44100, 2, 16, data));
	ASSERT_TRUE(same);
	EXPECT_EQ(same->Frames(), 22050);
}

}  // namespace
}  // namespace velmarin
