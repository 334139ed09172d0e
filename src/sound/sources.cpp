// sound/sources.cpp: decoded sounds from memory, and MIDI through fluidsynth.
#include "sound/sources.h"

#include <fluidsynth.h>

#include <cstdio>
#include <cstring>
#include <span>

#include "platform/platform.h"
#include "sound/decoders.h"
#include "sound/wav_reader.h"

namespace velmarin {
namespace {

// Turns the bytes of a sound file into a StreamSource that hands out 16-bit stereo frames on
// request. Decoded sound is held whole in memory and copied out, while MIDI is rendered by
// fluidsynth as it is read. The Make functions for file bytes return null when no source can be
// made from them. MIDI sources share one synthesizer and reset it when they begin, so two cannot
// play side by side.
class PcmSource : public StreamSource {
public:
	explicit PcmSource(PcmSound s) : s_(std::move(s)) {}
	int Read(int16_t *out, int frames) override {
		// With 100 frames held and pos_ at 90, a request for 64 gives 10 and the next gives 0, the
		// end.
		int n = std::min<int>(frames, s_.Frames() - pos_);
		const int16_t *src = s_.samples.data() + static_cast<size_t>(pos_) * s_.channels;
		for (int i = 0; i < n; ++i) {
			out[2 * i] = src[i * s_.channels];
			// Picks the frame's last channel: the right sample of stereo, or the single mono
			// sample again.
			out[2 * i + 1] = src[i * s_.channels + s_.channels - 1];
		}
		pos_ += n;
		return n;
	}
	bool Rewind() override {
		pos_ = 0;
		return s_.Frames() > 0;
	}

private:
	PcmSound s_;
	int32_t pos_ = 0;
};

// One synthesizer for the process, made at the first MIDI play, used only
// by the worker thread.
struct Synth {
	fluid_settings_t *settings = nullptr;
	fluid_synth_t *synth = nullptr;
	bool tried = false;
	~Synth() {
		if (synth) delete_fluid_synth(synth);
		if (settings) delete_fluid_settings(settings);
	}
};

Synth &TheSynth() {
	static Synth s;
	// Set before the attempt, so a missing or unusable font is tried and reported once, not at
	// each play.
	if (!s.tried) {
		s.tried = true;
		std::string font = platform::MidiSoundFont();
		if (!font.empty()) {
			fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
			fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
			fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
			s.settings = new_fluid_settings();
			fluid_settings_setnum(s.settings, "synth.sample-rate", kMixRate);
			fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
			// Time from the samples rendered, so every run plays alike.
			fluid_settings_setstr(s.settings, "player.timing-source", "sample");
			s.synth = new_fluid_synth(s.settings);
			if (s.synth && fluid_synth_sfload(s.synth, font.c_str(), 1) == FLUID_FAILED) {
				delete_fluid_synth(s.synth);
				s.synth = nullptr;
			}
		}
		if (!s.synth) std::fprintf(stderr, "velmarin: no MIDI sound font; MIDI is silent\n");
	}
	return s;
}

class MidiSource : public StreamSource {
public:
	MidiSource(fluid_synth_t *synth, const std::vector<uint8_t> &bytes, bool loop)
		: synth_(synth), bytes_(bytes), loop_(loop) {}
	~MidiSource() override { Drop(); }
	// Also serves Rewind: a fresh player starts the piece over, and the reset clears what an
	// earlier piece left in the shared synthesizer.
	bool Begin() {
		Drop();
		fluid_synth_system_reset(synth_);
		player_ = new_fluid_player(synth_);
		if (!player_ || fluid_player_add_mem(player_, bytes_.data(), bytes_.size()) != FLUID_OK) return false;
		if (loop_) fluid_player_set_loop(player_, -1);
		return fluid_player_play(player_) == FLUID_OK;
	}
	int Read(int16_t *out, int frames) override {
		if (!player_ || fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) return 0;
		// Left starts at index 0 and right at 1, both stepping by 2, which interleaves them in one
		// buffer.
		fluid_synth_write_s16(synth_, frames, out, 0, 2, out, 1, 2);
		return frames;
	}
	bool Rewind() override { return Begin(); }

private:
	void Drop() {
		if (!player_) return;
		fluid_player_stop(player_);
		delete_fluid_player(player_);
		player_ = nullptr;
		// The synthesizer outlives the player, so notes still held would sound on; -1 means all
		// MIDI channels.
		fluid_synth_all_sounds_off(synth_, -1);
	}
	fluid_synth_t *synth_;
	// A copy of its own, since Begin loads the piece again on each Rewind.
	std::vector<uint8_t> bytes_;
	bool loop_;
	fluid_player_t *player_ = nullptr;
};

}  // namespace

std::unique_ptr<StreamSource> MakePcmSource(PcmSound sound) { return std::make_unique<PcmSource>(std::move(sound)); }

std::unique_ptr<StreamSource> MakeMidiSource(const std::vector<uint8_t> &bytes, bool loop) {
	Synth &s = TheSynth();
	if (!s.synth) return nullptr;
	auto m = std::make_unique<MidiSource>(s.synth, bytes, loop);
	if (!m->Begin()) return nullptr;
	return m;
}

std::unique_ptr<StreamSource> MakeWaveSource(const std::vector<uint8_t> &bytes, bool) {
	std::optional<PcmSound> s = ReadWav(std::span<const uint8_t>(bytes));
	if (!s) return nullptr;
	return MakePcmSource(std::move(*s));
}

std::unique_ptr<StreamSource> MakeMusicSource(const std::vector<uint8_t> &bytes, bool loop) {
	// The size test keeps memcmp inside a short buffer.
	if (bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0) return MakeMidiSource(bytes, loop);
	std::optional<PcmSound> s = DecodeByContent(std::span<const uint8_t>(bytes));
	if (!s) return nullptr;
	return MakePcmSource(std::move(*s));
}

}  // namespace velmarin
