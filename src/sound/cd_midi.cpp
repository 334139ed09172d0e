// sound/cd_midi.cpp: MIDI through fluidsynth and the CD from cd/trackNN.*.
//
// [SECTION] MIDI
// [SECTION] CD
#include <cstdio>
#include <cstdlib>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/waiting.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace velmarin {

// [SECTION] MIDI

void StopMidi(Engine &e, bool byCommand) {
	SoundState &s = e.sound;
	if (byCommand && StreamVoicePlaying(e, kMidiVoice)) PrintSoundAction(-1, "midi", "stop", nullptr);
	StopStreamVoice(e, kMidiVoice);
	s.game.midiName.clear();
	s.game.midiLoop = false;
}

void PlayMidi(Engine &e, const std::string &name, bool loop) {
	SoundState &s = e.sound;
	StopMidi(e, false);
	if (name.empty()) return;
	s.game.midiName = name;
	s.game.midiLoop = loop;
	// Our choice: the extension check ignores case ("x.MID" is MIDI too).
	size_t dot = name.rfind('.');
	bool isMidi = dot != std::string::npos && LowerAscii(name.substr(dot + 1)) == "mid";
	std::optional<std::vector<uint8_t>> bytes =
		isMidi ? FindSoundFile(e, name, s.noLoadError) : ConvertWithPlugin(e, name, true, s.noLoadError);
	if (!bytes) return;
	StartStreamVoice(e, kMidiVoice, std::move(*bytes), loop, 0);
	PrintSoundPlay(-1, "midi", name, loop, 0, false);
}

// [SECTION] CD

namespace {

// The tracks: cd/trackNN.ogg, .flac, .mp3, .wav (case ignored); n is the highest NN.
struct CdTracks {
	std::string folder;  // host path
	int highest = 0;
};

CdTracks FindTracks() {
	CdTracks t;
	std::optional<std::string> folder = platform::ResolveGameFile("cd");
	if (!folder) return t;
	t.folder = *folder;
	for (const std::string &name : platform::ListFolder(*folder)) {
		std::string low = LowerAscii(name);
		if (low.size() < 9 || low.compare(0, 5, "track") != 0 || low[7] != '.') continue;
		if (low[5] < '0' || low[5] > '9' || low[6] < '0' || low[6] > '9') continue;
		std::string ext = low.substr(8);
		if (ext != "ogg" && ext != "flac" && ext != "mp3" && ext != "wav") continue;
		t.highest = std::max(t.highest, (low[5] - '0') * 10 + (low[6] - '0'));
	}
	return t;
}

std::optional<std::vector<uint8_t>> TrackBytes(int track) {
	char base[16];
	for (const char *ext : {"ogg", "flac", "mp3", "wav"}) {
		std::snprintf(base, sizeof base, "cd\\track%02d.%s", track, ext);
		std::optional<std::string> path = platform::ResolveGameFile(base);
		if (!path) continue;
		std::optional<std::string> bytes = platform::ReadWholeFile(*path);
		if (!bytes) continue;
		return std::vector<uint8_t>(bytes->begin(), bytes->end());
	}
	return std::nullopt;
}

void StartCd(Engine &e, bool byCommand) {
	SoundState &s = e.sound;
	StopStreamVoice(e, kCdVoice);
	if (!s.cdOn || s.game.cdTrack < 1) return;
	CdTracks tracks = FindTracks();
	// No folder or a single track (a data disc): silent.
	if (tracks.highest <= 1) return;
	int t = std::min(s.game.cdTrack, tracks.highest);
	std::optional<std::vector<uint8_t>> bytes = TrackBytes(t);
	if (!bytes) return;
	// The CD loops by restarting from the service tick, not in the stream.
	StartStreamVoice(e, kCdVoice, std::move(*bytes), false, 0);
	s.cdRestartTicks = 0;
	if (byCommand && platform::IsHeadless() && platform::CurrentOptions().printSound)
		platform::EmitJsonFields("sound", {{"channel", "cd"},
		                                   {"action", "play"},
		                                   {"track", std::to_string(t), true},
		                                   {"loop", s.game.cdLoop ? "true" : "false", true}});
}

}  // namespace

void StopCd(Engine &e, bool byCommand, bool fades) {
	SoundState &s = e.sound;
	if (s.game.cdTrack < 0) return;
	// The CD holds its track also between the end and the restart of a loop.
	bool held = s.streams[kCdVoice] != nullptr;
	if (fades && s.cdFadeOutMs > 0 && !e.app.cdFadeOff) {
		// Kept: the fade blocks for its time plus a second.
		Mixer &m = *s.mixer;
		int32_t v = m.cdVolume.load();
		uint32_t step = static_cast<uint32_t>(s.cdFadeOutMs) / 100;
		for (int k = 99; k >= 1 && !e.app.quit; --k) {
			uint32_t start = platform::NowMs();
			CatchUp();
			m.cdVolume.store(static_cast<int32_t>(static_cast<int64_t>(v) * k / 100));
			uint32_t took = platform::NowMs() - start;
			platform::SleepMs(took >= step ? 1 : step - took);
		}
		if (byCommand) PrintSoundAction(-1, "cd", "stop", nullptr);
		StopStreamVoice(e, kCdVoice);
		platform::SleepMs(1000);
		CatchUp();
		m.cdVolume.store(v);
	} else {
		if (byCommand && held) PrintSoundAction(-1, "cd", "stop", nullptr);
		StopStreamVoice(e, kCdVoice);
	}
	s.game.cdTrack = -1;
	s.game.cdLoop = false;
}

void PlayCd(Engine &e, int32_t track, bool loop, bool force) {
	SoundState &s = e.sound;
	if (track == 0) {
		StopCd(e, true, true);
		return;
	}
	if (!force && track == s.game.cdTrack && StreamVoicePlaying(e, kCdVoice)) return;
	if (!force) StopCd(e, false, true);
	s.game.cdTrack = track;
	s.game.cdLoop = loop;
	StartCd(e, true);
}

void CdServiceTick(Engine &e) {
	SoundState &s = e.sound;
	if (!s.game.cdLoop || s.game.cdTrack < 0 || !s.cdOn) return;
	if (StreamVoicePlaying(e, kCdVoice)) return;
	// Kept: a looping track restarts after more than 10 ticks.
	if (++s.cdRestartTicks > 10) {
		s.cdRestartTicks = 0;
		StartCd(e, false);
	}
}

void SetCdOn(Engine &e, bool on) {
	SoundState &s = e.sound;
	if (s.cdOn == on) return;
	s.cdOn = on;
	if (!on) StopStreamVoice(e, kCdVoice);
	else if (s.game.cdTrack > 0) StartCd(e, false);
}

}  // namespace velmarin
