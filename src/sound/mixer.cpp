// sound/mixer.cpp: mixing, the intro-to-loop switch and the lowering step.
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "sound/stream.h"

namespace velmarin {
namespace {

// Holds 10^(-a/80) for each whole attenuation step, so a lookup replaces pow while mixing: entry
// 20 is about 0.562 and entry 80 is 0.1.
struct GainTable {
	double g[101];
	GainTable() {
		for (int a = 0; a < 100; ++a) g[a] = std::pow(10.0, -a / 80.0);
		g[100] = 0.0;
	}
};
const GainTable kGains;

constexpr int kBlock = 1024;

// Adds up to n frames of voice v to acc (stereo); returns the frames it played.
int MixSound(MixVoice &v, double gain, double *acc, int n) {
	// The end is noticed only when more frames are wanted. A sound whose last frame fills the
	// block stays active, and the next call returns 0, so a chained voice still starts without a
	// gap.
	const PcmSound &s = *v.sound;
	int32_t total = s.Frames();
	int done = 0;
	while (done < n) {
		if (v.pos >= total) {
			// An empty sound must not loop: take would be 0 on every pass and the loop would never
			// finish.
			if (v.loop && total > 0) {
				v.pos = 0;
			} else {
				v.active = false;
				v.ended.store(1, std::memory_order_release);
				break;
			}
		}
		int take = static_cast<int>(std::min<int64_t>(n - done, total - v.pos));
		const int16_t *src = s.samples.data() + static_cast<size_t>(v.pos) * s.channels;
		double *dst = acc + 2 * done;
		// A silent voice skips the sums but still moves pos on, so it is at the right place when
		// its gain comes back.
		if (gain != 0.0) {
			if (s.channels == 2) {
				for (int i = 0; i < 2 * take; ++i) dst[i] += src[i] * gain;
			} else {
				for (int i = 0; i < take; ++i) {
					double x = src[i] * gain;
					dst[2 * i] += x;
					dst[2 * i + 1] += x;
				}
			}
		}
		v.pos += take;
		done += take;
	}
	return done;
}

int MixStream(Mixer &m, MixVoice &v, double gain, double *acc, int n) {
	StreamRing &r = *v.stream;
	bool movie = &v == &m.voices[kMovieVoice];
	int done = 0;
	while (done < n) {
		if (r.Available() < n - done) {
			// Never the worker for the movie: it does not feed that stream.
			if (movie && m.pullMovie) m.pullMovie(r, n - done, m.movieUser);
			else if (!movie && m.awaitStream) m.awaitStream(r, n - done, m.worker);
		}
		int32_t avail = r.Available();
		if (avail == 0) {
			if (r.finished.load(std::memory_order_acquire)) {
				v.active = false;
				v.ended.store(1, std::memory_order_release);
			}
			break;  // an unfilled stream plays silence
		}
		int take = std::min(n - done, avail);
		int32_t readPos = r.read.load(std::memory_order_relaxed);
		double *dst = acc + 2 * done;
		for (int i = 0; i < take; ++i) {
			const int16_t *f = r.Frame(StreamRing::Add(readPos, i));
			dst[2 * i] += f[0] * gain;
			dst[2 * i + 1] += f[1] * gain;
		}
		r.read.store(StreamRing::Add(readPos, take), std::memory_order_release);
		done += take;
	}
	if (m.kickWorker && !movie) m.kickWorker(m.worker);
	return n;  // a stream stalls in time with the output
}

double VoiceGain(const Mixer &m, const MixVoice &v, int index) {
	if (index == kWaveVoice || index == kMidiVoice) return 1.0;
	double g = GainOfAttenuation(v.attenuation.load(std::memory_order_relaxed));
	if (index == kCdVoice) g *= m.cdVolume.load(std::memory_order_relaxed) / 65535.0;
	return g;
}

void MixVoiceAt(Mixer &m, int index, double *acc, int n, bool *mixed) {
	MixVoice &v = m.voices[index];
	// A voice already started by a chain in this block is skipped, or its first frames would be
	// added twice.
	if (!v.active || mixed[index]) return;
	double gain = VoiceGain(m, v, index);
	// A stream is preferred to a sound; an active voice with neither counts as silence of full
	// length.
	int played = v.stream ? MixStream(m, v, gain, acc, n) : v.sound ? MixSound(v, gain, acc, n) : n;
	// With n = 441 and 300 intro frames left, the next voice fills the last 141 frames, from acc +
	// 600.
	if (!v.active && v.chain >= 0 && played < n) {
		// The loop part starts at the frame after the intro's last.
		int nextIndex = v.chain;
		MixVoice &next = m.voices[nextIndex];
		v.chain = -1;
		next.active = next.sound != nullptr;
		next.loop = true;
		next.pos = 0;
		if (index == 50) m.loopState.store(2, std::memory_order_release);
		mixed[nextIndex] = true;  // this block's part of it is mixed here
		if (next.active) {
			double g2 = VoiceGain(m, next, nextIndex);
			MixSound(next, g2, acc + 2 * played, n - played);
		}
	}
}

// Lower the music while a voice plays on channel 0, raise it back after;
// neither while a movie is open.
void LoweringStep(Mixer &m) {
	if (!m.lowering.load(std::memory_order_relaxed) || m.fadeOutRunning.load(std::memory_order_relaxed)) return;
	if (m.movieOpen.load(std::memory_order_relaxed)) return;
	int32_t s = m.musicAttSetting.load(std::memory_order_relaxed);
	int32_t nNow = m.musicAttNow.load(std::memory_order_relaxed);
	int32_t l = 100 - s, c = 100 - nNow;
	const MixVoice &voice = m.voices[0];
	bool voicePlays = voice.active && !voice.loop;
	if (voicePlays && c > l / 2) {
		nNow += 2;
		if (100 - nNow < l / 4) nNow = 100 - l / 2;
		m.SetMusicAttenuation(nNow);
	} else if (!voicePlays && nNow != s) {
		nNow = std::max(nNow - 2, s);
		m.SetMusicAttenuation(nNow);
	}
}

}  // namespace

double GainOfAttenuation(int32_t a) {
	if (a <= 0) return 1.0;
	if (a >= 100) return 0.0;
	return kGains.g[a];
}

void Mixer::SetMusicAttenuation(int32_t a) {
	musicAttNow.store(a, std::memory_order_relaxed);
	if (!voiceInMusic.load(std::memory_order_relaxed)) voices[kMusicVoice].attenuation.store(a, std::memory_order_relaxed);
	voices[50].attenuation.store(a, std::memory_order_relaxed);
	voices[51].attenuation.store(a, std::memory_order_relaxed);
}

void Mixer::Render(int16_t *out, int frames) {
	std::lock_guard<std::mutex> hold(lock);
	double acc[2 * kBlock];
	while (frames > 0) {
		// Blocks end at the lowering step's boundaries, so it runs at the same frames every run.
		int untilStep = static_cast<int>(kLoweringFrames - frame % kLoweringFrames);
		int n = std::min({frames, kBlock, untilStep});
		bool anyActive = false;
		for (const MixVoice &v : voices) anyActive |= v.active;
		if (anyActive) {
			for (int i = 0; i < 2 * n; ++i) acc[i] = 0.0;
			bool mixed[kVoiceCount] = {};
			for (int v = 0; v < kVoiceCount; ++v) MixVoiceAt(*this, v, acc, n, mixed);
			for (int i = 0; i < 2 * n; ++i) {
				double x = acc[i];
				x = x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
				out[i] = static_cast<int16_t>(x > 32767.0 ? 32767 : x < -32768.0 ? -32768 : x);
			}
		} else {
			// Nothing plays: the block is silence, as the sum of no voices rounds to.
			std::fill_n(out, 2 * n, int16_t{0});
		}
		out += 2 * n;
		frames -= n;
		frame += n;
		if (frame % kLoweringFrames == 0) LoweringStep(*this);
	}
}

void RenderMixer(int16_t *out, int frames, void *user) { static_cast<Mixer *>(user)->Render(out, frames); }

}  // namespace velmarin
