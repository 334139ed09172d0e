// sound/sound.h: the sound record: settings, per-game channel state and the
// channels the main thread owns.
//
// One SoundState lives in Engine::sound. Its settings last the whole run;
// `game` holds what a save slot keeps and the engine reset clears. The
// decoded sounds belong to the main thread; the mixer only points at them
// while they play (sound/mixer.h).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/member_stream.h"
#include "sound/mixer.h"
#include "sound/pcm.h"
#include "sound/stream.h"
#include "sound/worker.h"

namespace velmarin {

struct Engine;

inline constexpr int kMaxSoundPlugins = 50;

struct SoundState {
	// Settings of the whole run.
	bool soundOn = true;  // window menu 40017/40018
	bool cdOn = true;     // window menu 40021/40022
	int32_t voiceAttenuation = 0;
	int32_t effectAttenuation = 0;
	int32_t musicFadeOutMs = 0, musicFadeInMs = 0, cdFadeOutMs = 0;
	bool soundInSkip = false;      // mode_wave_demo
	bool bgmSliderHidden = false;  // delbgmvol
	bool noLoadError = false;      // noloaderror: missing sound files are not reported
	bool noDv = false;             // nodv: likewise for the sound channels, dv voices and UI sounds
	std::vector<std::string> plugins;  // "dll|ext", lower case (soundpressplgin)
	int32_t cdRestoreVolume = -1;

	struct Game {
		int32_t cdTrack = -1;
		bool cdLoop = false;
		std::string midiName;
		bool midiLoop = false;
		std::string waveName;
		bool waveLoop = false;
		std::string musicName;
		bool musicLoop = false;
		bool musicSaved = false;
		std::string loopIntro, loopPart;
		bool voiceInMusic = false;
		bool operator==(const Game &) const = default;
	} game;

	// The output and the channels.
	std::unique_ptr<Mixer> mixer = std::make_unique<Mixer>();
	bool started = false;        // the output is open
	bool deviceWarned = false;
	bool deviceFailed = false;  // a window whose sound device would not open
	std::array<std::unique_ptr<PcmSound>, kVoiceCount> sounds;  // what each voice may play
	std::array<bool, kSoundChannels> playing{};
	std::array<bool, kSoundChannels> looping{};
	std::array<std::string, kSoundChannels> loadedNames;  // the script's name of each loaded sound
	bool wavePlaying = false;  // the wave channel holds a sound
	bool waveIsClickVoice = false;
	SoundWorker worker;
	std::array<std::shared_ptr<Stream>, kVoiceCount> streams;  // music, MIDI and CD
	PcmSound emptySound;       // stands for an intro that did not load
	bool loopMusicOn = false;  // channels 50 and 51 hold the loop music
	int cdRestartTicks = 0;    // service ticks since a looping CD track ended
	// A movie's sound on kMovieVoice (sound/movie_voice.cpp).
	struct MovieVoice {
		bool on = false;
		bool fullLevel = false;  // avi: not the music's volume
		bool finishing = false;  // the movie has given its last sound
		std::unique_ptr<StreamRing> ring;
		std::vector<int16_t> pending;  // fed while the ring was full
		size_t pendingAt = 0;
	} movieVoice;
	struct Fade {
		bool active = false;
		bool out = false;
		int32_t att = 0, target = 0, step = 1;
		uint32_t interval = 10, dueMs = 0;
	} fade;

	SoundState() = default;
	SoundState(const SoundState &) = delete;
	SoundState &operator=(const SoundState &) = delete;
	// Closes the output if it still renders into this record's mixer.
	~SoundState();
};

// [SECTION] Life cycle

// Opens the output (once); without a device, one warning and the engine clock.
void StartSound(Engine &e);
// Every channel, the music and the CD stop; `everything` also the wave
// channel and looping sound channels (non-looping ones finish).
void StopAllSoundNow(Engine &e, bool everything, bool fades);
// Starts the decoding worker the first time only.
void StartSoundThread(Engine &e);
// The engine reset's step: stop all, the names cleared, the worker started.
void ResetSound(Engine &e);
// Stops everything and closes the output.
void ShutdownSound(Engine &e);
// The window's 30 ms timer: releases ended channels 0-48.
void ServiceTick(Engine &e);

// [SECTION] Channels

// Renders up to now on the engine clock, before the main thread changes what plays.
void CatchUp();
// Decodes the bytes into sound channel c (WAV or Ogg by content). False when they do not decode.
bool LoadChannel(Engine &e, int c, const std::vector<uint8_t> &bytes);
void PlayChannel(Engine &e, int c, bool loop);
void ReleaseChannel(Engine &e, int c);
void SetChannelAttenuation(Engine &e, int c, int32_t attenuation);
// True while a non-looping channel has not ended; releases it once it has.
bool ChannelPlaying(Engine &e, int c);

// The wave channel (once or looping); empty: stop.
void PlayWave(Engine &e, const std::string &name, bool loop, bool clickVoice);
void StopWave(Engine &e, bool byCommand);

// The sound-channel load of dwave and its family; play: -1 load only, 0 once, 1 looping.
void LoadSoundChannel(Engine &e, int c, const std::string &name, int play);
void StopSoundChannel(Engine &e, int c, bool byCommand);

// The volume dialog's levels 0-100: voice, sound effects, music (the music's
// setting). Setting them acts as voicevol, sevol and mp3vol do; the music
// only when `music` (delbgmvol leaves it alone).
std::array<int32_t, 3> VolumeLevels(const Engine &e);
void SetVolumeLevels(Engine &e, const std::array<int32_t, 3> &levels, bool music);
// The player's stored volumes at start (attenuations 0-100): the voice and
// effect attenuations and the music's working attenuation are 0 unless
// given; a music attenuation given sets the music's setting too; the
// lowering (bgmdownmode) only when given.
void SetStartVolumes(Engine &e, std::optional<int32_t> voice, std::optional<int32_t> effect, std::optional<int32_t> music,
                     std::optional<bool> lowering);

// The hooks.
void PlayUiSoundOn(Engine &e, std::string_view name);
bool VoiceIsPlayingNow(const Engine &e);
void StopClickVoiceNow(Engine &e);
bool PlayVoiceToken(Engine &e, std::string_view token);
// Window commands 40017/40018 (sound on/off), 40021/40022 (CD-DA on/off).
void SoundMenuCommand(Engine &e, int command);

// [SECTION] A movie's sound (sound/movie_voice.cpp)

// The movie voice starts empty at the frame of now, at the music attenuation
// now (0 when fullLevel); fed, it plays what it is given, in order.
void StartMovieVoice(Engine &e, bool fullLevel);
void FeedMovieVoice(Engine &e, const int16_t *stereo, size_t frames);
// The movie has no more sound: the voice ends once it has played what it holds.
void FinishMovieVoice(Engine &e);
void StopMovieVoice(Engine &e);
// Frames the mixer has taken from the voice since its start, in ms; -1 when
// no movie voice plays or it has played all the movie's sound.
int64_t MovieVoicePlayedMs(const Engine &e);
// A music volume command: the movie's sound follows it (not an avi's).
void MovieVoiceFollowsMusic(Engine &e, int32_t attenuation);
// The lowering rests while a movie is open.
void SetMovieOpenForMixer(Engine &e, bool open);

// [SECTION] Music, loop music, MIDI and CD (sound/music.cpp, sound/cd_midi.cpp)

// Music once or looping; `saved`: restarted by a load; `voice`: an mv voice. Empty: stop.
void PlayMusic(Engine &e, const std::string &name, bool loop, bool saved, bool voice);
// Stops the music, fading out first when a fade-out time is set and `fades`.
void StopMusic(Engine &e, bool byCommand, bool fades);
void PlayLoopMusic(Engine &e, const std::string &intro, const std::string &loopPart);
void StopLoopMusic(Engine &e, bool byCommand, bool fades);
// The fade of the music: one step when due (WaitTick).
void AdvanceMusicFade(Engine &e);
void PlayMidi(Engine &e, const std::string &name, bool loop);
void StopMidi(Engine &e, bool byCommand);
void PlayCd(Engine &e, int32_t track, bool loop, bool force);
void StopCd(Engine &e, bool byCommand, bool fades);
// The service tick's CD part: a looping track restarts after more than 10 ticks.
void CdServiceTick(Engine &e);
void SetCdOn(Engine &e, bool on);

// A stream on voice v from the bytes, decoded by the worker (by `maker`, else as music).
void StartStreamVoice(Engine &e, int v, std::vector<uint8_t> bytes, bool loop, int32_t attenuation,
                      SourceMaker maker = nullptr);
void StopStreamVoice(Engine &e, int v);
// True while voice v plays a stream that has not ended.
bool StreamVoicePlaying(Engine &e, int v);

// [SECTION] Files

struct FoundSound {
	std::string hostPath;
	std::optional<ExtractedFile> temp;  // an archive member, extracted for now
};
// The file the script names: a plain file, else an archive member written
// to the temporary folder. Missing: fatal "ファイル%sを開けません。" unless `quiet`.
std::optional<FoundSound> FindSoundPath(Engine &e, const std::string &name, bool quiet);
// A file of another type, converted by the sound plug-in for its extension
// (soundpressplgin): expand(source, destination) with host paths, the
// destination Velmtmp.wav or Velmtmp.mid in the temporary folder. No entry:
// the load error unless `quiet`; no expand, or no or an empty result: silence.
std::optional<std::vector<uint8_t>> ConvertWithPlugin(Engine &e, const std::string &name, bool midi, bool quiet);

// The bytes of the sound file the script names: a plain file, else an
// archive member. Missing: fatal "ファイル%sを開けません。" unless `quiet`.
std::optional<std::vector<uint8_t>> FindSoundFile(Engine &e, const std::string &name, bool quiet);

// --print-sound: one line per effect of a command. A fatal report's stop
// of all sound (and what follows it) prints nothing.
void StopSoundPrinting();
void PrintSoundPlay(int c, std::string_view channelName, const std::string &file, bool loop, int level,
                    bool withLevel);
void PrintSoundAction(int c, std::string_view channelName, std::string_view action, const std::string *file);

}  // namespace velmarin
