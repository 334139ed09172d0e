// The decoders on fixtures made by Debian's encoders (fixtures/make_fixtures.sh):
// FLAC gives back the samples exactly, MP3 and Ogg a close likeness, and the
// content decides the decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/decoders.h"
#include "sound/wav_reader.h"

namespace velmarin {
namespace {

std::vector<uint8_t> Fixture(const std::string &name) {
	std::ifstream in("fixtures/" + name, std::ios::binary);
	EXPECT_TRUE(in.good()) << name;
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Correlation of a with b (b shifted by `lag` samples), over what both have.
double Likeness(const std::vector<int16_t> &a, const std::vector<int16_t> &b, size_t lag) {
	double ab = 0, aa = 0, bb = 0;
	for (size_t i = 0; i + lag < b.size() && i < a.size(); ++i) {
		ab += double(a[i]) * b[i + lag];
		aa += double(a[i]) * a[i];
		bb += double(b[i + lag]) * b[i + lag];
	}
	return ab / std::sqrt(aa * bb);
}

TEST(Decoders, FlacIsLossless) {
	std::optional<WavData> src = DecodeWav(Fixture("tone.wav"));
	std::optional<Decoded> flac = DecodeFlac(Fixture("tone.flac"));
	ASSERT_TRUE(src && flac);
	EXPECT_EQ(flac->channels, 2);
	EXPECT_EQ(flac->rate, 22050);
	EXPECT_EQ(flac->samples, src->samples);
}

TEST(Decoders, LossyCodingsComeClose) {
	std::optional<WavData> src = DecodeWav(Fixture("tone.wav"));
	ASSERT_TRUE(src);
	std::optional<Decoded> ogg = DecodeOgg(Fixture("tone.ogg"));
	ASSERT_TRUE(ogg);
	EXPECT_EQ(ogg->channels, 2);
	EXPECT_EQ(ogg->rate, 22050);
	EXPECT_EQ(ogg->samples.size(), src->samples.size());
	EXPECT_GT(Likeness(src->samples, ogg->samples, 0), 0.99);
	std::optional<Decoded> mp3 = DecodeMp3(Fixture("tone.mp3"));
	ASSERT_TRUE(mp3);
	EXPECT_EQ(mp3->rate, 22050);
	// The encoder's delay: find the best lag within the first frames.
	double best = 0;
	for (size_t lag = 0; lag < 2 * 2400; lag += 2) best = std::max(best, Likeness(src->samples, mp3->samples, lag));
	EXPECT_GT(best, 0.98);
}

TEST(Decoders, ContentPicksTheDecoderAndTheRateBecomes44100) {
	for (const char *name : {"tone.wav", "tone.flac", "tone.ogg", "tone.mp3"}) {
		SCOPED_TRACE(name);
		std::optional<PcmSound> s = DecodeByContent(Fixture(name));
		ASSERT_TRUE(s);
		EXPECT_EQ(s->channels, 2);
		EXPECT_GT(s->Frames(), 11000);
		EXPECT_LT(s->Frames(), 11024 + 3000);
	}
	EXPECT_FALSE(DecodeByContent(std::vector<uint8_t>{'M', 'T', 'h', 'x', 0, 0}));
	EXPECT_FALSE(DecodeOgg(std::vector<uint8_t>{'O', 'g', 'g', 'S', 1, 2, 3}));
	EXPECT_FALSE(DecodeFlac(std::vector<uint8_t>{'f', 'L', 'a', 'C', 0}));
}

}  // namespace
}  // namespace velmarin
