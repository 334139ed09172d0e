// Frame times, the movie rectangle, the stretch and the movie sound's gain.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "sound/movie_frame.h"

namespace velmarin {
namespace {

TEST(FrameClock, TimesTable) {
	struct Row {
		const char *what;
		std::vector<std::optional<int64_t>> stamps;
		std::vector<int64_t> times;
	};
	const Row rows[] = {
		{"plain", {0, 100, 200}, {0, 100, 200}},
		{"non-zero start", {5000, 5100, 5200}, {0, 100, 200}},
		{"missing stamps", {std::nullopt, std::nullopt, 300}, {0, 100, 300}},
		{"missing in the middle", {0, std::nullopt, 200}, {0, 100, 200}},
		{"reordered", {0, 300, 200, 400}, {0, 300, 400, 400 + 100}},
		{"stamp equal to before", {0, 0, 0}, {0, 100, 200}},
		{"a stamp before the first", {1000, 900}, {0, 100}},
	};
	for (const Row &r : rows) {
		FrameClock c;
		std::vector<int64_t> got;
		for (const auto &s : r.stamps) got.push_back(c.Next(s, 100));
		EXPECT_EQ(got, r.times) << r.what;
	}
}

TEST(FrameClock, DurationAtLeastOne) {
	FrameClock c;
	EXPECT_EQ(c.Next(std::nullopt, 0), 0);
	EXPECT_EQ(c.Next(std::nullopt, 0), 1);
}

TEST(MovieRect, ClipTable) {
	struct Row {
		MovieRect r;
		MovieClip c;
	};
	const Row rows[] = {
		{{0, 0, 640, 480}, {0, 0, 640, 480}},
		{{80, 60, 480, 360}, {80, 60, 560, 420}},
		{{-10, -20, 100, 100}, {0, 0, 90, 80}},
		{{600, 450, 100, 100}, {600, 450, 640, 480}},
		{{640, 0, 10, 10}, {}},
		{{0, 0, 0, 10}, {}},
		{{0, 0, -5, 10}, {}},
		{{2147483000, 0, 2147483000, 10}, {}},
		{{-2147483647, -2147483647, 2147483647, 2147483647}, {0, 0, 0, 0}},
		{{-100000, -100000, 2000000000, 2000000000}, {0, 0, 640, 480}},
	};
	for (const Row &r : rows) EXPECT_EQ(ClipMovieRect(r.r, 640, 480), r.c) << r.r.x << "," << r.r.y;
}

// A frame of given BGR pixels, rows top-down.
struct TestFrame {
	int w, h;
	std::vector<uint8_t> px;
	FrameImage View() const { return FrameImage{px.data(), w, h, w * 3}; }
};

TEST(StretchFrame, SameSizeCopies) {
	TestFrame f{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
	Surface s = CreateSurface(4, 4);
	StretchFrame(f.View(), MovieRect{1, 1, 2, 2}, s);
	EXPECT_EQ(s.Row(1)[3], 1);
	EXPECT_EQ(s.Row(1)[6 + 2], 6);
	EXPECT_EQ(s.Row(2)[3 + 1], 8);
	EXPECT_EQ(s.Row(2)[6 + 2], 12);
	EXPECT_EQ(s.Row(0)[3], 0);  // outside the rectangle: untouched
	EXPECT_EQ(s.Row(3)[3], 0);
}

TEST(StretchFrame, BilinearDoubling) {
	// Two pixels 0 and 200 across, stretched to 4: samples at -0.25, 0.25,
	// 0.75, 1.25 of the source, clamped: 0, 50, 150, 200.
	TestFrame f{2, 1, {0, 0, 0, 200, 200, 200}};
	Surface s = CreateSurface(4, 1);
	StretchFrame(f.View(), MovieRect{0, 0, 4, 1}, s);
	EXPECT_EQ(s.Row(0)[0], 0);
	EXPECT_EQ(s.Row(0)[3], 50);
	EXPECT_EQ(s.Row(0)[6], 150);
	EXPECT_EQ(s.Row(0)[9], 200);
}

TEST(StretchFrame, OnlyTheOnScreenPart) {
	// Left half off the screen: the on-screen pixels are those of the whole
	// stretch, not of a stretch of the visible part.
	TestFrame f{2, 1, {0, 0, 0, 200, 200, 200}};
	Surface s = CreateSurface(2, 1);
	StretchFrame(f.View(), MovieRect{-2, 0, 4, 1}, s);
	EXPECT_EQ(s.Row(0)[0], 150);
	EXPECT_EQ(s.Row(0)[3], 200);
	// A huge rectangle over a small screen costs only the screen.
	Surface t = CreateSurface(3, 3);
	StretchFrame(f.View(), MovieRect{-1000000000, -1000000000, 2000000000, 2000000000}, t);
	EXPECT_EQ(t.Row(1)[0], 100);
}

TEST(MovieGain, Levels) {
	EXPECT_DOUBLE_EQ(MovieGain(0), 1.0);
	EXPECT_NEAR(MovieGain(40), std::pow(10.0, -0.5), 1e-12);
	EXPECT_NEAR(MovieGain(40), 0.3162, 1e-4);
	EXPECT_DOUBLE_EQ(MovieGain(100), 0.0);
	EXPECT_DOUBLE_EQ(MovieGain(120), 0.0);
}

}  // namespace
}  // namespace velmarin
