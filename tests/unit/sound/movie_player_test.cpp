// The movie player on movies our own generator writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "resources/archive_format.h"
#include "sound/movie_player.h"
#include "support/movie_encode.h"
#include "support/temp_folder.h"

namespace velmarin {
namespace {

// Runs the player from opening to end of play on small movies which the tests write into the
// fixture's fresh current folder, so short relative names suffice. A test wraps a file in a
// stream, hands it to Open, then passes its own millisecond times to Advance and Ended. Pictures
// are judged by their centre pixel and sound by the samples TakeSound returns. Since time is an
// argument, no test waits for a real clock. Centre reads the current frame, so Advance has to come
// first.
class MoviePlayerTest : public test::InTempFolder {
protected:
	// Opens the file as a plain-file stream.
	bool OpenFile(MoviePlayer &p, const std::string &path, const char *demuxers, std::string &reason) {
		// Both lengths equal the file's size because the bytes are stored as they are. A file that
		// cannot be opened returns false with reason untouched, so a filled reason shows that the
		// player itself refused the stream.
		MemberStream s;
		if (!s.file.Open(path)) return false;
		s.size = s.decodedLength = s.file.size;
		p.SetExactColours(true);
		return p.Open(std::move(s), demuxers, reason);
	}
	// The blue, green, red of the frame's centre.
	static std::array<int, 3> Centre(MoviePlayer &p) {
		FrameImage f = p.Frame();
		const uint8_t *px = f.pixels + static_cast<size_t>(f.height / 2) * f.stride + (f.width / 2) * 3;
		return {px[0], px[1], px[2]};
	}
};

// The tolerance is inclusive and holds for each channel separately: with 3, a difference of 3
// passes and 4 in one channel fails.
bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance) {
	for (int i = 0; i < 3; ++i)
		if (std::abs(a[i] - b[i]) > tolerance) return false;
	return true;
}

TEST_F(MoviePlayerTest, LadderTimesEveryFormat) {
	struct Row {
		const char *container, *codec, *file;
		int tolerance;
	};
	// msvideo1 alone gets a tolerance of 10: its 16-bit form keeps five bits a channel, so
	// neighbouring levels lie about 8 apart.
	const Row rows[] = {
		{"mpeg", "mpeg1video", "m.mpg", 3},  {"vob", "mpeg2video", "m.vob", 3}, {"avi", "msvideo1", "m.avi", 10},
		{"avi", "mpeg4", "m4.avi", 3},       {"avi", "mjpeg", "mj.avi", 3},     {"asf", "wmv2", "m.wmv", 3},
	};
	for (const Row &r : rows) {
		test::MovieSpec s;
		s.container = r.container;
		s.codec = r.codec;
		s.pattern = "ladder";
		s.frames = 6;
		ASSERT_TRUE(test::WriteTestMovie(s, r.file)) << r.file;
		MoviePlayer p;
		std::string reason;
		ASSERT_TRUE(OpenFile(p, r.file, kMovieDemuxers, reason)) << r.file << ": " << reason;
		EXPECT_TRUE(p.HasVideo());
		EXPECT_FALSE(p.HasSound());
		// Frame k shows from 100 k ms until 100 (k + 1) ms.
		for (int k = 0; k < 6; ++k) {
			// Sampling mid-frame keeps clear of rounded container times: k = 2 asks at 250 ms,
			// inside 200 to 300.
			p.Advance(100 * k + 50);
			int g = test::GreyStep(k);
			EXPECT_TRUE(Near(Centre(p), {g, g, g}, r.tolerance)) << r.file << " frame " << k << " " << Centre(p)[0] << " " << Centre(p)[1] << " " << Centre(p)[2];
			EXPECT_FALSE(p.Ended(100 * k + 50));
		}
		EXPECT_FALSE(p.Ended(599));
		EXPECT_TRUE(p.Ended(600)) << r.file;
	}
}

TEST_F(MoviePlayerTest, SoundResampledToStereo44100) {
	for (const char *kind : {"tone", "mono"}) {
		test::MovieSpec s;
		s.container = "avi";
		s.codec = "mjpeg";
		s.sound = kind;
		s.frames = 10;
		ASSERT_TRUE(test::WriteTestMovie(s, "s.avi"));
		MoviePlayer p;
		std::string reason;
		ASSERT_TRUE(OpenFile(p, "s.avi", kAviDemuxers, reason)) << reason;
		EXPECT_TRUE(p.HasSound());
		std::vector<int16_t> all;
		// Sound is collected after every step, and the 5000 ms limit turns a movie that never ends
		// into a failure instead of a hang.
		for (int ms = 0; !p.Ended(ms); ms += 10) {
			p.Advance(ms);
			std::vector<int16_t> part = p.TakeSound();
			all.insert(all.end(), part.begin(), part.end());
			ASSERT_LT(ms, 5000);
		}
		// One second of sound, 44,100 frames of two samples.
		EXPECT_NEAR(static_cast<double>(all.size()), 2 * 44100.0, 2 * 64.0) << kind;
		if (std::string(kind) == "tone") {
			// At 44,100 Hz the tone passes unchanged, bit for bit.
			for (size_t i = 0; i < 2000; ++i) ASSERT_EQ(all[2 * i], test::ToneSample(static_cast<int64_t>(i), 44100, 0)) << i;
			// Index 1 is the right-hand sample of the first frame; the loop above checks only the
			// left-hand ones.
			EXPECT_EQ(all[1], 4000);
		} else {
			// Mono: the same on both sides, at full level.
			int peak = 0;
			for (size_t i = 0; i + 1 < all.size(); i += 2) {
				ASSERT_EQ(all[i], all[i + 1]);
				peak = std::max(peak, std::abs(int{all[i]}));
			}
			EXPECT_GT(peak, 7500);
		}
	}
}

// The mixer's requests on the engine clock: sound decoded on without the
// pictures' clock, to the last sample, then none.
TEST_F(MoviePlayerTest, SoundDecodesOnRequestToItsEnd) {
	test::MovieSpec s;
	s.container = "avi";
	s.codec = "mjpeg";
	s.sound = "tone";
	s.frames = 6;  // 0.6 s: 26,460 frames of sound
	ASSERT_TRUE(test::WriteTestMovie(s, "s.avi"));
	MoviePlayer p;
	std::string reason;
	ASSERT_TRUE(OpenFile(p, "s.avi", kMovieDemuxers, reason)) << reason;
	EXPECT_FALSE(p.SoundExhausted());
	size_t samples = 0;
	int requests = 0;
	// Each true result must leave samples to take, or a caller looping on it would spin without
	// progress. Advance is not called here, so pictures met while reading for sound have to be
	// kept for later.
	while (p.DecodeMoreSound()) {
		std::vector<int16_t> part = p.TakeSound();
		ASSERT_FALSE(part.empty());
		samples += part.size();
		ASSERT_LT(++requests, 1000);
	}
	// The count is exact, 0.6 x 44,100 x 2 = 52,920 samples, so a tail left in the decoder would
	// show.
	EXPECT_EQ(samples, 2u * 26460);
	EXPECT_TRUE(p.SoundExhausted());
	EXPECT_FALSE(p.DecodeMoreSound());
	// The pictures are still there to be shown at their times.
	EXPECT_TRUE(p.Advance(0));
	EXPECT_FALSE(p.Ended(599));
	p.Advance(600);
	EXPECT_TRUE(p.Ended(600));
}

TEST_F(MoviePlayerTest, UnplayableInputs) {
	test::WriteFile("empty.mpg", "");
	test::WriteFile("random.mpg", std::string(4096, '\x5a') + "garbage");
	test::WriteFile("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nm.mpg\n#EXT-X-ENDLIST\n");
	test::WriteFile("list.ffconcat", "ffconcat version 1.0\nfile m.mpg\n");
	// The two playlists are well-formed text that names another file; they must be refused like
	// the empty and the random one.
	for (const char *name : {"empty.mpg", "random.mpg", "list.m3u8", "list.ffconcat"}) {
		MoviePlayer p;
		std::string reason;
		EXPECT_FALSE(OpenFile(p, name, kMovieDemuxers, reason)) << name;
		EXPECT_FALSE(reason.empty()) << name;
	}
	// `avi` opens AVI only.
	test::MovieSpec s;
	ASSERT_TRUE(test::WriteTestMovie(s, "m.mpg"));
	MoviePlayer p;
	std::string reason;
	EXPECT_FALSE(OpenFile(p, "m.mpg", kAviDemuxers, reason));
	// The same player is used again on purpose: a refused Open must leave it able to open a movie.
	EXPECT_TRUE(OpenFile(p, "m.mpg", kMovieDemuxers, reason)) << reason;
}

TEST_F(MoviePlayerTest, TruncatedPlaysWhatDecodesAndEnds) {
	test::MovieSpec s;
	s.pattern = "ladder";
	s.frames = 10;
	ASSERT_TRUE(test::WriteTestMovie(s, "m.mpg"));
	std::string bytes = test::ReadFile("m.mpg");
	test::WriteFile("cut.mpg", bytes.substr(0, bytes.size() / 2));
	MoviePlayer p;
	std::string reason;
	ASSERT_TRUE(OpenFile(p, "cut.mpg", kMovieDemuxers, reason)) << reason;
	int ms = 0;
	// ms stops at the first multiple of 10 where the player reports its end. Above 0 means
	// something played; the whole movie's 10 frames give the upper bound of 1000.
	for (; !p.Ended(ms); ms += 10) {
		p.Advance(ms);
		ASSERT_LT(ms, 5000);
	}
	EXPECT_GT(ms, 0);
	EXPECT_LE(ms, 1000);
}

TEST_F(MoviePlayerTest, RewindStartsAgain) {
	test::MovieSpec s;
	s.pattern = "ladder";
	s.frames = 4;
	ASSERT_TRUE(test::WriteTestMovie(s, "m.mpg"));
	MoviePlayer p;
	std::string reason;
	ASSERT_TRUE(OpenFile(p, "m.mpg", kMovieDemuxers, reason));
	p.Advance(350);
	EXPECT_TRUE(Near(Centre(p), {test::GreyStep(3), test::GreyStep(3), test::GreyStep(3)}, 3));
	// Rewind restarts the movie's time as well as its data: 350 ms showed frame 3, and 10 ms must
	// now show frame 0.
	ASSERT_TRUE(p.Rewind());
	p.Advance(10);
	EXPECT_TRUE(Near(Centre(p), {test::GreyStep(0), test::GreyStep(0), test::GreyStep(0)}, 3));
}

TEST_F(MoviePlayerTest, TooLargeFramesAreUnplayable) {
	test::MovieSpec s;
	s.codec = "mpeg4";
	s.container = "avi";
	// Only the width is extreme, and it is a whole number of 16-pixel blocks (257). The refusal
	// must come from Open, before any frame is requested.
	s.width = 4112;
	s.height = 16;
	s.frames = 1;
	ASSERT_TRUE(test::WriteTestMovie(s, "wide.avi"));
	MoviePlayer p;
	std::string reason;
	EXPECT_FALSE(OpenFile(p, "wide.avi", kMovieDemuxers, reason));
	EXPECT_EQ(reason, "the frames are too large");
}

}  // namespace
}  // namespace velmarin

namespace velmarin {
namespace {

// Damaged movies of every format: bytes changed at spread positions, cut at
// spread lengths. Each opens or is refused, and plays its first second (or
// to its end) without a fault; the sanitizer build runs this too.
TEST_F(MoviePlayerTest, DamagedMoviesPlayOrAreRefused) {
	struct Format {
		const char *container, *codec, *sound;
	};
	const Format formats[] = {{"mpeg", "mpeg1video", "tone"}, {"vob", "mpeg2video", "none"}, {"avi", "msvideo1", "none"},
	                          {"avi", "mpeg4", "tone"},       {"avi", "mjpeg", "mono"},     {"asf", "wmv2", "tone"}};
	uint32_t seed = 12345;
	// The fixed seed repeats the same damage on every run, so a failure can be reproduced. The
	// shift drops the low bits, which repeat after short periods in this kind of generator.
	auto next = [&seed] {
		seed = seed * 1103515245u + 12345u;
		return seed >> 8;
	};
	for (const Format &f : formats) {
		test::MovieSpec s;
		s.container = f.container;
		s.codec = f.codec;
		s.sound = f.sound;
		s.frames = 6;
		ASSERT_TRUE(test::WriteTestMovie(s, "src.bin"));
		const std::string original = test::ReadFile("src.bin");
		for (int round = 0; round < 24; ++round) {
			std::string bytes = original;
			// Every third round cuts the file, to any length from 0 to one byte short of whole.
			// The others overwrite up to 1 + round bytes, from one in round 0 to 23 in round 22.
			if (round % 3 == 2) {
				bytes.resize(next() % bytes.size());
			} else {
				for (int k = 0; k < 1 + round; ++k) bytes[next() % bytes.size()] = static_cast<char>(next());
			}
			test::WriteFile("bad.bin", bytes);
			MoviePlayer p;
			std::string reason;
			// A refusal is a valid outcome here, so the round simply ends.
			if (!OpenFile(p, "bad.bin", kMovieDemuxers, reason)) continue;
			// The limit of 1000 ms matters because damaged time stamps could put the end very far
			// away.
			for (int ms = 0; ms <= 1000 && !p.Ended(ms); ms += 20) {
				p.Advance(ms);
				p.TakeSound();
				Surface window = CreateSurface(80, 60);
				// The rectangle spans x from -5 to 85 on an 80-pixel window, so drawing is clipped
				// on both sides. The result is ignored, as a damaged movie may have no picture to
				// draw.
				p.DrawInto(window, MovieRect{-5, 3, 90, 50});
			}
		}
	}
}

}  // namespace
}  // namespace velmarin
