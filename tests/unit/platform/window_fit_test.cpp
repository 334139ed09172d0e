// The window's start size and the picture's placement: the factor that fits
// the desktop, the asked sizes before it, and the mouse mapped back exactly.
#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace velmarin::platform {
namespace {

TEST(WindowFit, StartFactorIsTheLargestWholeFactorWithin80PercentOfTheDesktop) {
	struct Row {
		Size logical, usable;
		int factor;
	} rows[] = {
	    {{320, 260}, {1920, 1080}, 3},                                 // 960x780 fits 1536x864; 4x (1040 rows) does not
	    {{320, 260}, {3840, 2160}, 6},                                 // 1920x1560 fits 3072x1728; 7x (1820 rows) does not
	    {{320, 260}, {2560, 1440}, 4}, {{640, 500}, {1920, 1080}, 1},  // 2x is 1000 rows, over 864
	    {{640, 500}, {3840, 2160}, 3}, {{800, 620}, {1920, 1080}, 1},
	    {{800, 620}, {1024, 768}, 1},                                 // nothing fits: still 1x
	    {{400, 320}, {1280, 800}, 2},  {{320, 260}, {1200, 975}, 3},  // exactly 80% on both sides
	    {{320, 260}, {1199, 975}, 2},                                 // one point less
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(std::to_string(r.logical.w) + "x" + std::to_string(r.logical.h) + " on " + std::to_string(r.usable.w) +
		             "x" + std::to_string(r.usable.h));
		EXPECT_EQ(StartFactor(r.logical, r.usable), r.factor);
	}
}

TEST(WindowFit, AskedSizesComeBeforeTheFit) {
	Size logical{320, 260}, usable{1920, 1080};
	EXPECT_EQ(StartWindowSize(logical, usable, {}), (Size{960, 780}));
	SizeRequest scale1;
	scale1.scale = 1;
	EXPECT_EQ(StartWindowSize(logical, usable, scale1), (Size{320, 260}));
	SizeRequest window;
	window.window = Size{1000, 700};
	window.scale = 2;
	window.remembered = Size{500, 400};
	EXPECT_EQ(StartWindowSize(logical, usable, window), (Size{1000, 700}));
	SizeRequest remembered;
	remembered.remembered = Size{500, 400};
	EXPECT_EQ(StartWindowSize(logical, usable, remembered), (Size{500, 400}));
	remembered.scale = 2;
	EXPECT_EQ(StartWindowSize(logical, usable, remembered), (Size{640, 520}));
}

TEST(WindowFit, PlacementKeepsTheAspect) {
	struct Row {
		Size output;
		ScaleFilter filter;
		Placement expected;
	} rows[] = {
	    {{960, 780}, ScaleFilter::Auto, {0, 0, 960, 780, {320, 260}, true}},
	    {{960, 780}, ScaleFilter::Sharp, {0, 0, 960, 780, {320, 260}, true}},
	    {{1920, 1560}, ScaleFilter::Smooth, {0, 0, 1920, 1560, {320, 260}, true}},  // HiDPI 2x of 3x
	    {{1000, 700}, ScaleFilter::Auto, {69, 0, 862, 700, {320, 260}, false}},
	    {{1000, 700}, ScaleFilter::Sharp, {180, 90, 640, 520, {320, 260}, true}},
	    {{1000, 900}, ScaleFilter::Smooth, {0, 43, 1000, 813, {320, 260}, false}},
	    {{200, 200}, ScaleFilter::Sharp, {0, 18, 200, 163, {320, 260}, false}},  // below 1x: the fraction
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(std::to_string(r.output.w) + "x" + std::to_string(r.output.h) + " " + FilterName(r.filter));
		EXPECT_EQ(PlaceScreen(r.output, Size{320, 260}, r.filter), r.expected);
	}
	EXPECT_TRUE(NearestSampling(PlaceScreen({960, 780}, {320, 260}, ScaleFilter::Smooth), ScaleFilter::Smooth));
	EXPECT_FALSE(NearestSampling(PlaceScreen({1000, 700}, {320, 260}, ScaleFilter::Smooth), ScaleFilter::Smooth));
	EXPECT_TRUE(NearestSampling(PlaceScreen({1000, 700}, {320, 260}, ScaleFilter::Sharp), ScaleFilter::Sharp));
}

// Every logical pixel's centre maps back to that pixel, and every output
// pixel to the logical pixel whose area holds its centre.
TEST(WindowFit, MouseMapsBackExactlyAtEveryScale) {
	const Size logical{320, 260};
	for (Size out : {Size{960, 780}, Size{1000, 700}, Size{487, 611}, Size{320, 260}, Size{1920, 1560}}) {
		for (ScaleFilter f : {ScaleFilter::Sharp, ScaleFilter::Smooth}) {
			Placement p = PlaceScreen(out, logical, f);
			SCOPED_TRACE(std::to_string(out.w) + "x" + std::to_string(out.h) + " " + FilterName(f));
			for (int y = 0; y < logical.h; y += 7)
				for (int x = 0; x < logical.w; x += 5) {
					double ox, oy;
					LogicalToOutput(p, x, y, ox, oy);
					int lx, ly;
					OutputToLogical(p, ox, oy, lx, ly);
					ASSERT_EQ(lx, x);
					ASSERT_EQ(ly, y);
				}
			for (int ox = 0; ox < out.w; ox += 3) {
				int lx, ly;
				OutputToLogical(p, ox + 0.5, p.y + 0.5, lx, ly);
				double left = p.x + static_cast<double>(lx) * p.w / logical.w;
				double right = p.x + static_cast<double>(lx + 1) * p.w / logical.w;
				ASSERT_LE(left, ox + 0.5);
				ASSERT_GT(right, ox + 0.5);
			}
		}
	}
	// Left of the picture and above it the positions are negative.
	Placement p = PlaceScreen({1000, 700}, logical, ScaleFilter::Sharp);
	int lx, ly;
	OutputToLogical(p, p.x - 0.5, p.y - 0.5, lx, ly);
	EXPECT_EQ(lx, -1);
	EXPECT_EQ(ly, -1);
}

TEST(WindowFit, ParsesSizesAndFilters) {
	EXPECT_EQ(ParseSize("1280x960"), (Size{1280, 960}));
	EXPECT_EQ(ParseSize("1280X960"), (Size{1280, 960}));
	for (const char *bad : {"", "x", "1280", "1280x", "x960", "0x960", "-1x960", "1280x960x1", "99999x1", "12a0x960"})
		EXPECT_FALSE(ParseSize(bad)) << bad;
	EXPECT_EQ(ParseFilter("sharp"), ScaleFilter::Sharp);
	EXPECT_EQ(ParseFilter("smooth"), ScaleFilter::Smooth);
	EXPECT_FALSE(ParseFilter("auto"));
	EXPECT_FALSE(ParseFilter("Sharp"));
}

}  // namespace
}  // namespace velmarin::platform
