// sound/movie_convert.cpp: the plain loop of the window's colour converter
// and the choice of the vector form.
#include "sound/movie_convert.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace velmarin {

namespace {

int16_t Q(double v) { return static_cast<int16_t>(std::lround(v)); }

int32_t MulHrs(int32_t a, int32_t b) { return (a * b + 0x4000) >> 15; }
int32_t Sat16(int32_t v) { return std::clamp(v, -32768, 32767); }
uint8_t Pack(int32_t v) { return static_cast<uint8_t>(std::clamp(Sat16(v) >> 6, 0, 255)); }

struct Chroma {
	int32_t b, g, r;  // with the rounding added
};

Chroma ChromaTerms(uint8_t U, uint8_t V, const YuvCoefficients &c) {
	int32_t u = (U - 128) * 256, v = (V - 128) * 256;
	return Chroma{MulHrs(u, c.cb) + 32, MulHrs(u, c.cgu) + MulHrs(v, c.cgv) + 32, MulHrs(v, c.cr) + 32};
}

void Pixel(uint8_t Y, const Chroma &ch, const YuvCoefficients &c, uint8_t *out) {
	int32_t y = MulHrs((Y - c.offset) * 128, c.cy);
	out[0] = Pack(y + ch.b);
	out[1] = Pack(y + ch.g);
	out[2] = Pack(y + ch.r);
}

// Pixels [from, to) of one row.
void PlainRow(const uint8_t *row, const uint8_t *u, const uint8_t *v, int from, int to, const YuvCoefficients &c,
              uint8_t *dst) {
	for (int x = from; x < to; ++x) Pixel(row[x], ChromaTerms(u[x >> 1], v[x >> 1], c), c, dst + x * 3);
}

}  // namespace

namespace {

std::atomic<YuvVectors> limit{YuvVectors::Avx512};

YuvVectors ProcessorVectors() {
#if defined(__x86_64__)
	static const YuvVectors v = [] {
		__builtin_cpu_init();
		if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")) return YuvVectors::Avx512;
		if (__builtin_cpu_supports("avx2")) return YuvVectors::Avx2;
		return YuvVectors::Plain;
	}();
	return v;
#else
	return YuvVectors::Plain;
#endif
}

}  // namespace

YuvVectors YuvVectorsAtHand() { return std::min(ProcessorVectors(), limit.load(std::memory_order_relaxed)); }

void LimitYuvVectors(YuvVectors widest) { limit.store(widest, std::memory_order_relaxed); }

YuvCoefficients Bt601Coefficients(bool fullRange) {
	// Kr = 0.299, Kb = 0.114; studio range scales luma by 255/219 and chroma by 255/224.
	double ys = fullRange ? 1.0 : 255.0 / 219.0, cs = fullRange ? 1.0 : 255.0 / 224.0;
	YuvCoefficients c;
	c.offset = fullRange ? 0 : 16;
	c.cy = Q(ys * 64 * 256);      // mulhrs(d * 128, cy) = d * cy / 256 = d * ys * 64
	c.cb = Q(1.772 * cs * 8192);  // mulhrs(u * 256, k) = u * k / 128 = u * coefficient * 64
	c.cgu = Q(-0.114 * 1.772 / 0.587 * cs * 8192);
	c.cgv = Q(-0.299 * 1.402 / 0.587 * cs * 8192);
	c.cr = Q(1.402 * cs * 8192);
	return c;
}

void ConvertYuv420Plain(const YuvPlanes &f, const YuvCoefficients &c, uint8_t *top, ptrdiff_t stride) {
	for (int r = 0; r < f.height; ++r)
		PlainRow(f.y + r * f.yStride, f.u + (r >> 1) * f.uStride, f.v + (r >> 1) * f.vStride, 0, f.width, c,
		         top + r * stride);
}

void ConvertYuv420(const YuvPlanes &f, const YuvCoefficients &c, uint8_t *top, ptrdiff_t stride, YuvVectors forms) {
#if defined(__x86_64__)
	if (forms == YuvVectors::Avx512 && f.width < 64) forms = YuvVectors::Avx2;
	int step = forms == YuvVectors::Avx512 ? 64 : 32;
	if (forms != YuvVectors::Plain && f.width >= step) {
		auto pairs = forms == YuvVectors::Avx512 ? avx512::ConvertRowPair : avx2::ConvertRowPair;
		// The last `step` pixels (from an even column) go again through the
		// vector form when the width is no multiple of it: the overlap is
		// written twice with the same bytes; an odd last pixel is plain.
		int n = f.width / step * step, last = (f.width - step) & ~1;
		for (int r = 0; r < f.height; r += 2) {
			bool pair = r + 1 < f.height;
			const uint8_t *y0 = f.y + r * f.yStride, *y1 = pair ? y0 + f.yStride : nullptr;
			const uint8_t *u = f.u + (r >> 1) * f.uStride, *v = f.v + (r >> 1) * f.vStride;
			uint8_t *d0 = top + r * stride, *d1 = pair ? d0 + stride : nullptr;
			pairs(y0, y1, u, v, n, c, d0, d1);
			if (n < f.width)
				pairs(y0 + last, pair ? y1 + last : nullptr, u + last / 2, v + last / 2, step, c, d0 + last * 3,
				      pair ? d1 + last * 3 : nullptr);
			if (last + step < f.width) {
				PlainRow(y0, u, v, last + step, f.width, c, d0);
				if (pair) PlainRow(y1, u, v, last + step, f.width, c, d1);
			}
		}
		return;
	}
#endif
	ConvertYuv420Plain(f, c, top, stride);
}

}  // namespace velmarin
