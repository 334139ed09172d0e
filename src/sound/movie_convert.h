// sound/movie_convert.h: the window's colour converter for the common movie
// frame forms, 4:2:0 planes (MPEG-1/2, MPEG-4 part 2, WMV, most AVI codecs),
// into blue-green-red rows.
//
// The arithmetic (16-bit lanes, 6 bits of fraction; BT.601 as the frames
// carry it, studio or full range) is the same in the plain loop and in the
// vector forms, so every processor gives the same bytes:
//   y' = mulhrs((Y - o) * 128, cy)        mulhrs(a, b) = (a * b + 2^14) >> 15
//   u' = (U - 128) * 256, v' = (V - 128) * 256
//   B = sat(y' + mulhrs(u', cb) + 32) >> 6
//   G = sat(y' + mulhrs(u', cgu) + mulhrs(v', cgv) + 32) >> 6
//   R = sat(y' + mulhrs(v', cr) + 32) >> 6
// with sat() saturating to 16 bits and the result clamped to 0-255. Chroma
// samples cover 2 x 2 pixels (no interpolation).
#pragma once
#include <cstddef>
#include <cstdint>

namespace velmarin {

struct YuvCoefficients {
	int16_t offset;  // o: 16 (studio range) or 0 (full range)
	int16_t cy, cb, cgu, cgv, cr;
};

// BT.601 for studio-range (16-235) and full-range (0-255) frames.
YuvCoefficients Bt601Coefficients(bool fullRange);

struct YuvPlanes {
	const uint8_t *y, *u, *v;
	ptrdiff_t yStride, uStride, vStride;
	int width, height;
};

// The vector forms of the converter; the processor at hand runs the widest
// it reports (asked once).
enum class YuvVectors { Plain, Avx2, Avx512 };
YuvVectors YuvVectorsAtHand();
// Caps the forms YuvVectorsAtHand() reports, process-wide (benchmarks
// measure the narrower forms with it).
void LimitYuvVectors(YuvVectors widest);

// Converts the frame into rows of 3-byte pixels: row r of the frame goes to
// top + r * stride (a negative stride writes the rows bottom-up). `forms` is
// the widest vector form to use (tests choose; never wider than at hand).
void ConvertYuv420(const YuvPlanes &frame, const YuvCoefficients &c, uint8_t *top, ptrdiff_t stride,
                   YuvVectors forms = YuvVectorsAtHand());

// The plain loop alone (the reference the vector forms must match).
void ConvertYuv420Plain(const YuvPlanes &frame, const YuvCoefficients &c, uint8_t *top, ptrdiff_t stride);

#if defined(__x86_64__)
namespace avx2 {
// Converts pixels [0, n) of two rows sharing one chroma row, n a multiple of 32
// (`row1`/`dst1` may be null for a last row alone).
void ConvertRowPair(const uint8_t *row0, const uint8_t *row1, const uint8_t *u, const uint8_t *v, int n,
                    const YuvCoefficients &c, uint8_t *dst0, uint8_t *dst1);
}  // namespace avx2
namespace avx512 {
// The same, n a multiple of 64.
void ConvertRowPair(const uint8_t *row0, const uint8_t *row1, const uint8_t *u, const uint8_t *v, int n,
                    const YuvCoefficients &c, uint8_t *dst0, uint8_t *dst1);
}  // namespace avx512
#endif

}  // namespace velmarin
