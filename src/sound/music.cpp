// sound/music.cpp: the music stream, its fades, and the loop music.
//
// [SECTION] Stream voices
// [SECTION] Fades
// [SECTION] Music
// [SECTION] Loop music
#include <algorithm>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/waiting.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sources.h"

namespace velmarin {

// [SECTION] Stream voices

void StartStreamVoice(Engine &e, int v, std::vector<uint8_t> bytes, bool loop, int32_t attenuation,
                      SourceMaker maker) {
	SoundState &s = e.sound;
	StopStreamVoice(e, v);
	std::shared_ptr<Stream> st = s.worker.Open(std::move(bytes), maker ? maker : MakeMusicSource, loop);
	CatchUp();
	{
		std::lock_guard<std::mutex> hold(s.mixer->lock);
		MixVoice &x = s.mixer->voices[v];
		x.stream = &st->ring;
		x.sound = nullptr;
		x.loop = loop;
		x.attenuation.store(attenuation);
		x.ended.store(0);
		x.active = true;
	}
	s.streams[v] = std::move(st);
}

void StopStreamVoice(Engine &e, int v) {
	SoundState &s = e.sound;
	if (!s.streams[v]) return;
	CatchUp();
	{
		std::lock_guard<std::mutex> hold(s.mixer->lock);
		MixVoice &x = s.mixer->voices[v];
		x.active = false;
		x.stream = nullptr;
	}
	s.worker.Close(std::move(s.streams[v]));
	s.streams[v].reset();
}

bool StreamVoicePlaying(Engine &e, int v) {
	CatchUp();
	return e.sound.streams[v] && !e.sound.mixer->voices[v].ended.load();
}

// [SECTION] Fades

namespace {

// A fade from the current attenuation up to 100 (out) or from 100 down to
// the target (in), blocking until it ends. Kept: T / 8 while skipping or
// with Ctrl. The steps run in WaitTick, once each interval; a step that
// comes late by a whole interval doubles the interval and the step size.
void RunFade(Engine &e, bool out, int32_t from, int32_t target, int32_t ms) {
	SoundState &s = e.sound;
	Mixer &m = *s.mixer;
	uint32_t t = static_cast<uint32_t>(std::max(ms, 0));
	if (IsSkipping(e) || CtrlHeld(e)) t /= 8;
	int32_t span = out ? 100 - from : 100 - target;
	SoundState::Fade &f = s.fade;
	f = SoundState::Fade{};
	f.active = true;
	f.out = out;
	f.att = from;
	f.target = out ? 100 : target;
	f.interval = span > 0 && t > 0 ? t / static_cast<uint32_t>(span) : 10;
	f.dueMs = platform::NowMs();
	if (out) m.fadeOutRunning.store(1);
	while (f.active) {
		WaitTick(e);
		if (!f.active) break;
		if (e.app.quit) break;
		uint32_t now = platform::NowMs();
		int32_t rest = static_cast<int32_t>(f.dueMs - now);
		PumpOneMessage(e, std::max(rest, 1));
	}
	f.active = false;
	if (out) m.fadeOutRunning.store(0);
}

}  // namespace

void AdvanceMusicFade(Engine &e) {
	SoundState::Fade &f = e.sound.fade;
	if (!f.active) return;
	uint32_t now = platform::NowMs();
	if (static_cast<int32_t>(now - f.dueMs) < 0) return;
	if (f.att == f.target) {
		f.active = false;
		return;
	}
	if (static_cast<int32_t>(now - f.dueMs) >= static_cast<int32_t>(f.interval) && f.interval > 0) {
		f.interval *= 2;
		f.step *= 2;
	}
	f.att = f.out ? std::min(f.att + f.step, f.target) : std::max(f.att - f.step, f.target);
	CatchUp();
	e.sound.mixer->SetMusicAttenuation(f.att);
	f.dueMs = now + f.interval;
}

// [SECTION] Music

namespace {

bool MusicHeld(Engine &e) { return StreamVoicePlaying(e, kMusicVoice); }

[[noreturn]] void CannotOpen(const std::string &name) {
	ReportFatal(Sj("ロードエラー"), SjFormat("ファイル%sを開けません。", name.c_str()));
}

}  // namespace

void StopMusic(Engine &e, bool byCommand, bool fades) {
	SoundState &s = e.sound;
	Mixer &m = *s.mixer;
	if (s.streams[kMusicVoice]) {
		bool held = MusicHeld(e);
		if (held && fades && s.musicFadeOutMs > 0 && !s.game.voiceInMusic) {
			int32_t before = m.musicAttNow.load();
			RunFade(e, true, before, 100, s.musicFadeOutMs);
			CatchUp();
			m.musicAttNow.store(before);  // so the next music starts at the right level
		}
		if (byCommand && held) PrintSoundAction(-1, "music", "stop", nullptr);
		StopStreamVoice(e, kMusicVoice);
	}
	s.game.musicName.clear();
	s.game.musicLoop = false;
}

void PlayMusic(Engine &e, const std::string &name, bool loop, bool saved, bool voice) {
	SoundState &s = e.sound;
	Mixer &m = *s.mixer;
	StopMusic(e, name.empty(), true);
	// The voice-in-music flag lasts until the next music command that is no mv voice.
	s.game.voiceInMusic = voice;
	m.voiceInMusic.store(voice);
	if (name.empty()) return;
	s.game.musicName = name;
	s.game.musicLoop = loop;
	s.game.musicSaved = saved;
	std::optional<std::vector<uint8_t>> bytes = FindSoundFile(e, name, true);
	if (!bytes) {
		// As the engine did with its playback library: a vlogg.dll in the game
		// folder makes a music file found nowhere silent.
		if (platform::ResolveGameFile("vlogg.dll") || s.noLoadError) return;
		CannotOpen(name);
	}
	bool fadeIn = s.musicFadeInMs > 0 && !voice;
	int32_t level = voice ? s.voiceAttenuation : m.musicAttNow.load();
	StartStreamVoice(e, kMusicVoice, std::move(*bytes), loop, fadeIn ? 100 : level);
	PrintSoundPlay(-1, "music", name, loop, fadeIn ? 0 : 100 - level, true);
	if (fadeIn) RunFade(e, false, 100, level, s.musicFadeInMs);
}

// [SECTION] Loop music

void StopLoopMusic(Engine &e, bool byCommand, bool fades) {
	SoundState &s = e.sound;
	Mixer &m = *s.mixer;
	if (s.loopMusicOn) {
		int part = m.loopState.load() == 2 ? 51 : 50;
		if (fades && s.musicFadeOutMs > 0) {
			int32_t before = m.musicAttNow.load();
			RunFade(e, true, before, 100, s.musicFadeOutMs);
			CatchUp();
			m.musicAttNow.store(before);
			m.voices[50].attenuation.store(before);
			m.voices[51].attenuation.store(before);
		}
		part = m.loopState.load() == 2 ? 51 : 50;
		if (byCommand) PrintSoundAction(part, {}, "stop", nullptr);
	}
	// Under the one lock with the switch to the loop part.
	CatchUp();
	{
		std::lock_guard<std::mutex> hold(m.lock);
		for (int c = 50; c <= 51; ++c) {
			m.voices[c].active = false;
			m.voices[c].chain = -1;
		}
		m.loopState.store(0);
	}
	ReleaseChannel(e, 50);
	ReleaseChannel(e, 51);
	s.loopMusicOn = false;
	s.game.loopIntro.clear();
	s.game.loopPart.clear();
}

void PlayLoopMusic(Engine &e, const std::string &intro, const std::string &loopPart) {
	SoundState &s = e.sound;
	Mixer &m = *s.mixer;
	StopLoopMusic(e, intro.empty(), true);
	if (intro.empty()) return;
	s.game.loopIntro = intro;
	s.game.loopPart = loopPart;
	bool quiet = s.noLoadError;
	std::optional<std::vector<uint8_t>> a = FindSoundFile(e, intro, quiet);
	std::optional<std::vector<uint8_t>> b = FindSoundFile(e, loopPart, quiet);
	bool haveIntro = a && LoadChannel(e, 50, *a);
	bool havePart = b && LoadChannel(e, 51, *b);
	if (!haveIntro && !havePart) return;
	int32_t att = m.musicAttNow.load();
	CatchUp();
	m.voices[50].attenuation.store(att);
	m.voices[51].attenuation.store(att);
	{
		std::lock_guard<std::mutex> hold(m.lock);
		MixVoice &v = m.voices[50];
		v.pos = 0;
		v.loop = false;
		v.ended.store(0);
		v.chain = 51;
		// An intro that did not load ends at once: the loop part starts now.
		v.active = true;
		if (!v.sound) v.sound = &s.emptySound;
		m.loopState.store(1);
	}
	s.loopMusicOn = true;
	PrintSoundPlay(50, {}, intro, false, 100 - att, true);
	PrintSoundAction(51, {}, "load", &loopPart);
}

}  // namespace velmarin
