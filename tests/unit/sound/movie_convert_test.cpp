// The window's colour converter: every vector form against the plain loop,
// the plain loop against the BT.601 formula and libswscale, and the player
// drawing through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "sound/movie_convert.h"
#include "sound/movie_player.h"
#include "support/movie_encode.h"
#include "support/temp_folder.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace velmarin {
namespace {

// Random 4:2:0 planes with rows wider than the picture (padding filled too).
struct Planes {
	int width, height;
	ptrdiff_t yStride, cStride;
	std::vector<uint8_t> y, u, v;
	Planes(int w, int h, uint32_t seed) : width(w), height(h), yStride(w + 13), cStride((w + 1) / 2 + 7) {
		std::mt19937 r(seed);
		y.resize(static_cast<size_t>(yStride) * h);
		u.resize(static_cast<size_t>(cStride) * ((h + 1) / 2));
		v.resize(u.size());
		for (auto *p : {&y, &u, &v})
			for (uint8_t &b : *p) b = static_cast<uint8_t>(r());
	}
	YuvPlanes View() const { return YuvPlanes{y.data(), u.data(), v.data(), yStride, cStride, cStride, width, height}; }
};

std::vector<YuvVectors> FormsAtHand() {
	std::vector<YuvVectors> forms{YuvVectors::Plain};
	if (YuvVectorsAtHand() >= YuvVectors::Avx2) forms.push_back(YuvVectors::Avx2);
	if (YuvVectorsAtHand() >= YuvVectors::Avx512) forms.push_back(YuvVectors::Avx512);
	return forms;
}

TEST(MovieConvert, EveryVectorFormMatchesThePlainLoop) {
	// Widths around both vector steps (the overlapped last block, an odd
	// last pixel), heights with a last row alone; rows written bottom-up.
	const int widths[] = {1, 2, 31, 32, 33, 34, 63, 64, 65, 66, 95, 96, 97, 127, 128, 129, 130, 800, 801};
	const int heights[] = {1, 2, 3, 6};
	uint32_t seed = 1;
	for (YuvVectors forms : FormsAtHand())
		for (bool full : {false, true})
			for (int w : widths)
				for (int h : heights) {
					Planes p(w, h, seed++);
					YuvCoefficients c = Bt601Coefficients(full);
					ptrdiff_t stride = w * 3 + 5;
					// A guard byte past every row: nothing is written outside the picture.
					std::vector<uint8_t> want(static_cast<size_t>(stride) * h, 0xA5), got(want);
					ConvertYuv420Plain(p.View(), c, want.data() + (h - 1) * stride, -stride);
					ConvertYuv420(p.View(), c, got.data() + (h - 1) * stride, -stride, forms);
					ASSERT_EQ(got, want) << "form " << static_cast<int>(forms) << " full " << full << " " << w << "x" << h;
				}
}

// The BT.601 formula in floating point.
std::array<double, 3> Formula(int Y, int U, int V, bool full) {
	double y = full ? Y : (Y - 16) * 255.0 / 219.0, s = full ? 1.0 : 255.0 / 224.0;
	double u = (U - 128) * s, v = (V - 128) * s;
	return {y + 1.772 * u, y - 0.344136 * u - 0.714136 * v, y + 1.402 * v};
}

TEST(MovieConvert, PlainLoopIsTheFormula) {
	for (bool full : {false, true}) {
		YuvCoefficients c = Bt601Coefficients(full);
		int worst = 0;
		for (int Y = 0; Y < 256; Y += 3)
			for (int U = 0; U < 256; U += 5)
				for (int V = 0; V < 256; V += 5) {
					// One 2 x 1 frame, the chroma sample shared by both pixels.
					uint8_t y[2] = {static_cast<uint8_t>(Y), static_cast<uint8_t>(Y)}, u = static_cast<uint8_t>(U),
					        v = static_cast<uint8_t>(V), out[6];
					ConvertYuv420Plain(YuvPlanes{y, &u, &v, 2, 1, 1, 2, 1}, c, out, 6);
					std::array<double, 3> f = Formula(Y, U, V, full);
					for (int k = 0; k < 3; ++k) {
						int want = static_cast<int>(std::lround(std::clamp(f[k], 0.0, 255.0)));
						worst = std::max(worst, std::abs(out[k] - want));
						ASSERT_EQ(out[k], out[3 + k]);
					}
				}
		EXPECT_LE(worst, 1) << "full " << full;
	}
	// Black, white and the saturated corners exactly.
	struct Case {
		bool full;
		uint8_t y, u, v, b, g, r;
	};
	const Case cases[] = {{false, 16, 128, 128, 0, 0, 0},        {false, 235, 128, 128, 255, 255, 255},
	                      {true, 0, 128, 128, 0, 0, 0},          {true, 255, 128, 128, 255, 255, 255},
	                      {false, 255, 255, 255, 255, 125, 255}, {false, 0, 0, 0, 0, 136, 0}};
	for (const Case &k : cases) {
		uint8_t y = k.y, u = k.u, v = k.v, out[3];
		for (YuvVectors forms : FormsAtHand()) {
			// 64 equal pixels reach the vector forms too.
			std::vector<uint8_t> ys(64, y), us(32, u), vs(32, v), px(64 * 3);
			ConvertYuv420(YuvPlanes{ys.data(), us.data(), vs.data(), 64, 32, 32, 64, 1}, Bt601Coefficients(k.full),
			              px.data(), 64 * 3, forms);
			for (int i = 0; i < 64; ++i)
				EXPECT_EQ((std::array<int, 3>{px[i * 3], px[i * 3 + 1], px[i * 3 + 2]}), (std::array<int, 3>{k.b, k.g, k.r}))
				    << int(y) << " " << int(u) << " " << int(v) << " form " << static_cast<int>(forms);
		}
		ConvertYuv420Plain(YuvPlanes{&y, &u, &v, 1, 1, 1, 1, 1}, Bt601Coefficients(k.full), out, 3);
		EXPECT_EQ(out[0], k.b);
	}
}

TEST(MovieConvert, NearLibswscale) {
	// libswscale's unscaled converter (what the window used before) takes
	// one chroma sample for 2 x 2 pixels too; the two stay within three levels.
	for (bool full : {false, true}) {
		Planes p(160, 90, 99);
		std::vector<uint8_t> ours(160 * 3 * 90), theirs(ours.size());
		ConvertYuv420(p.View(), Bt601Coefficients(full), ours.data(), 160 * 3);
		SwsContext *sws = sws_getContext(160, 90, full ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P, 160, 90, AV_PIX_FMT_BGR24,
		                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
		ASSERT_NE(sws, nullptr);
		const uint8_t *src[4] = {p.y.data(), p.u.data(), p.v.data(), nullptr};
		int srcStride[4] = {static_cast<int>(p.yStride), static_cast<int>(p.cStride), static_cast<int>(p.cStride), 0};
		uint8_t *dst[4] = {theirs.data(), nullptr, nullptr, nullptr};
		int dstStride[4] = {160 * 3, 0, 0, 0};
		sws_scale(sws, src, srcStride, 0, 90, dst, dstStride);
		sws_freeContext(sws);
		int worst = 0;
		for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(ours[i] - theirs[i]));
		EXPECT_LE(worst, 3) << "full " << full;
	}
}

class MovieConvertPlayerTest : public test::InTempFolder {};

TEST_F(MovieConvertPlayerTest, WindowPictureNearTheExactOneAndInsideItsRectangle) {
	// Red then blue, odd-sized, drawn at its size (once flush with the top
	// right corner, the last bytes of the picture) and stretched, by the
	// window's converter and by the exact one (which blends chroma samples,
	// so the frames are plain colours). Nothing outside the rectangle changes.
	test::MovieSpec s;
	s.width = 130;
	s.height = 98;
	s.frames = 3;
	ASSERT_TRUE(test::WriteTestMovie(s, "m.mpg"));
	const MovieRect rects[] = {{3, 5, 130, 98}, {70, 0, 130, 98}, {10, 20, 150, 100}};
	Surface picture[2][3];
	for (int exact = 0; exact < 2; ++exact) {
		MemberStream st;
		ASSERT_TRUE(st.file.Open("m.mpg"));
		st.size = st.decodedLength = st.file.size;
		MoviePlayer p;
		p.SetExactColours(exact == 1);
		std::string reason;
		ASSERT_TRUE(p.Open(std::move(st), kMovieDemuxers, reason)) << reason;
		ASSERT_TRUE(p.Advance(150));
		for (int k = 0; k < 3; ++k) {
			Surface &w = picture[exact][k];
			w = CreateSurface(200, 150);
			ASSERT_TRUE(p.DrawInto(w, rects[k]));
			const MovieRect &r = rects[k];
			for (int y = 0; y < w.height; ++y)
				for (int x = 0; x < w.width; ++x) {
					const uint8_t *px = w.Row(y) + x * 3;
					bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
					int want[3] = {255, 0, 0};  // the blue frame
					for (int i = 0; i < 3; ++i)
						ASSERT_NEAR(px[i], inside ? want[i] : 0, inside ? 3 : 0)
						    << "exact " << exact << " rect " << k << " at " << x << "," << y;
				}
		}
	}
	for (int k = 0; k < 3; ++k) {
		int worst = 0;
		const auto &a = picture[0][k].pixels, &b = picture[1][k].pixels;
		for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
		EXPECT_LE(worst, 2) << "rect " << k;
	}
}

}  // namespace
}  // namespace velmarin
