// sound/sound_commands.cpp: the commands of the wave and sound channels,
// the volumes and the define-only settings; the hooks' bodies.
//
// [SECTION] Wave and sound channels
// [SECTION] Volumes
// [SECTION] Settings
// [SECTION] Hooks
#include <algorithm>
#include <cstdio>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/waiting.h"
#include "platform/platform.h"
#include "script/operands.h"
#include "sound/sound.h"
#include "sound/sound_keywords.h"

namespace velmarin {
namespace {

// Callers keep the channel in a local before reading the next operand. Both reads advance the
// script, and C++ does not fix the order in which call arguments are evaluated.
int32_t ChannelOperandThenComma(Engine &e) {
	int32_t c = ReadExpression(e);
	ExpectComma(e.script);
	return c;
}

}  // namespace

// [SECTION] Wave and sound channels

void CmdWave(Engine &e) { PlayWave(e, ReadStringExpr(e), false, false); }
void CmdWaveloop(Engine &e) { PlayWave(e, ReadStringExpr(e), true, false); }
// Passing true marks a stop by command, so it is printed if the sound was still going.
void CmdWavestop(Engine &e) { StopWave(e, true); }

void CmdDwave(Engine &e) {
	int32_t c = ChannelOperandThenComma(e);
	LoadSoundChannel(e, c, ReadStringExpr(e), 0);
}
void CmdDwaveloop(Engine &e) {
	int32_t c = ChannelOperandThenComma(e);
	LoadSoundChannel(e, c, ReadStringExpr(e), 1);
}
// -1 decodes and names the sound but leaves it silent until dwaveplay or dwaveplayloop starts it.
void CmdDwaveload(Engine &e) {
	int32_t c = ChannelOperandThenComma(e);
	LoadSoundChannel(e, c, ReadStringExpr(e), -1);
}

namespace {
void PlayLoaded(Engine &e, bool loop) {
	int32_t c = ReadExpression(e);
	// Checked after the operand is read, so an invalid channel still leaves the script past its
	// argument.
	if (c < 0 || c >= kSoundChannels) return;
	PlayChannel(e, c, loop);
	// PlayChannel leaves an empty channel unmarked, so a play that started nothing prints nothing.
	if (e.sound.playing[c])
		PrintSoundPlay(c, {}, e.sound.loadedNames[c], loop, 100 - e.sound.mixer->voices[c].attenuation.load(), true);
}
}  // namespace

void CmdDwaveplay(Engine &e) { PlayLoaded(e, false); }
void CmdDwaveplayloop(Engine &e) { PlayLoaded(e, true); }

void CmdDwavestop(Engine &e) {
	int32_t c = ReadExpression(e);
	if (c >= 0 && c < kSoundChannels) StopSoundChannel(e, c, true);
}

void CmdChvol(Engine &e) {
	int32_t c = ChannelOperandThenComma(e);
	// Both operands are consumed before the range test. A level of 70 becomes attenuation 30; 130
	// would give -30 and is clamped to 0, full volume.
	int32_t level = ReadExpression(e);
	if (c < 0 || c >= kSoundChannels) return;
	// Tested before the clamp, which would otherwise turn -1 into attenuation 100 and leave the
	// channel loaded.
	if (level == -1) {
		StopSoundChannel(e, c, true);
		return;
	}
	// Our choice: the gain clamps the attenuation to 0-100.
	SetChannelAttenuation(e, c, std::clamp(100 - level, 0, 100));
}

// [SECTION] Volumes

namespace {

// Takes the attenuation, but 0-100 is the same range either way round: a volume of 130 arrives as
// -30 and one of -5 as 105, and both are fatal.
void CheckVolume(int32_t attenuation) {
	if (attenuation < 0 || attenuation > 100) ReportFatalU8("エラー", "ボリュームは０～１００です。");
}

// Each stores the attenuation before its check, so a fatal report finds it stored.
void StoreVoiceAttenuation(Engine &e, int32_t a) { e.sound.voiceAttenuation = a; }
// Channel 0 is the voice channel, so the voice setting reaches no other sound channel.
void ApplyVoiceAttenuation(Engine &e) { SetChannelAttenuation(e, 0, e.sound.voiceAttenuation); }

void StoreEffectAttenuation(Engine &e, int32_t a) { e.sound.effectAttenuation = a; }
// Starts at 1 to leave the voice alone. With last at 49 the loop music's channels 50 and 51 keep
// their attenuation; with 51 they are set as well.
void ApplyEffectAttenuation(Engine &e, int last) {
	for (int c = 1; c <= last; ++c) SetChannelAttenuation(e, c, e.sound.effectAttenuation);
}

// musicAttSetting is what the volume dialog shows, and musicAttNow is what getmp3vol reports.
// Storing both keeps them in step. CatchUp first lets earlier frames keep the old value.
void StoreMusicAttenuation(Engine &e, int32_t a) {
	Mixer &m = *e.sound.mixer;
	CatchUp();
	m.musicAttSetting.store(a);
	m.musicAttNow.store(a);
}
// Works from the stored setting, so StoreMusicAttenuation must run first. An open movie's sound is
// told the same value.
void ApplyMusicAttenuation(Engine &e) {
	const int32_t a = e.sound.mixer->musicAttSetting.load();
	e.sound.mixer->SetMusicAttenuation(a);
	MovieVoiceFollowsMusic(e, a);
}

void SetVoiceVolume(Engine &e) {
	// Scripts give volumes, the mixer takes attenuations: a volume of 80 is stored as 20.
	int32_t a = 100 - ReadExpression(e);
	StoreVoiceAttenuation(e, a);
	CheckVolume(a);
	ApplyVoiceAttenuation(e);
}

void SetEffectVolume(Engine &e, int last) {
	int32_t a = 100 - ReadExpression(e);
	StoreEffectAttenuation(e, a);
	CheckVolume(a);
	ApplyEffectAttenuation(e, last);
}

void SetMusicVolume(Engine &e) {
	int32_t a = 100 - ReadExpression(e);
	StoreMusicAttenuation(e, a);
	CheckVolume(a);
	ApplyMusicAttenuation(e);
}

// Stores the number exactly as passed, despite the parameter's name: the callers have already
// turned attenuations into levels, and getcdvol passes the CD volume on its own scale. A negative
// result from ReadNumericVarRef means the operand is not a numeric variable.
void GetLevel(Engine &e, const char *messageName, int32_t attenuation) {
	int32_t var = ReadNumericVarRef(e);
	if (var < 0) ReportFatal(Sj("構文エラー"), SjFormat("%sの第一引数は数字変数です。", messageName));
	NumericVar(e.vars, var) = attenuation;
}

}  // namespace

std::array<int32_t, 3> VolumeLevels(const Engine &e) {
	// Uses the music's setting, not musicAttNow, which can differ from it, for instance after
	// SetStartVolumes without a music value.
	return {100 - e.sound.voiceAttenuation, 100 - e.sound.effectAttenuation, 100 - e.sound.mixer->musicAttSetting.load()};
}

void SetVolumeLevels(Engine &e, const std::array<int32_t, 3> &levels, bool music) {
	// Clamping replaces the fatal range check of the script commands: a level of 120 gives
	// attenuation 0, and -5 gives 100.
	auto attenuation = [](int32_t level) { return 100 - std::clamp(level, 0, 100); };
	// As voicevol, sevol and mp3vol set them.
	StoreVoiceAttenuation(e, attenuation(levels[0]));
	ApplyVoiceAttenuation(e);
	StoreEffectAttenuation(e, attenuation(levels[1]));
	ApplyEffectAttenuation(e, 49);
	if (!music) return;
	StoreMusicAttenuation(e, attenuation(levels[2]));
	ApplyMusicAttenuation(e);
}

void SetStartVolumes(Engine &e, std::optional<int32_t> voice, std::optional<int32_t> effect, std::optional<int32_t> music,
                     std::optional<bool> lowering) {
	// The values here are attenuations already, not levels: 25 means a volume of 75. They are
	// stored without a range check.
	StoreVoiceAttenuation(e, voice.value_or(0));
	ApplyVoiceAttenuation(e);
	StoreEffectAttenuation(e, effect.value_or(0));
	ApplyEffectAttenuation(e, 49);
	Mixer &m = *e.sound.mixer;
	CatchUp();
	// Without a music value the setting keeps what it had while the working attenuation below
	// becomes 0. Given 25, both the setting and the working value follow it.
	if (music) m.musicAttSetting.store(*music);
	m.SetMusicAttenuation(music.value_or(0));
	MovieVoiceFollowsMusic(e, music.value_or(0));
	if (lowering) m.lowering.store(*lowering ? 1 : 0);
}

void CmdVoicevol(Engine &e) { SetVoiceVolume(e); }
void CmdDefvoicevol(Engine &e) { SetVoiceVolume(e); }
void CmdSevol(Engine &e) { SetEffectVolume(e, 49); }
// Unlike sevol, this also reaches channels 50 and 51.
void CmdDefsevol(Engine &e) { SetEffectVolume(e, 51); }
void CmdMp3vol(Engine &e) { SetMusicVolume(e); }
void CmdGetvoicevol(Engine &e) { GetLevel(e, "getvoicevol", 100 - e.sound.voiceAttenuation); }
void CmdGetsevol(Engine &e) { GetLevel(e, "getsevol", 100 - e.sound.effectAttenuation); }
// Kept: getmp3vol's message names getbgmvol.
void CmdGetmp3vol(Engine &e) { GetLevel(e, "getbgmvol", 100 - e.sound.mixer->musicAttNow.load()); }
void CmdGetcdvol(Engine &e) { GetLevel(e, "getcdvol", e.sound.mixer->cdVolume.load()); }

void CmdSetcdvol(Engine &e) {
	int32_t v = ReadExpression(e);
	CatchUp();
	// The CD volume has its own scale of 0-65535, not 0-100: 70000 is stored as 65535.
	e.sound.mixer->cdVolume.store(std::clamp(v, 0, 65535));
}
// Only remembers the value; the CD volume changes when restorecdvol runs.
void CmdSetcdrestorevol(Engine &e) { e.sound.cdRestoreVolume = ReadExpression(e); }
void CmdResetcdrestorevol(Engine &e) { e.sound.cdRestoreVolume = -1; }
void CmdRestorecdvol(Engine &e) {
	// A negative value, such as the initial -1 or the one resetcdrestorevol stores, means there is
	// nothing to restore, so the CD volume stays as it is.
	if (e.sound.cdRestoreVolume < 0) return;
	CatchUp();
	e.sound.mixer->cdVolume.store(std::clamp(e.sound.cdRestoreVolume, 0, 65535));
}

void CmdMp3fadein(Engine &e) { e.sound.musicFadeInMs = ReadExpression(e); }
void CmdMp3fadeout(Engine &e) { e.sound.musicFadeOutMs = ReadExpression(e); }
void CmdCdfadeout(Engine &e) { e.sound.cdFadeOutMs = ReadExpression(e); }
void CmdBgmdownmode(Engine &e) {
	// The mixer's flag is 0 or 1, so any nonzero operand becomes 1.
	int32_t on = ReadExpression(e) != 0;
	CatchUp();
	e.sound.mixer->lowering.store(on);
}
void CmdVoltest(Engine &) {}

// [SECTION] Settings

void CmdModeWaveDemo(Engine &e) { e.sound.soundInSkip = true; }
void CmdDelbgmvol(Engine &e) { e.sound.bgmSliderHidden = true; }
void CmdDsound(Engine &e) { StartSound(e); }
void CmdNoloaderror(Engine &e) {
	// Covers more than sound: picture loading is made quiet by the same command.
	e.sound.noLoadError = true;
	e.graphics.pictures.quietLoading = true;
}
// LoadSoundChannel treats this like noloaderror, but PlayWave does not look at it, so a missing
// wave file is still reported.
void CmdNodv(Engine &e) { e.sound.noDv = true; }

void CmdSoundpressplgin(Engine &e) {
	// Lower case is needed because ConvertWithPlugin compares the part after the bar with a
	// lower-case extension.
	std::string entry = LowerAscii(ReadStringExpr(e));
	// Tested before adding: with 49 entries a fiftieth is accepted, and the next one is fatal.
	if (static_cast<int>(e.sound.plugins.size()) >= kMaxSoundPlugins)
		ReportFatalU8("エラー", "Sound press plug-in設定が多すぎます。");
	e.sound.plugins.push_back(std::move(entry));
}

// [SECTION] Hooks

void PlayUiSoundOn(Engine &e, std::string_view name) {
	if (name.empty()) return;
	// Interface sounds share channel 10 with the script, so each one replaces whatever dwave has
	// loaded there.
	LoadSoundChannel(e, 10, std::string(name), 0);
}

bool VoiceIsPlayingNow(const Engine &e) {
	const SoundState &s = e.sound;
	CatchUp();
	const MixVoice *v = s.mixer->voices;
	// A once-only sound on the wave channel or on channel 0 counts as a voice, whatever started
	// it. Looping ones do not, since waiting for them would never end. A voice played through the
	// music by an mv token is not seen here.
	if (s.wavePlaying && !s.game.waveLoop && !v[kWaveVoice].ended.load()) return true;
	return s.playing[0] && !s.looping[0] && !v[0].ended.load();
}

void StopClickVoiceNow(Engine &e) {
	SoundState &s = e.sound;
	// waveIsClickVoice tells a voice started by a v token from a sound started by the wave
	// command, which goes on playing.
	if (!s.wavePlaying || !s.waveIsClickVoice) return;
	StopWave(e, true);
}

// True means the token was recognised as a voice, not that a sound started: the file may be
// missing or sound may be off.
bool PlayVoiceToken(Engine &e, std::string_view token) {
	if (token.empty()) return false;
	auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
	char first = lower(token[0]);
	// A token of one character gets 0 here, which matches neither two-letter prefix.
	char second = token.size() > 1 ? lower(token[1]) : 0;
	if (first == 'v') {
		// "v012" plays voice\012.wav on the wave channel. Only the prefix is compared without
		// regard to case; the rest goes into the name as written.
		PlayWave(e, SjFormat("voice\\%s.wav", std::string(token.substr(1)).c_str()), false, true);
		return true;
	}
	if (first == 'd' && second == 'v') {
		// "dv012" names the same file as "v012" but plays it on channel 0, where the voice volume
		// applies.
		LoadSoundChannel(e, 0, SjFormat("voice\\%s.wav", std::string(token.substr(2)).c_str()), 0);
		return true;
	}
	if (first == 'm' && second == 'v') {
		// "mv012" plays voice\012.mp3 in place of the music, once, with the last flag marking it
		// as a voice.
		PlayMusic(e, SjFormat("voice\\%s.mp3", std::string(token.substr(2)).c_str()), false, false, true);
		return true;
	}
	return false;
}

void SoundMenuCommand(Engine &e, int command) {
	switch (command) {
	case 40017: e.sound.soundOn = true; break;
	case 40018: e.sound.soundOn = false; break;  // what plays plays on; new sounds are silent
	case 40021: SetCdOn(e, true); break;
	case 40022: SetCdOn(e, false); break;
	default: break;
	}
}

}  // namespace velmarin
