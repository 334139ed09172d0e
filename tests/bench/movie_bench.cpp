// The movie player against a bare FFmpeg decode loop over the same frames:
// an 800 x 600 MPEG-1 movie (10 s at 25 frames/s, a moving pattern at about
// 4 Mbit/s) written by this benchmark with our test generator, then
//   BareDecode:    libavformat + libavcodec, every frame decoded, nothing else;
//   PlayerToWindow: our player decoding and converting every frame into an
//                  800 x 600 window picture (BGR, rows bottom-up).
// Both use the same decoder threads (one). The converted pixels are checked
// against the pattern (it is lossy: a mean difference bound); a wrong picture
// stops the benchmark with an error. Goal: PlayerToWindow <= 1.2 x BareDecode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "graphics/surface.h"
#include "resources/archive_format.h"
#include "sound/movie_frame.h"
#include "sound/movie_player.h"
#include "support/movie_encode.h"

namespace {

constexpr int kW = 800, kH = 600, kFps = 25, kFrames = 250;

const std::string &MoviePath() {
	static std::string path = [] {
		std::string p = (std::filesystem::temp_directory_path() / "velmarin-movie-bench.mpg").string();
		velmarin::test::MovieSpec s;
		s.container = "mpeg";
		s.codec = "mpeg1video";
		s.width = kW;
		s.height = kH;
		s.fps = kFps;
		s.frames = kFrames;
		s.pattern = "moving";
		s.bitRate = 4000000;
		if (!velmarin::test::WriteTestMovie(s, p)) {
			std::fprintf(stderr, "movie_bench: cannot write %s\n", p.c_str());
			std::exit(1);
		}
		return p;
	}();
	return path;
}

int BareDecodeOnce() {
	AVFormatContext *fmt = nullptr;
	if (avformat_open_input(&fmt, MoviePath().c_str(), nullptr, nullptr) < 0) return -1;
	avformat_find_stream_info(fmt, nullptr);
	int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
	const AVCodec *codec = avcodec_find_decoder(fmt->streams[vi]->codecpar->codec_id);
	AVCodecContext *c = avcodec_alloc_context3(codec);
	avcodec_parameters_to_context(c, fmt->streams[vi]->codecpar);
	c->thread_count = 1;
	avcodec_open2(c, codec, nullptr);
	AVPacket *p = av_packet_alloc();
	AVFrame *f = av_frame_alloc();
	int frames = 0;
	auto drain = [&] {
		while (avcodec_receive_frame(c, f) == 0) {
			++frames;
			av_frame_unref(f);
		}
	};
	while (av_read_frame(fmt, p) >= 0) {
		if (p->stream_index == vi && avcodec_send_packet(c, p) >= 0) drain();
		av_packet_unref(p);
	}
	avcodec_send_packet(c, nullptr);
	drain();
	av_frame_free(&f);
	av_packet_free(&p);
	avcodec_free_context(&c);
	avformat_close_input(&fmt);
	return frames;
}

void BareDecode(benchmark::State &state) {
	MoviePath();  // written before the timing
	int frames = 0;
	for (auto _ : state) frames = BareDecodeOnce();
	if (frames != kFrames) state.SkipWithError("the bare loop decoded the wrong number of frames");
	state.counters["per frame"] = benchmark::Counter(static_cast<double>(kFrames) * state.iterations(),
	                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Mean absolute difference of sampled window pixels from the pattern's frame k.
double PatternError(const velmarin::Surface &w, int k) {
	velmarin::test::MovieSpec s;
	s.pattern = "moving";
	double sum = 0;
	int n = 0;
	for (int y = 5; y < kH; y += 53)
		for (int x = 5; x < kW; x += 47) {
			uint8_t rgb[3];
			velmarin::test::PatternColour(s, k, x, y, rgb);
			const uint8_t *p = w.Row(y) + x * 3;
			sum += std::abs(p[2] - rgb[0]) + std::abs(p[1] - rgb[1]) + std::abs(p[0] - rgb[2]);
			n += 3;
		}
	return sum / n;
}

void PlayerToWindow(benchmark::State &state) {
	MoviePath();
	velmarin::Surface window = velmarin::CreateSurface(kW, kH);
	const velmarin::MovieRect rect{0, 0, kW, kH};
	int frames = 0;
	double error = 0;
	for (auto _ : state) {
		velmarin::MemberStream s;
		s.file.Open(MoviePath());
		s.size = s.decodedLength = s.file.size;
		velmarin::MoviePlayer p;
		std::string reason;
		if (!p.Open(std::move(s), velmarin::kMovieDemuxers, reason)) {
			state.SkipWithError(reason.c_str());
			return;
		}
		frames = 0;
		for (int k = 0; k < kFrames; ++k) {
			if (p.Advance(int64_t{k} * 1000 / kFps)) {
				p.DrawInto(window, rect);
				++frames;
			}
			if (k == 137) error = PatternError(window, k);
		}
	}
	if (frames != kFrames) state.SkipWithError("the player showed the wrong number of frames");
	if (error > 12) state.SkipWithError("the converted picture is not the pattern");
	state.counters["per frame"] = benchmark::Counter(static_cast<double>(kFrames) * state.iterations(),
	                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	state.counters["pattern error"] = error;
}

BENCHMARK(BareDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PlayerToWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
