// sound/sound.cpp: the channels, the file lookup and the life cycle.
//
// [SECTION] Output and life cycle
// [SECTION] Sound channels
// [SECTION] Wave channel
// [SECTION] Files and --print-sound
#include "sound/sound.h"

#include <cstdio>
#include <cstring>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/waiting.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/library_cache.h"
#include "resources/member_stream.h"
#include "sound/decoders.h"
#include "sound/sources.h"
#include "sound/wav_reader.h"

namespace velmarin {

// [SECTION] Output and life cycle

void CatchUp() { platform::AudioCatchUp(); }

void StartSound(Engine &e) {
	// Later calls return early once the output is open. started becomes true even when opening
	// fails, so deviceFailed is what lets a later call try again.
	SoundState &s = e.sound;
	// Once; dsound tries again after a device that would not open.
	if (s.started && !s.deviceFailed) return;
	std::string reason;
	Mixer &m = *s.mixer;
	// The worker links are in place before the output opens, since RenderMixer may run as soon as
	// it does.
	m.worker = &s.worker;
	m.kickWorker = KickWorker;
	bool ok = platform::OpenAudio(RenderMixer, &m, reason);
	// On the engine clock the mixer waits for the worker, so runs repeat exactly.
	if (platform::AudioOnEngineClock()) m.awaitStream = AwaitStreamFrames;
	s.started = true;
	// A headless run without audio does not count as a failed device, so it is not retried.
	s.deviceFailed = !ok && !platform::IsHeadless();
	if (!ok && !s.deviceWarned) {
		s.deviceWarned = true;
		std::fprintf(stderr, "velmarin: no sound device (%s); playing without sound\n", reason.c_str());
	}
}

// Stops loop music, CD and MIDI first and the plain music last. The fades flag reaches the loop
// music, the CD and the music; MIDI stops without it.
void StopAllSoundNow(Engine &e, bool everything, bool fades) {
	SoundState &s = e.sound;
	StopLoopMusic(e, true, fades);
	StopCd(e, true, fades);
	StopMidi(e, true);
	if (everything) {
		StopWave(e, true);
		// Covers channels 0-49. Channels 50 and 51 belong to the loop music, which StopLoopMusic
		// has already handled.
		for (int c = 0; c < 50; ++c)
			if (s.playing[c] && s.looping[c]) StopSoundChannel(e, c, true);
	}
	StopMusic(e, true, fades);
}

void StartSoundThread(Engine &e) { e.sound.worker.Start(); }

// Everything stops without fades before the per-game record is replaced, because the stop routines
// still read and clear parts of it. Settings outside game, such as volumes and plug-ins, survive.
// The mixer keeps its own voiceInMusic flag, so that is cleared separately.
void ResetSound(Engine &e) {
	StartSound(e);
	StopAllSoundNow(e, true, false);
	StartSoundThread(e);
	e.sound.game = SoundState::Game{};
	e.sound.mixer->voiceInMusic.store(0);
}

SoundState::~SoundState() {
	// The last frames render without the movie, whose player may be gone.
	mixer->pullMovie = nullptr;
	movieVoice.on = false;
	// The device closes here, before the members are destroyed, because rendering reads the mixer
	// and the sounds it points at.
	if (started) platform::CloseAudio();
}

void ShutdownSound(Engine &e) {
	SoundState &s = e.sound;
	if (!s.started) return;
	// Every frame up to the exit while the worker still serves, then the quit
	// flag, the worker woken and joined, the device closed and the voices freed.
	CatchUp();
	StopMovieVoice(e);
	s.worker.Stop();
	platform::CloseAudio();
	{
		// The voices drop their raw pointers under the lock before the sounds and streams that own
		// the data are freed below.
		std::lock_guard<std::mutex> hold(s.mixer->lock);
		for (MixVoice &v : s.mixer->voices) {
			v.active = false;
			v.sound = nullptr;
			v.stream = nullptr;
		}
	}
	for (auto &p : s.sounds) p.reset();
	for (auto &p : s.streams) p.reset();
	// With started false, a second call returns at once and the destructor does not close the
	// device again.
	s.started = false;
}

void ServiceTick(Engine &e) {
	// ChannelPlaying is called for its side effect: it releases a channel whose sound has ended.
	// The answer is ignored.
	for (int c = 0; c <= 48; ++c)
		if (e.sound.playing[c] && !e.sound.looping[c]) ChannelPlaying(e, c);
	CdServiceTick(e);
}

// [SECTION] Sound channels

bool LoadChannel(Engine &e, int c, const std::vector<uint8_t> &bytes) {
	// The old sound goes first, so bytes that fail to decode leave the channel empty instead of
	// keeping the previous sound.
	ReleaseChannel(e, c);
	std::span<const uint8_t> b(bytes);
	std::optional<PcmSound> pcm;
	// The content decides the decoder, not the file name: a file named .wav that starts with OggS
	// is decoded as Ogg. The size test keeps memcmp inside the buffer.
	if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) {
		if (std::optional<Decoded> d = DecodeOgg(b)) pcm = ToMixRate(d->channels, d->rate, std::move(d->samples));
	} else {
		pcm = ReadWav(b);
	}
	if (!pcm) return false;
	auto owned = std::make_unique<PcmSound>(std::move(*pcm));
	CatchUp();
	{
		std::lock_guard<std::mutex> hold(e.sound.mixer->lock);
		MixVoice &v = e.sound.mixer->voices[c];
		// The voice borrows the pointer and sounds[c] owns the object. Moving the unique_ptr below
		// does not move the PcmSound, so the pointer stays valid. The voice stays inactive until
		// PlayChannel.
		v.sound = owned.get();
		v.pos = 0;
		v.active = false;
	}
	e.sound.sounds[c] = std::move(owned);
	return true;
}

void SetChannelAttenuation(Engine &e, int c, int32_t attenuation) {
	// Frames due up to now are rendered at the old attenuation before the new one is stored.
	CatchUp();
	e.sound.mixer->voices[c].attenuation.store(attenuation);
}

void PlayChannel(Engine &e, int c, bool loop) {
	SoundState &s = e.sound;
	// Each start puts the voice or effect setting back on channels 0-49. With an effect
	// attenuation of 30, a chvol of 80 (attenuation 20) lasts only until the next dwaveplay, which
	// stores 30 again. Higher channels keep what they have.
	if (c == 0) SetChannelAttenuation(e, c, s.voiceAttenuation);
	else if (c <= 49) SetChannelAttenuation(e, c, s.effectAttenuation);
	CatchUp();
	MixVoice &v = s.mixer->voices[c];
	std::lock_guard<std::mutex> hold(s.mixer->lock);
	// A failed load or an empty channel is not marked playing: its end would never come.
	if (!v.sound) return;
	s.playing[c] = true;
	s.looping[c] = loop;
	// Only a position at or past the end is rewound. A channel still partway through goes on from
	// where it is.
	if (v.pos >= v.sound->Frames()) v.pos = 0;
	v.loop = loop;
	v.ended.store(0);
	v.active = true;
}

// The flags are cleared even for a channel without a sound. The voice lets go of its pointer under
// the lock before the sound is freed; the other order would let the mixer read freed samples.
void ReleaseChannel(Engine &e, int c) {
	SoundState &s = e.sound;
	s.playing[c] = false;
	s.looping[c] = false;
	if (!s.sounds[c]) return;
	CatchUp();
	{
		std::lock_guard<std::mutex> hold(s.mixer->lock);
		MixVoice &v = s.mixer->voices[c];
		v.active = false;
		v.sound = nullptr;
		v.chain = -1;
		v.pos = 0;
	}
	s.sounds[c].reset();
	s.loadedNames[c].clear();
}

bool ChannelPlaying(Engine &e, int c) {
	SoundState &s = e.sound;
	// A looping channel answers false too, and is not released here: it has no end to wait for.
	if (!s.playing[c] || s.looping[c]) return false;
	CatchUp();
	if (!s.mixer->voices[c].ended.load()) return true;
	ReleaseChannel(e, c);
	return false;
}

void StopSoundChannel(Engine &e, int c, bool byCommand) {
	SoundState &s = e.sound;
	// Worked out before the release, which clears playing and looping. A once-only sound that has
	// already ended prints no stop.
	bool held = s.playing[c] && (s.looping[c] || !s.mixer->voices[c].ended.load());
	if (byCommand && held) PrintSoundAction(c, {}, "stop", nullptr);
	ReleaseChannel(e, c);
}

namespace {

// Consulted when a sound is loaded or the wave channel starts, so it does not cut off what already
// plays. While skipping, soundInSkip lets sounds through, but soundOn being false still silences
// them.
bool SilencedNow(const Engine &e) { return !e.sound.soundOn || (IsSkipping(e) && !e.sound.soundInSkip); }

// The text after the last '.', lower case.
std::string LowerExtension(std::string_view name) {
	// "voice\a.WAV" gives "wav"; a name without a dot gives an empty string, which matches neither
	// wav nor ogg.
	size_t dot = name.rfind('.');
	return dot == std::string_view::npos ? std::string() : LowerAscii(name.substr(dot + 1));
}

[[noreturn]] void CannotOpen(const std::string &name) {
	ReportFatal(Sj("ロードエラー"), SjFormat("ファイル%sを開けません。", name.c_str()));
}

}  // namespace

void LoadSoundChannel(Engine &e, int c, const std::string &name, int play) {
	// Channel numbers outside 0-51 do nothing.
	if (c < 0 || c >= kSoundChannels) return;
	SoundState &s = e.sound;
	// An empty name is a stop command and prints one; a new name replaces the old sound without
	// printing. This comes before the silence test, so the old sound stops even when the new one
	// may not play.
	StopSoundChannel(e, c, name.empty());
	if (name.empty() || SilencedNow(e)) return;
	bool quiet = s.noLoadError || s.noDv;
	std::string ext = LowerExtension(name);
	std::optional<std::vector<uint8_t>> bytes =
		ext == "wav" || ext == "ogg" ? FindSoundFile(e, name, quiet) : ConvertWithPlugin(e, name, false, quiet);
	if (!bytes || !LoadChannel(e, c, *bytes)) return;
	// Set after LoadChannel, whose release of the old sound clears the name.
	s.loadedNames[c] = name;
	if (play < 0) {
		PrintSoundAction(c, {}, "load", &name);
		return;
	}
	PlayChannel(e, c, play == 1);
	// Prints a level, not an attenuation: an attenuation of 30 is printed as 70.
	PrintSoundPlay(c, {}, name, play == 1, 100 - s.mixer->voices[c].attenuation.load(), true);
}

// [SECTION] Wave channel

void StopWave(Engine &e, bool byCommand) {
	SoundState &s = e.sound;
	CatchUp();
	// Read before StopStreamVoice and the clearing of wavePlaying, so the printed stop reflects
	// whether the sound was still going.
	bool held = s.wavePlaying && !s.mixer->voices[kWaveVoice].ended.load();
	if (byCommand && held) PrintSoundAction(-1, "wave", "stop", nullptr);
	StopStreamVoice(e, kWaveVoice);
	s.wavePlaying = false;
	s.waveIsClickVoice = false;
	s.game.waveName.clear();
	s.game.waveLoop = false;
}

void PlayWave(Engine &e, const std::string &name, bool loop, bool clickVoice) {
	SoundState &s = e.sound;
	// StopWave clears game.waveName, so name must not refer to that string. As on the sound
	// channels, the old sound stops even if the new one is silenced or missing.
	StopWave(e, name.empty());
	if (name.empty() || SilencedNow(e)) return;
	bool quiet = s.noLoadError;
	std::optional<std::vector<uint8_t>> bytes =
		LowerExtension(name) == "wav" ? FindSoundFile(e, name, quiet) : ConvertWithPlugin(e, name, false, quiet);
	if (!bytes) return;
	// Recorded only once the bytes are found; a failed load leaves the name empty, as StopWave
	// left it.
	s.game.waveName = name;
	s.game.waveLoop = loop;
	// Decoded by the worker; like the media player, a file it cannot play stays silent.
	StartStreamVoice(e, kWaveVoice, std::move(*bytes), loop, 0, MakeWaveSource);
	s.wavePlaying = true;
	s.waveIsClickVoice = clickVoice;
	PrintSoundPlay(-1, "wave", name, loop, 0, false);
}

// [SECTION] Files and --print-sound

std::optional<FoundSound> FindSoundPath(Engine &e, const std::string &name, bool quiet) {
	FoundSound f;
	// A plain file wins over an archive member of the same name.
	if (std::optional<std::string> path = platform::ResolveGameFile(name)) {
		f.hostPath = *path;
		return f;
	}
	if (std::optional<ExtractedFile> x = ExtractMember(e, name)) {
		// The path is copied before the move, since x is not to be read afterwards. Keeping the
		// extracted file in the result ties it to the caller's use of the path.
		f.hostPath = x->hostPath;
		f.temp = std::move(*x);
		return f;
	}
	if (!quiet) CannotOpen(name);
	return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadSoundFile(const std::string &hostPath) {
	std::optional<std::string> bytes = platform::ReadWholeFile(hostPath);
	if (!bytes) return std::nullopt;
	return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> FindSoundFile(Engine &e, const std::string &name, bool quiet) {
	// f stays in scope until the bytes are read, so an extracted member is held for as long as its
	// path is needed.
	std::optional<FoundSound> f = FindSoundPath(e, name, quiet);
	if (!f) return std::nullopt;
	std::optional<std::vector<uint8_t>> bytes = ReadSoundFile(f->hostPath);
	if (!bytes && !quiet) CannotOpen(name);
	return bytes;
}

std::optional<std::vector<uint8_t>> ConvertWithPlugin(Engine &e, const std::string &name, bool midi, bool quiet) {
	SoundState &s = e.sound;
	std::string ext = LowerExtension(name);
	for (const std::string &entry : s.plugins) {
		// An entry "press.dll|adp" splits at the bar and serves "song.ADP", since both sides are
		// lower case. The first matching entry decides: if it fails, later ones are not tried.
		size_t bar = entry.find('|');
		if (bar == std::string::npos || entry.substr(bar + 1) != ext) continue;
		std::optional<FoundSound> src = FindSoundPath(e, name, quiet);
		if (!src) return std::nullopt;
		using Expand = int (*)(const char *, const char *);
		auto expand = reinterpret_cast<Expand>(GetPluginProc(e.libraries, entry.substr(0, bar), "expand"));
		if (!expand || platform::TempFolder().empty()) return std::nullopt;  // a plug-in without expand: nothing plays
		std::string dst = platform::TempFolder() + (midi ? "/Velmtmp.mid" : "/Velmtmp.wav");
		// A result left by an earlier conversion goes first; otherwise an expand that writes
		// nothing would seem to have produced the old sound. The return value of expand is not
		// used, only the file it leaves.
		platform::RemoveFile(dst);
		expand(src->hostPath.c_str(), dst.c_str());
		std::optional<std::vector<uint8_t>> bytes = ReadSoundFile(dst);
		platform::RemoveFile(dst);
		// No file or an empty one: nothing plays, silently.
		if (!bytes || bytes->empty()) return std::nullopt;
		return bytes;
	}
	if (!quiet) CannotOpen(name);
	return std::nullopt;
}

namespace {

// Set once by StopSoundPrinting and not cleared again, so printing stays off for the rest of the
// run.
bool gPrintingStopped = false;
bool Printing() { return !gPrintingStopped && platform::IsHeadless() && platform::CurrentOptions().printSound; }

platform::JsonField ChannelField(int c, std::string_view channelName) {
	// Numbered channels print their number; a negative c, as the wave channel passes, prints
	// channelName instead.
	if (c >= 0) return {"channel", std::to_string(c), true};
	return {"channel", std::string(channelName), false};
}

}  // namespace

void StopSoundPrinting() { gPrintingStopped = true; }

void PrintSoundPlay(int c, std::string_view channelName, const std::string &file, bool loop, int level,
                    bool withLevel) {
	if (!Printing()) return;
	std::vector<platform::JsonField> f{ChannelField(c, channelName), {"action", "play"}, {"file", file},
	                                   {"loop", loop ? "true" : "false", true}};
	if (withLevel) f.push_back({"level", std::to_string(level), true});
	platform::EmitJsonFields("sound", f);
}

void PrintSoundAction(int c, std::string_view channelName, std::string_view action, const std::string *file) {
	if (!Printing()) return;
	std::vector<platform::JsonField> f{ChannelField(c, channelName), {"action", std::string(action)}};
	if (file) f.push_back({"file", *file});
	platform::EmitJsonFields("sound", f);
}

}  // namespace velmarin
