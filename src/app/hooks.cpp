// app/hooks.cpp: the hooks of hooks.h. Each body does nothing until its
// subsystem exists.
#include "app/hooks.h"

#include "app/engine.h"
#include "interaction/system_menu.h"
#include "interaction/window_menu_commands.h"
#include "persistence/global_files.h"
#include "persistence/read_history.h"
#include "persistence/save_slots.h"
#include "persistence/state_image.h"
#include "platform/platform.h"
#include "plugins/plugins.h"
#include "text/display_text.h"

namespace velmarin {

void StopAllSound(Engine &e) {
	if (e.app.reportingFatal) StopSoundPrinting();
	StopAllSoundNow(e, true, false);
}

void CaptureSavedSound(const Engine &e, StateImage &m) {
	const SoundState::Game &g = e.sound.game;
	m.midiName = g.midiName;
	m.waveName = g.waveName;
	m.cdTrack = g.cdTrack;
	m.midiLoop = g.midiLoop ? 1 : 0;
	m.waveLoop = g.waveLoop ? 1 : 0;
	m.cdLoop = g.cdLoop ? 1 : 0;
	m.musicLoop = g.musicLoop ? 1 : 0;
	m.musicSaved = g.musicSaved ? 1 : 0;
	// Kept: the music's name only while it is saved and no voice plays on its channel.
	m.musicName = g.musicSaved && !g.voiceInMusic ? g.musicName : std::string();
	m.loopIntro = g.loopIntro;
	m.loopMusic = g.loopPart;
}

void StopSoundForLoad(Engine &e) {
	StopAllSoundNow(e, true, false);
	CloseMovie(e, "stop");
	// Our choice: a channel that plays is released; one only loaded (dwaveload)
	// keeps its sound for a later dwaveplay.
	for (int c = 0; c < kSoundChannels; ++c)
		if (e.sound.playing[c]) StopSoundChannel(e, c, true);
}

void RestartSavedSound(Engine &e, const StateImage &m) {
	SoundState::Game &g = e.sound.game;
	// Everything was stopped, so each play below starts from a clear record
	// and sets its names and flags by its own rules (a missing file under
	// noloaderror, or a wave in skip mode, is forgotten as by the command).
	const bool musicTaken = m.musicSaved != 0 && !g.voiceInMusic && !m.musicName.empty();
	const bool waveTaken = !m.waveName.empty() && m.waveLoop != 0;
	if (m.cdTrack != -1) PlayCd(e, m.cdTrack, m.cdLoop != 0, false);
	if (!m.midiName.empty()) PlayMidi(e, m.midiName, m.midiLoop != 0);
	if (waveTaken) PlayWave(e, m.waveName, true, false);
	if (musicTaken) PlayMusic(e, m.musicName, m.musicLoop != 0, true, false);
	if (!m.loopIntro.empty()) PlayLoopMusic(e, m.loopIntro, m.loopMusic);
	// What does not start again is still the record's as the slot held it
	// (a one-shot wave's name, the flags), so a save after the load gives the
	// slot's bytes again.
	if (m.cdTrack == -1) g.cdLoop = m.cdLoop != 0;
	if (m.midiName.empty()) g.midiLoop = m.midiLoop != 0;
	if (!waveTaken) {
		g.waveName = m.waveName;
		g.waveLoop = m.waveLoop != 0;
	}
	if (!musicTaken) g.musicLoop = m.musicLoop != 0;
	g.musicSaved = m.musicSaved != 0;
}
void WriteGlobalFiles(Engine &e) { GlobalSave(e); }
void FinaliseLayerPlugins(Engine &e) { FinalizeLayers(e); }
void DrawLayerSprite(Engine &e, int32_t layer, const PixelRect &r) { DrawLayer(e, layer, r); }
bool TickLayerSprite(Engine &e, int32_t layer, uint32_t now) { return TickLayer(e, layer, now); }
void WriteErrorSave(Engine &e) { ErrorSave(e); }
void StopClickVoice(Engine &e) { StopClickVoiceNow(e); }

bool PlayVoiceShorthand(Engine &e, std::string_view token) { return PlayVoiceToken(e, token); }

void PlayUiSound(Engine &e, std::string_view name) { PlayUiSoundOn(e, name); }
bool VoiceIsPlaying(const Engine &e) { return VoiceIsPlayingNow(e); }
bool SkipAllowedHere(const Engine &e) {
	// With read-history skipping on, skipping starts only at text already read.
	return !e.waits.readSkipOnly || e.persist.readHistory.empty() || IsRead(e, e.script.pos);
}
bool OpenSystemMenu(Engine &e) {
	// The wait that called it has taken its input; the menu's loops take the next.
	platform::SetAwaitingInput(false);
	SystemMenu(e, true);
	return true;
}
void ResumeInterruptedWait(Engine &e, int kind) { DisplayText(e, kind == 1 ? "\\" : "@"); }
int ShowBacklog(Engine &e) { return RunBacklogViewer(e); }
void PlayOnChannel(Engine &e, int64_t channel, std::string_view file) {
	// Channel numbers outside 0-51 do nothing, as for dwave.
	if (channel < 0 || channel > INT32_MAX) return;
	LoadSoundChannel(e, static_cast<int>(channel), std::string(file), 0);
}
void StartGame(Engine &e) {
	WindowMenuAtGame(e);
	InitializeLayers(e);
}
void TraceCommand(Engine &e, std::string_view token) { DebugTraceCommand(e, token); }
void AfterCommandStatement(Engine &e) { DebugAfterCommand(e); }
bool MizuHidesOverlays(const Engine &e) { return e.sysmenu.windowHidden && e.menu.hideSpritesWithWindow; }
void PlaySoundOnce(Engine &e, int32_t channel, std::string_view file) { LoadSoundChannel(e, channel, std::string(file), 0); }
const Picture *BltSourcePicture(Engine &e) {
	const Picture &p = e.buttons.game.buttonPicture;
	return p.tag.empty() ? nullptr : &p;
}
void MovieSoundStart(Engine &e, bool fullLevel) { StartMovieVoice(e, fullLevel); }
void MovieSoundFeed(Engine &e, const int16_t *stereo, size_t frames) { FeedMovieVoice(e, stereo, frames); }
void MovieSoundEnd(Engine &e) { FinishMovieVoice(e); }
void MovieSoundStop(Engine &e) { StopMovieVoice(e); }
int64_t MovieSoundPlayedMs(const Engine &e) { return MovieVoicePlayedMs(e); }
std::array<int32_t, 3> ReadVolumes(const Engine &e) { return VolumeLevels(e); }
void ApplyVolumes(Engine &e, const std::array<int32_t, 3> &levels) { SetVolumeLevels(e, levels, !MusicVolumeFixed(e)); }
bool MusicVolumeFixed(const Engine &e) { return e.sound.bgmSliderHidden; }
void ApplyStoredVolumes(Engine &e, const StoredVolumes &v) { SetStartVolumes(e, v.voice, v.effect, v.music, v.lowering); }
void CdDriveChosen(Engine &) {}

}  // namespace velmarin
