// Decode throughput of the archive decoders, in bytes of decoded picture per
// second, beside memcpy and zlib's inflate of the same 640 x 480 24-bit BMP
// (a gradient with a little noise, like a painted background).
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

struct Data {
	std::vector<uint8_t> bmp, lzss, spb, zlib;
	Data() {
		const int w = 640, h = 480;
		bmp = MakeBmp24(w, h);
		std::mt19937 rng(1);
		size_t stride = Bmp24Stride(w);
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
				for (int c = 0; c < 3; ++c)
					bmp[kBmpHeadersSize + y * stride + x * 3 + c] =
						static_cast<uint8_t>((x / 3 + y / 2 + c * 60) + (rng() % 4));
		lzss = EncodeLzss(bmp);
		std::optional<Bmp24View> v = ParseBmp24(bmp);
		spb = EncodeSpb(v->width, v->height, v->topRow, v->rowStep);
		uLongf size = compressBound(bmp.size());
		zlib.resize(size);
		compress2(zlib.data(), &size, bmp.data(), bmp.size(), 9);
		zlib.resize(size);
	}
};

const Data &Shared() {
	static const Data data;
	return data;
}

void Report(benchmark::State &state, size_t packed) {
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Shared().bmp.size()));
	state.counters["packed_bytes"] = static_cast<double>(packed);
}

void BM_Memcpy(benchmark::State &state) {
	const Data &d = Shared();
	std::vector<uint8_t> out(d.bmp.size());
	for (auto _ : state) {
		std::memcpy(out.data(), d.bmp.data(), d.bmp.size());
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	Report(state, d.bmp.size());
}

void BM_LzssDecode(benchmark::State &state) {
	const Data &d = Shared();
	std::vector<uint8_t> out(d.bmp.size());
	for (auto _ : state) {
		benchmark::DoNotOptimize(DecodeLzss(d.lzss, out.data(), out.size()));
		benchmark::ClobberMemory();
	}
	if (out != d.bmp) state.SkipWithError("LZSS decoded wrongly");
	Report(state, d.lzss.size());
}

void BM_SpbDecode(benchmark::State &state) {
	const Data &d = Shared();
	for (auto _ : state) {
		std::optional<std::vector<uint8_t>> bmp = DecodeSpbToBmp(d.spb);
		benchmark::DoNotOptimize(bmp->data());
	}
	Report(state, d.spb.size());
}

void BM_ZlibInflate(benchmark::State &state) {
	const Data &d = Shared();
	std::vector<uint8_t> out(d.bmp.size());
	for (auto _ : state) {
		uLongf size = out.size();
		uncompress(out.data(), &size, d.zlib.data(), d.zlib.size());
		benchmark::DoNotOptimize(out.data());
	}
	Report(state, d.zlib.size());
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_LzssDecode);
BENCHMARK(BM_SpbDecode);
BENCHMARK(BM_ZlibInflate);

}  // namespace
}  // namespace velmarin

BENCHMARK_MAIN();
