// Decode throughput of the archive decoders, in bytes of decoded picture per
// second, beside memcpy and zlib's inflate of the same 640 x 480 24-bit BMP.
// Two pictures: a gradient with a little noise (like a painted background:
// LZSS finds almost no matches, so it measures the literal path) and a flat
// one with a window and repeated tiles (like a screenshot of a game: long
// matches). Every decoder writes into one buffer made before its loop, and
// after the loop its output is compared with the source picture; a wrong
// decode is reported as an error instead of a speed.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "resources/bmp24.h"
#include "resources/lzss.h"
#include "resources/spb.h"

namespace velmarin {
namespace {

constexpr int kWidth = 640, kHeight = 480;

using Pixel = void (*)(int x, int y, uint8_t bgr[3], std::mt19937 &rng);

void Gradient(int x, int y, uint8_t bgr[3], std::mt19937 &rng) {
	for (int c = 0; c < 3; ++c) bgr[c] = static_cast<uint8_t>((x / 3 + y / 2 + c * 60) + (rng() % 4));
}

// A flat sky, a flat disc, a message window with rows of 16 x 16 tiles
// (four different ones, like glyphs) and a frame.
void Flat(int x, int y, uint8_t bgr[3], std::mt19937 &) {
	auto set = [&](int b, int g, int r) { bgr[0] = uint8_t(b), bgr[1] = uint8_t(g), bgr[2] = uint8_t(r); };
	set(200, 150, 90);
	int dx = x - 320, dy = y - 180;
	if (dx * dx + dy * dy < 120 * 120) set(60, 90, 220);
	if (y >= 320 && y < 470 && x >= 20 && x < 620) {
		set(40, 20, 20);
		if (y < 324 || y >= 466 || x < 24 || x >= 616) set(255, 255, 255);
		int tx = (x - 40) / 16, ty = (y - 340) / 24, px = (x - 40) % 16, py = (y - 340) % 24;
		if (x >= 40 && x < 600 && y >= 340 && ty < 5 && py < 16) {
			int tile = (tx * 7 + ty * 3) % 4;
			bool ink = tile == 0 ? px == py : tile == 1 ? px == 8 || py == 8 : tile == 2 ? px + py == 15 : (px ^ py) % 5 == 0;
			if (ink) set(255, 255, 255);
		}
	}
}

struct Data {
	std::vector<uint8_t> bmp, lzss, spb, zlib;
	explicit Data(Pixel pixel) {
		bmp = MakeBmp24(kWidth, kHeight);
		std::mt19937 rng(1);
		size_t stride = Bmp24Stride(kWidth);
		for (int y = 0; y < kHeight; ++y)
			for (int x = 0; x < kWidth; ++x) pixel(x, y, &bmp[kBmpHeadersSize + y * stride + x * 3], rng);
		lzss = EncodeLzss(bmp);
		std::optional<Bmp24View> v = ParseBmp24(bmp);
		spb = EncodeSpb(v->width, v->height, v->topRow, v->rowStep);
		uLongf size = compressBound(bmp.size());
		zlib.resize(size);
		compress2(zlib.data(), &size, bmp.data(), bmp.size(), 9);
		zlib.resize(size);
	}
};

const Data &Shared(int64_t which) {
	static const Data gradient(Gradient), flat(Flat);
	return which == 0 ? gradient : flat;
}

void Report(benchmark::State &state, const Data &d, size_t packed, bool decodedRight, const char *what) {
	state.SetLabel(state.range(0) == 0 ? "gradient" : "flat");
	if (!decodedRight) state.SkipWithError(what);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.bmp.size()));
	state.counters["packed_bytes"] = static_cast<double>(packed);
}

void BM_Memcpy(benchmark::State &state) {
	const Data &d = Shared(state.range(0));
	std::vector<uint8_t> out(d.bmp.size());
	for (auto _ : state) {
		std::memcpy(out.data(), d.bmp.data(), d.bmp.size());
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	Report(state, d, d.bmp.size(), out == d.bmp, "memcpy copied wrongly");
}

void BM_LzssDecode(benchmark::State &state) {
	const Data &d = Shared(state.range(0));
	std::vector<uint8_t> out(d.bmp.size());
	size_t written = 0;
	for (auto _ : state) {
		written = DecodeLzss(d.lzss, out.data(), out.size());
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	Report(state, d, d.lzss.size(), written == d.bmp.size() && out == d.bmp, "LZSS decoded wrongly");
}

void BM_SpbDecode(benchmark::State &state) {
	const Data &d = Shared(state.range(0));
	// The BMP headers are written once; the decoder fills the rows bottom-up.
	std::vector<uint8_t> out = MakeBmp24(kWidth, kHeight);
	ptrdiff_t stride = static_cast<ptrdiff_t>(Bmp24Stride(kWidth));
	uint8_t *topRow = out.data() + kBmpHeadersSize + (kHeight - 1) * stride;
	bool ok = true;
	for (auto _ : state) {
		ok &= DecodeSpb(d.spb, topRow, -stride);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	Report(state, d, d.spb.size(), ok && out == d.bmp, "SPB decoded wrongly");
}

void BM_ZlibInflate(benchmark::State &state) {
	const Data &d = Shared(state.range(0));
	std::vector<uint8_t> out(d.bmp.size());
	bool ok = true;
	for (auto _ : state) {
		uLongf size = out.size();
		ok &= uncompress(out.data(), &size, d.zlib.data(), d.zlib.size()) == Z_OK && size == out.size();
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	Report(state, d, d.zlib.size(), ok && out == d.bmp, "zlib inflated wrongly");
}

BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1);
BENCHMARK(BM_LzssDecode)->Arg(0)->Arg(1);
BENCHMARK(BM_SpbDecode)->Arg(0)->Arg(1);
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1);

}  // namespace
}  // namespace velmarin

BENCHMARK_MAIN();
