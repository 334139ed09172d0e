// sound/movie_voice.cpp: a movie's sound as one streaming voice of the mixer.
//
// The main thread feeds the voice's ring as the movie decodes (a little
// ahead of the clock); in a window the output's thread plays it, and the
// movie's pictures follow the frames it has taken. On the engine clock the
// main thread renders too: when the ring is short there, the mixer asks for
// more and the movie decodes it on the spot, so no frame of the movie's sound
// is ever missed and every run gives the same output. Waiting on the worker
// instead would never end: the worker does not feed this ring.
#include <algorithm>
#include <mutex>

#include "app/engine.h"
#include "platform/platform.h"
#include "sound/movie.h"
#include "sound/sound.h"

namespace velmarin {
namespace {

// Moves what waits in `pending` into the ring, as far as it has room; the
// ring is marked finished once the movie's last sound is in it.
void Drain(SoundState::MovieVoice &v) {
	StreamRing &r = *v.ring;
	size_t left = (v.pending.size() - v.pendingAt) / 2;
	int32_t n = static_cast<int32_t>(std::min<size_t>(left, static_cast<size_t>(r.Space())));
	int32_t w = r.written.load(std::memory_order_relaxed);
	const int16_t *src = v.pending.data() + v.pendingAt;
	for (int32_t i = 0; i < n; ++i) {
		int16_t *f = r.Frame(StreamRing::Add(w, i));
		f[0] = src[2 * i];
		f[1] = src[2 * i + 1];
	}
	r.written.store(StreamRing::Add(w, n), std::memory_order_release);
	v.pendingAt += static_cast<size_t>(n) * 2;
	if (v.pendingAt == v.pending.size()) {
		v.pending.clear();
		v.pendingAt = 0;
		if (v.finishing) r.finished.store(1, std::memory_order_release);
	}
}

// The mixer's request on the engine clock (under its lock, on the main thread).
void PullMovieSound(StreamRing &ring, int32_t frames, void *user) {
	Engine &e = *static_cast<Engine *>(user);
	SoundState::MovieVoice &v = e.sound.movieVoice;
	if (!v.on || v.ring.get() != &ring) return;
	Drain(v);
	while (ring.Available() < frames && !v.finishing && v.pending.empty()) {
		if (!DecodeMoreMovieSound(e)) break;
		Drain(v);
	}
}

}  // namespace

void StartMovieVoice(Engine &e, bool fullLevel) {
	SoundState &s = e.sound;
	StopMovieVoice(e);
	if (!s.started) return;
	SoundState::MovieVoice &v = s.movieVoice;
	v.ring = std::make_unique<StreamRing>();
	v.fullLevel = fullLevel;
	v.finishing = false;
	v.pending.clear();
	v.pendingAt = 0;
	Mixer &m = *s.mixer;
	CatchUp();
	{
		std::lock_guard<std::mutex> hold(m.lock);
		m.movieUser = &e;
		m.pullMovie = platform::AudioOnEngineClock() ? PullMovieSound : nullptr;
		MixVoice &x = m.voices[kMovieVoice];
		x.stream = v.ring.get();
		x.sound = nullptr;
		x.loop = false;
		x.attenuation.store(fullLevel ? 0 : m.musicAttNow.load());
		x.ended.store(0);
		x.active = true;
	}
	v.on = true;
}

void FeedMovieVoice(Engine &e, const int16_t *stereo, size_t frames) {
	SoundState::MovieVoice &v = e.sound.movieVoice;
	if (!v.on || frames == 0) return;
	v.pending.insert(v.pending.end(), stereo, stereo + 2 * frames);
	Drain(v);
}

void FinishMovieVoice(Engine &e) {
	SoundState::MovieVoice &v = e.sound.movieVoice;
	if (!v.on || v.finishing) return;
	v.finishing = true;
	Drain(v);
}

void StopMovieVoice(Engine &e) {
	SoundState &s = e.sound;
	SoundState::MovieVoice &v = s.movieVoice;
	if (!v.on) return;
	CatchUp();
	{
		std::lock_guard<std::mutex> hold(s.mixer->lock);
		MixVoice &x = s.mixer->voices[kMovieVoice];
		x.active = false;
		x.stream = nullptr;
		s.mixer->pullMovie = nullptr;
	}
	v.on = false;
	v.ring.reset();
	v.pending.clear();
	v.pendingAt = 0;
}

int64_t MovieVoicePlayedMs(const Engine &e) {
	const SoundState::MovieVoice &v = e.sound.movieVoice;
	if (!v.on) return -1;
	if (e.sound.mixer->voices[kMovieVoice].ended.load(std::memory_order_acquire)) return -1;
	int64_t taken = static_cast<uint32_t>(v.ring->read.load(std::memory_order_acquire));
	return taken * 1000 / platform::kAudioRate;
}

void MovieVoiceFollowsMusic(Engine &e, int32_t attenuation) {
	const SoundState::MovieVoice &v = e.sound.movieVoice;
	if (!v.on || v.fullLevel) return;
	e.sound.mixer->voices[kMovieVoice].attenuation.store(attenuation);
}

void SetMovieOpenForMixer(Engine &e, bool open) {
	CatchUp();
	e.sound.mixer->movieOpen.store(open ? 1 : 0);
}

}  // namespace velmarin
