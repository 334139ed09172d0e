// Transformed drawing against a floating-point reference of the same
// mapping: a wrong sign turns pictures the wrong way, a wrong centre or
// rounding shifts them, and a missed bounding box cuts corners off.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "graphics/transform.h"

namespace velmarin {
namespace {

// Both sizes are odd, so the halves 18 and 11 name the middle pixel. They also keep the colour
// codes within a byte: 6 * 36 + 1 = 217 and 10 * 22 + 1 = 221.
constexpr int kW = 37, kH = 23;

// Every source pixel tells its own place: red 6x + 1, green 10y + 1, blue 200.
Picture CoordinatePicture() {
	Picture p;
	p.surface = CreateSurface(kW, kH);
	p.mode = kModeCopy;
	for (int y = 0; y < kH; ++y)
		for (int x = 0; x < kW; ++x) {
			uint8_t *px = p.surface.Row(y) + 3 * x;
			px[0] = 200, px[1] = static_cast<uint8_t>(10 * y + 1), px[2] = static_cast<uint8_t>(6 * x + 1);
		}
	return p;
}

struct Reference {
	double a, b, c, d;  // destination offset to source offset
};

// Draws the coordinate picture at (120,120) and, for each destination pixel, checks that its
// colour names the source pixel the reference maps it to.
void Compare(const InverseMap &m, const Reference &r) {
	Picture p = CoordinatePicture();
	Surface dst = CreateSurface(240, 240);
	DrawTransformed(p, dst, 120, 120, m);
	int inside = 0, nearMisses = 0;
	for (int y = 0; y < dst.height; ++y)
		for (int x = 0; x < dst.width; ++x) {
			const double dx = x - 120, dy = y - 120;
			const double u = kW / 2 + r.a * dx + r.b * dy, v = kH / 2 + r.c * dx + r.d * dy;
			// The floor of u + 0.5 takes halves upwards on both sides of zero, while lround alone
			// would send -0.5 to -1. Here lround only converts to an integer.
			const long sx = std::lround(std::floor(u + 0.5)), sy = std::lround(std::floor(v + 0.5));
			const bool want = sx >= 0 && sx < kW && sy >= 0 && sy < kH;
			const uint8_t *px = dst.Row(y) + 3 * x;
			// The destination starts black, so the constant blue of 200 marks a drawn pixel.
			const bool drawn = px[0] == 200;
			// Near a pixel edge the 16.16 steps may land one pixel over.
			const bool edge = std::fabs(u + 0.5 - std::floor(u + 0.5) - 0.5) > 0.49 ||
			                  std::fabs(v + 0.5 - std::floor(v + 0.5) - 0.5) > 0.49;
			if (want) ++inside;
			if (want != drawn) {
				ASSERT_TRUE(edge) << "pixel (" << x << "," << y << ") drawn " << drawn;
				++nearMisses;
				continue;
			}
			if (!drawn) continue;
			const long gx = (px[2] - 1) / 6, gy = (px[1] - 1) / 10;
			if (gx != sx || gy != sy) {
				ASSERT_TRUE(edge && std::abs(gx - sx) <= 1 && std::abs(gy - sy) <= 1)
					<< "pixel (" << x << "," << y << ") from (" << gx << "," << gy << ") want (" << sx << "," << sy << ")";
				++nearMisses;
			}
		}
	EXPECT_GT(inside, 0);
	// The 851 source pixels drawn at full size allow 4 misses.
	EXPECT_LE(nearMisses * 200, inside) << "more than 0.5% of the pixels off by one";
}

TEST(TransformedDrawing, ScaleAndAngleMatchTheReference) {
	const int rows[][3] = {{100, 100, 0},  {100, 100, 30},  {100, 100, 90}, {100, 100, 180}, {100, 100, -45},
	                       {150, 70, 77},  {33, 250, -120}, {200, 200, 200}, {-100, 100, 10}, {100, -50, 0}};
	for (const auto &r : rows) {
		SCOPED_TRACE(testing::Message() << r[0] << "% x " << r[1] << "% at " << r[2] << " degrees");
		// The reference goes from destination to source, so the scales are inverted: 200% gives a
		// factor of 0.5. At 90 degrees u = 18 + dy and v = 11 - dx, which puts the source's left
		// edge on top, a clockwise turn.
		const double a = r[2] * M_PI / 180;
		Compare(ScaleRotateMap(r[0], r[1], r[2]), {std::cos(a) * 100 / r[0], std::sin(a) * 100 / r[0],
		                                           -std::sin(a) * 100 / r[1], std::cos(a) * 100 / r[1]});
	}
}

TEST(TransformedDrawing, MatrixMatchesTheReference) {
	const int rows[][4] = {{1000, 0, 0, 1000}, {-1000, 0, 0, 1000}, {700, -300, 200, 900}, {0, 1000, -1000, 0},
	                       {2500, 0, 0, 400}};
	for (const auto &r : rows) {
		SCOPED_TRACE(testing::Message() << r[0] << " " << r[1] << " / " << r[2] << " " << r[3]);
		// Entries are thousandths of the forward matrix, and the reference is its inverse.
		const double a = r[0] / 1000.0, b = r[1] / 1000.0, c = r[2] / 1000.0, d = r[3] / 1000.0, det = a * d - b * c;
		Compare(MatrixMap(r[0], r[1], r[2], r[3]), {d / det, -b / det, -c / det, a / det});
	}
}

TEST(TransformedDrawing, DegenerateMapsDrawNothing) {
	EXPECT_FALSE(ScaleRotateMap(0, 100, 30).valid);
	EXPECT_FALSE(ScaleRotateMap(100, 0, 30).valid);
	EXPECT_FALSE(MatrixMap(1000, 1000, 1000, 1000).valid);
	EXPECT_FALSE(MatrixMap(31, 0, 0, 31).valid);  // determinant 0.000961
	EXPECT_TRUE(MatrixMap(32, 0, 0, 32).valid);   // 0.001024
	Picture p = CoordinatePicture();
	Surface dst = CreateSurface(50, 50);
	// An invalid map may be passed in; the drawing then leaves every byte as it was.
	DrawTransformed(p, dst, 25, 25, MatrixMap(1000, 1000, 1000, 1000));
	for (uint8_t b : dst.pixels) ASSERT_EQ(b, 0);
}

// A centre far off the screen: the destination offset from it needs 64 bits.
// A 65536-pixel row mirrored at scale -10,000,000% steps -1/65536 of a source
// pixel per destination pixel (100 / -10^7 * 65536 = -0.655, rounded to -1).
// Centred at x = -2^31, destination x (0..7) lies 2^31 + x to its right, so
// source x = (32768 * 65536 - (2^31 + x) + 32768) >> 16 = (32768 - x) >> 16 = 0:
// every pixel takes source pixel 0.
TEST(TransformedDrawing, OffsetsFromAFarCentreDoNotWrap) {
	Picture p;
	p.surface = CreateSurface(65536, 1);
	p.mode = kModeCopy;
	for (size_t i = 0; i < p.surface.pixels.size(); ++i) p.surface.pixels[i] = 9;
	uint8_t *first = p.surface.Row(0);
	first[0] = 3, first[1] = 2, first[2] = 1;
	Surface dst = CreateSurface(8, 1);
	DrawTransformed(p, dst, INT32_MIN, 0, ScaleRotateMap(-10000000, 100, 0));
	for (int x = 0; x < 8; ++x) {
		const uint8_t *px = dst.Row(0) + 3 * x;
		EXPECT_EQ(px[0] * 65536 + px[1] * 256 + px[2], 3 * 65536 + 2 * 256 + 1) << "x " << x;
	}
}

}  // namespace
}  // namespace velmarin
