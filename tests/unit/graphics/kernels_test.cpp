// The vector forms of the drawing kernels must give exactly the bytes of the
// scalar forms, on every length (the tails past the last 16-byte block) and
// at every level; and the scalar forms must follow floor(a * b / 255).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/effect_kernels.h"

namespace velmarin {
namespace {

std::vector<uint8_t> Random(std::mt19937 &gen, int n) {
	std::vector<uint8_t> v(static_cast<size_t>(n));
	for (uint8_t &b : v) b = static_cast<uint8_t>(gen());
	return v;
}

int M(int a, int b) { return a * b / 255; }

TEST(Kernels, VectorFormsGiveTheScalarBytes) {
	std::mt19937 gen(12345);
	for (int n : {0, 1, 3, 15, 16, 17, 31, 33, 48, 255, 1923}) {
		for (int round = 0; round < 20; ++round) {
			SCOPED_TRACE("length " + std::to_string(n) + " round " + std::to_string(round));
			auto src = Random(gen, n), dst = Random(gen, n), w = Random(gen, n), old = Random(gen, n);
			int level = static_cast<int>(gen() % 256);
			int phase = static_cast<int>(gen() % 2);
			auto a = dst, b = dst;
			kernels::BlendWeighted(a.data(), src.data(), w.data(), n);
			kernels::scalar::BlendWeighted(b.data(), src.data(), w.data(), n);
			EXPECT_EQ(a, b) << "BlendWeighted";
			a = b = dst;
			kernels::BlendConstant(a.data(), src.data(), level, n);
			kernels::scalar::BlendConstant(b.data(), src.data(), level, n);
			EXPECT_EQ(a, b) << "BlendConstant";
			a = b = dst;
			kernels::AddWeighted(a.data(), src.data(), w.data(), n);
			kernels::scalar::AddWeighted(b.data(), src.data(), w.data(), n);
			EXPECT_EQ(a, b) << "AddWeighted";
			a = b = dst;
			kernels::FadeAlternate(a.data(), src.data(), old.data(), level, phase, n);
			kernels::scalar::FadeAlternate(b.data(), src.data(), old.data(), level, phase, n);
			EXPECT_EQ(a, b) << "FadeAlternate";
			a = b = dst;
			kernels::Invert(a.data(), n);
			kernels::scalar::Invert(b.data(), n);
			EXPECT_EQ(a, b) << "Invert";
		}
	}
}

TEST(Kernels, ScalarFormsFollowTheBlendFormulas) {
	std::mt19937 gen(7);
	const int n = 64;
	auto src = Random(gen, n), dst = Random(gen, n), w = Random(gen, n), old = Random(gen, n);
	auto out = dst;
	kernels::scalar::BlendWeighted(out.data(), src.data(), w.data(), n);
	for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], M(src[i], 255 - w[i]) + M(dst[i], w[i])) << i;
	out = dst;
	kernels::scalar::AddWeighted(out.data(), src.data(), w.data(), n);
	for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], std::min(255, M(dst[i], w[i]) + src[i])) << i;
	out = dst;
	kernels::scalar::FadeAlternate(out.data(), src.data(), old.data(), 100, 1, n);
	for (int i = 0; i < n; ++i)
		EXPECT_EQ(out[i], i % 2 == 1 ? M(100, src[i]) + M(155, old[i]) : dst[i]) << i;
}

TEST(Kernels, MonochromeTintsTheAverageGrey) {
	uint8_t px[6] = {30, 60, 91, 255, 255, 255};
	kernels::Monochrome(px, 2, 0, 0, 255);  // a red tint
	EXPECT_EQ(px[0], 0);
	EXPECT_EQ(px[1], 0);
	EXPECT_EQ(px[2], (30 + 60 + 91) / 3);
	EXPECT_EQ(px[5], 255);
}

}  // namespace
}  // namespace velmarin
