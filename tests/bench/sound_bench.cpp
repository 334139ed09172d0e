// The sound benchmarks (Release build):
//   BM_Mix8LoopingChannels: 8 looping stereo channels mixed for 10 s of audio;
//     the counter `ratio` is CPU time per second of audio (the goal: < 0.001).
//   BM_LoadChannelOgg beside BM_BareOvRead: LoadChannel of a 30 s stereo Ogg
//     and a bare ov_read loop on the same bytes (the goal: at most 1.1x).
#include <benchmark/benchmark.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "app/engine.h"
#include "sound/mixer.h"
#include "sound/sound.h"

namespace velmarin {
namespace {

// [SECTION] Mixing

void BM_Mix8LoopingChannels(benchmark::State &state) {
	// The voices hold pointers into this vector, so it is sized once and declared before the
	// mixer, to outlive it.
	std::vector<PcmSound> sounds(8);
	for (int c = 0; c < 8; ++c) {
		sounds[c].channels = 2;
		// Each sound is 1000 frames longer than the one before, so the loops wrap at different
		// points.
		sounds[c].samples.resize(2 * (kMixRate + 1000 * c));
		for (size_t i = 0; i < sounds[c].samples.size(); ++i)
			sounds[c].samples[i] = static_cast<int16_t>(8000 * std::sin(0.01 * (c + 1) * static_cast<double>(i)));
	}
	Mixer m;
	for (int c = 0; c < 8; ++c) {
		MixVoice &v = m.voices[c + 1];
		v.sound = &sounds[c];
		v.loop = true;
		v.active = true;
		v.attenuation = 5 * c;
	}
	std::vector<int16_t> out(2 * 1024);
	const int total = 10 * kMixRate;
	for (auto _ : state) {
		// The last block is cut to what remains: at a rate of 44100, 430 blocks of 1024 frames and
		// one of 680.
		for (int done = 0; done < total; done += 1024) m.Render(out.data(), std::min(1024, total - done));
		benchmark::DoNotOptimize(out.data());
	}
	// The rate is 10 s of audio times iterations over CPU time, then inverted: 5 ms of CPU per
	// iteration gives 0.005 / 10 = 0.0005.
	state.counters["ratio"] =
		benchmark::Counter(10.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix8LoopingChannels)->Unit(benchmark::kMillisecond);

// [SECTION] Ogg

// 30 s of a stereo chord, encoded with libvorbisenc at quality 0.4.
std::vector<uint8_t> MakeOgg() {
	std::vector<uint8_t> out;
	vorbis_info vi;
	vorbis_info_init(&vi);
	vorbis_encode_init_vbr(&vi, 2, kMixRate, 0.4f);
	vorbis_comment vc;
	vorbis_comment_init(&vc);
	vorbis_dsp_state vd;
	vorbis_analysis_init(&vd, &vi);
	vorbis_block vb;
	vorbis_block_init(&vd, &vb);
	ogg_stream_state os;
	ogg_stream_init(&os, 1);
	ogg_packet h, hc, hk;
	vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hk);
	// The three headers must come first, in this order; the flush below ends their page so that
	// audio starts on a new one.
	ogg_stream_packetin(&os, &h);
	ogg_stream_packetin(&os, &hc);
	ogg_stream_packetin(&os, &hk);
	ogg_page og;
	// A page points into memory the stream reuses, so its bytes are copied at once.
	auto put = [&](const ogg_page &p) {
		out.insert(out.end(), p.header, p.header + p.header_len);
		out.insert(out.end(), p.body, p.body + p.body_len);
	};
	while (ogg_stream_flush(&os, &og)) put(og);
	const long total = 30L * kMixRate;
	long done = 0;
	bool eos = false;
	while (!eos) {
		if (done < total) {
			long n = std::min(4096L, total - done);
			float **buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
			for (long i = 0; i < n; ++i) {
				// Time comes from the absolute frame number, which keeps the sines unbroken across
				// blocks.
				double t = static_cast<double>(done + i) / kMixRate;
				buf[0][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * t) + 0.1 * std::sin(2 * M_PI * 660 * t));
				buf[1][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 550 * t));
			}
			vorbis_analysis_wrote(&vd, static_cast<int>(n));
			done += n;
		} else {
			// Zero frames mark the end of input; the encoder then flags its last packet, and the
			// page carrying it sets eos and ends the outer loop.
			vorbis_analysis_wrote(&vd, 0);
		}
		while (vorbis_analysis_blockout(&vd, &vb) == 1) {
			vorbis_analysis(&vb, nullptr);
			vorbis_bitrate_addblock(&vb);
			ogg_packet op;
			while (vorbis_bitrate_flushpacket(&vd, &op)) {
				ogg_stream_packetin(&os, &op);
				while (ogg_stream_pageout(&os, &og)) {
					put(og);
					if (ogg_page_eos(&og)) eos = true;
				}
			}
		}
	}
	ogg_stream_clear(&os);
	vorbis_block_clear(&vb);
	vorbis_dsp_clear(&vd);
	vorbis_comment_clear(&vc);
	vorbis_info_clear(&vi);
	return out;
}

const std::vector<uint8_t> &Ogg() {
	// Encoded once, on the first call; both benchmarks call this before their timed loops, so
	// encoding is not measured.
	static const std::vector<uint8_t> bytes = MakeOgg();
	return bytes;
}

void BM_LoadChannelOgg(benchmark::State &state) {
	auto e = std::make_unique<Engine>();
	const std::vector<uint8_t> &bytes = Ogg();
	for (auto _ : state) {
		bool ok = LoadChannel(*e, 5, bytes);
		benchmark::DoNotOptimize(ok);
	}
}
BENCHMARK(BM_LoadChannelOgg)->Unit(benchmark::kMillisecond);

// A read cursor over borrowed bytes; pos never passes the size, so the subtraction in the callback
// cannot wrap.
struct Mem {
	const std::vector<uint8_t> *b;
	size_t pos;
};

void BM_BareOvRead(benchmark::State &state) {
	const std::vector<uint8_t> &bytes = Ogg();
	// With no seek callback vorbisfile treats the source as a plain stream, and with no close
	// callback the bytes stay with the caller.
	ov_callbacks cb{[](void *dst, size_t size, size_t n, void *src) -> size_t {
		                Mem *m = static_cast<Mem *>(src);
		                size_t k = std::min(size * n, m->b->size() - m->pos);
		                std::memcpy(dst, m->b->data() + m->pos, k);
		                m->pos += k;
		                return k / size;
	                },
	                nullptr, nullptr, nullptr};
	// Four bytes per stereo frame, plus slack because ov_read is offered 16384 bytes even when the
	// sink is nearly full.
	std::vector<char> sink(30 * kMixRate * 4 + 65536);
	for (auto _ : state) {
		Mem m{&bytes, 0};
		OggVorbis_File vf;
		ov_open_callbacks(&m, &vf, nullptr, 0, cb);
		size_t at = 0;
		int section = 0;
		// ov_read may return fewer bytes than asked, so the offset advances by n; zero (the end)
		// or a negative error stops the loop.
		long n;
		while ((n = ov_read(&vf, sink.data() + at, 16384, 0, 2, 1, &section)) > 0) at += n;
		ov_clear(&vf);
		benchmark::DoNotOptimize(sink.data());
	}
}
BENCHMARK(BM_BareOvRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmarin
