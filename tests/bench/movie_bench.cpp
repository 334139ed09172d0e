// The movie player against bare FFmpeg loops over the same frames: an
// 800 x 600 MPEG-1 movie (10 s at 25 frames/s, a moving pattern at about
// 4 Mbit/s) written by this benchmark with our test generator (before any
// timing), then, each pass from opening the file to its last frame:
//   BareDecode:        libavformat + libavcodec, every frame decoded, nothing else;
//   BareDecodeConvert: the same, and every frame converted once by libswscale
//                      to blue-green-red in an 800 x 600 picture, rows
//                      bottom-up, for comparison;
//   PlayerToWindow:    our player (member reader as custom I/O, frame clock,
//                      frame queue) decoding and converting every frame into
//                      an 800 x 600 window picture with the window's own
//                      converter (its widest vector form at hand).
// All use one decoder thread. Time is wall-clock time, CPU time that of the
// whole process (a helper thread counts), the per-frame figure wall time.
// Checked: the frame counts; the player's frame 137 equals the plain loop of
// the window's converter byte for byte, lies within 3 levels of libswscale's
// conversion, and both are near the pattern (a mean difference bound, it is
// lossy); a wrong picture stops with an error.
//   PlayerToWindowAvx2: the same with the converter's AVX2 form.
//   PlayerStretched:   the player stretching the same frames bilinearly onto
//                      640 x 480 at (80, 60) of the window picture (checked
//                      against the stretch of the converter's frame).
// Goal: PlayerToWindow <= 1.2 x BareDecode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "graphics/surface.h"
#include "resources/archive_format.h"
#include "sound/movie_convert.h"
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

constexpr int kCheckedFrame = 137;

// The pictures the bare conversion writes: frame kCheckedFrame, and the others.
velmarin::Surface &BareFrame(bool checked) {
	static velmarin::Surface s[2] = {velmarin::CreateSurface(kW, kH), velmarin::CreateSurface(kW, kH)};
	return s[checked ? 1 : 0];
}

// The checked frame as decoded (its planes), kept by the bare conversion.
AVFrame *checkedFrame = nullptr;

// One pass over the movie; `convert`: every frame converted as the window's
// converter does (no exact rounding) into a picture's rows, bottom-up.
int BareDecodeOnce(bool convert) {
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
	SwsContext *sws = nullptr;
	int frames = 0;
	auto drain = [&] {
		while (avcodec_receive_frame(c, f) == 0) {
			if (convert) {
				sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), kW, kH,
				                           AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
				velmarin::Surface &out = BareFrame(frames == kCheckedFrame);
				if (frames == kCheckedFrame && !checkedFrame) checkedFrame = av_frame_clone(f);
				uint8_t *planes[4] = {out.Row(0), nullptr, nullptr, nullptr};
				int strides[4] = {-out.stride, 0, 0, 0};
				sws_scale(sws, f->data, f->linesize, 0, f->height, planes, strides);
			}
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
	sws_freeContext(sws);
	av_frame_free(&f);
	av_packet_free(&p);
	avcodec_free_context(&c);
	avformat_close_input(&fmt);
	return frames;
}

void PerFrame(benchmark::State &state) {
	state.counters["per frame"] = benchmark::Counter(static_cast<double>(kFrames) * state.iterations(),
	                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BareDecode(benchmark::State &state) {
	MoviePath();  // written before the timing
	int frames = 0;
	for (auto _ : state) frames = BareDecodeOnce(false);
	if (frames != kFrames) state.SkipWithError("the bare loop decoded the wrong number of frames");
	PerFrame(state);
}

void BareDecodeConvert(benchmark::State &state) {
	MoviePath();
	int frames = 0;
	for (auto _ : state) frames = BareDecodeOnce(true);
	if (frames != kFrames) state.SkipWithError("the bare loop decoded the wrong number of frames");
	PerFrame(state);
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

// The checked frame converted by the plain loop of the window's converter
// (the reference its vector forms match) into a picture's rows, bottom-up.
velmarin::Surface OwnConversion() {
	velmarin::Surface w = velmarin::CreateSurface(kW, kH);
	const AVFrame *f = checkedFrame;
	velmarin::YuvPlanes planes{f->data[0],     f->data[1],     f->data[2], f->linesize[0],
	                           f->linesize[1], f->linesize[2], f->width,   f->height};
	velmarin::ConvertYuv420Plain(planes, velmarin::Bt601Coefficients(f->format == AV_PIX_FMT_YUVJ420P), w.Row(0), -w.stride);
	return w;
}

// The largest difference of a channel between two pictures.
int LargestDifference(const velmarin::Surface &a, const velmarin::Surface &b) {
	int most = 0;
	for (size_t i = 0; i < a.pixels.size(); ++i) most = std::max(most, std::abs(a.pixels[i] - b.pixels[i]));
	return most;
}

// A conversion of the checked frame stretched onto `rect` of a window (its
// rows copied top-down first, as the stretch reads them).
velmarin::Surface ExpectedStretch(const velmarin::Surface &whole, const velmarin::MovieRect &rect) {
	std::vector<uint8_t> topDown(static_cast<size_t>(kW) * 3 * kH);
	for (int y = 0; y < kH; ++y) std::memcpy(&topDown[static_cast<size_t>(y) * kW * 3], whole.Row(y), kW * 3);
	velmarin::Surface w = velmarin::CreateSurface(kW, kH);
	velmarin::StretchFrame(velmarin::FrameImage{topDown.data(), kW, kH, kW * 3}, rect, w);
	return w;
}

void RunPlayer(benchmark::State &state, const velmarin::MovieRect &rect) {
	MoviePath();
	velmarin::Surface window = velmarin::CreateSurface(kW, kH);
	bool whole = rect == velmarin::MovieRect{0, 0, kW, kH};
	if (!checkedFrame) {
		state.SkipWithError("the bare conversion must run first");
		return;
	}
	// The player's picture is the window converter's; that converter stays
	// near libswscale's (a bound on the largest difference of a channel).
	velmarin::Surface own = OwnConversion();
	int fromSwscale = LargestDifference(own, BareFrame(true));
	velmarin::Surface expected = whole ? own : ExpectedStretch(own, rect);
	int frames = 0;
	double error = 0;
	bool same = true;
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
			if (k == kCheckedFrame) {
				if (whole) error = PatternError(window, k);
				if (window.pixels != expected.pixels) same = false;
			}
		}
	}
	if (frames != kFrames) state.SkipWithError("the player showed the wrong number of frames");
	if (error > 12) state.SkipWithError("the converted picture is not the pattern");
	if (!same) state.SkipWithError("the player's picture differs from the converter's reference");
	if (fromSwscale > 3) state.SkipWithError("the window converter strays from libswscale's conversion");
	state.counters["from swscale"] = fromSwscale;
	PerFrame(state);
	if (whole) state.counters["pattern error"] = error;
}

void PlayerToWindow(benchmark::State &state) { RunPlayer(state, velmarin::MovieRect{0, 0, kW, kH}); }

// The same with the converter's AVX2 form (for processors without AVX-512).
void PlayerToWindowAvx2(benchmark::State &state) {
	if (velmarin::YuvVectorsAtHand() < velmarin::YuvVectors::Avx2) {
		state.SkipWithError("this processor runs no AVX2");
		return;
	}
	velmarin::LimitYuvVectors(velmarin::YuvVectors::Avx2);
	RunPlayer(state, velmarin::MovieRect{0, 0, kW, kH});
	velmarin::LimitYuvVectors(velmarin::YuvVectors::Avx512);
}

// The same frames stretched onto 640 x 480 at (80, 60) of the window.
void PlayerStretched(benchmark::State &state) { RunPlayer(state, velmarin::MovieRect{80, 60, 640, 480}); }

// Registered in this order: PlayerToWindow compares with BareDecodeConvert's picture.
BENCHMARK(BareDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BareDecodeConvert)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(PlayerToWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(PlayerToWindowAvx2)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(PlayerStretched)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
