// sound/mixer.h: our mixer, the one render function behind the audio output.
//
// Voices 0-51 are the sound channels, then the wave channel, the music
// stream, MIDI, the CD and a movie's sound. A voice plays a decoded sound
// from memory, or a stream the decoding worker keeps filled ahead
// (sound/stream.h); the movie's stream is filled by the main thread as the
// movie decodes (on the engine clock the mixer asks it for what it lacks).
//
// Threads: Render runs on the output's thread (SDL's audio thread, or the
// main thread on the engine clock) under `lock`, and neither allocates,
// frees nor decodes. The main thread takes `lock` only to change a voice's
// sound, position, loop or chain; values read without the lock are
// std::atomic<int32_t>.
//
// Gain of attenuation a (0 loudest ... 100 silent): 10^(-a/80), 0 for a >= 100;
// the CD voice also x V/65535 of the CD volume. Voices are summed in double,
// rounded to nearest (halves away from zero) and clipped to 16 bits, so one
// voice at gain 1 passes bit for bit; mono goes to both sides.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "sound/pcm.h"

namespace velmarin {

struct StreamRing;

inline constexpr int kSoundChannels = 52;
inline constexpr int kWaveVoice = 52, kMusicVoice = 53, kMidiVoice = 54, kCdVoice = 55, kMovieVoice = 56;
inline constexpr int kVoiceCount = 57;
inline constexpr int kLoweringFrames = 441;  // the lowering step runs every 10 ms of frames

double GainOfAttenuation(int32_t attenuation);

struct MixVoice {
	// Changed by the main thread under the lock.
	const PcmSound *sound = nullptr;
	StreamRing *stream = nullptr;
	int32_t pos = 0;
	bool loop = false;
	bool active = false;
	int chain = -1;  // a voice started at the frame after this one's last (the loop part)
	// Read without the lock.
	std::atomic<int32_t> attenuation{0};
	std::atomic<int32_t> ended{0};  // set by Render when a sound played once reaches its end
};

struct Mixer {
	std::mutex lock;
	MixVoice voices[kVoiceCount];
	std::atomic<int32_t> cdVolume{65535};
	// The music and its lowering while a voice plays on channel 0.
	std::atomic<int32_t> musicAttSetting{0};
	std::atomic<int32_t> musicAttNow{0};
	std::atomic<int32_t> lowering{0};
	std::atomic<int32_t> fadeOutRunning{0};
	std::atomic<int32_t> voiceInMusic{0};  // the music voice keeps its own (voice) attenuation
	std::atomic<int32_t> loopState{0};     // 0 none, 1 intro on 50, 2 loop part on 51
	std::atomic<int32_t> movieOpen{0};     // the lowering rests while a movie is open
	int64_t frame = 0;                     // frames rendered (under the lock)
	// The decoding worker: told when frames were taken; on the engine clock
	// (awaitStream set) waited for when a stream is short.
	void *worker = nullptr;
	void (*kickWorker)(void *worker) = nullptr;
	void (*awaitStream)(StreamRing &ring, int32_t frames, void *worker) = nullptr;
	// On the engine clock (set): the movie voice's stream is short by `frames`;
	// the main thread, which renders then, decodes more of the movie's sound.
	void (*pullMovie)(StreamRing &ring, int32_t frames, void *user) = nullptr;
	void *movieUser = nullptr;

	// Fills `frames` stereo frames.
	void Render(int16_t *out, int frames);
	// The music attenuation now, applied to the music voice and channels 50, 51.
	void SetMusicAttenuation(int32_t a);
};

// The output's render function (user: the Mixer).
void RenderMixer(int16_t *out, int frames, void *user);

}  // namespace velmarin
