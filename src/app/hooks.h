// app/hooks.h: where subsystems still to come join the running engine.
//
// Each hook is called where its work belongs (a fatal report, the end of a
// run, a click, a long wait) and does nothing until its subsystem exists;
// then its body in hooks.cpp calls into that subsystem's folder, and no
// caller changes. The life cycle's own steps (re-initialisation, engine
// reset, shutdown) are in lifecycle.cpp.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmarin {

struct Engine;

// Every sound channel, the music and the CD stop at once (no fade).
void StopAllSound(Engine &e);
// A save slot's sound fields (the channels' names and loop flags, the
// music-saved flag and music, the loop music) from the sound record.
struct StateImage;
void CaptureSavedSound(const Engine &e, StateImage &image);
// Before a load: everything stops at once, one-shot sound channels and a
// playing movie too.
void StopSoundForLoad(Engine &e);
// A loaded slot's sound: the sound record takes the slot's fields, and the
// CD, MIDI, a looping wave, saved music and the loop music start again.
void RestartSavedSound(Engine &e, const StateImage &image);
// The global variables, environment and read history are written, if they
// were read in this run.
void WriteGlobalFiles(Engine &e);
// Every layer plug-in's Finalize is called (end, the confirmed close, a fatal report).
void FinaliseLayerPlugins(Engine &e);
// A visible layer sprite ("*n") in the composition: the layer plug-in draws
// the rectangle (corners inclusive).
struct PixelRect;
void DrawLayerSprite(Engine &e, int32_t layer, const PixelRect &r);
// A visible layer sprite in the animation tick: true when the layer changed.
bool TickLayerSprite(Engine &e, int32_t layer, uint32_t now);
// The error save of a fatal report (save slot 999).
void WriteErrorSave(Engine &e);
// A click stops the voice that a v shorthand started.
void StopClickVoice(Engine &e);
// The voice shorthands v<name>, dv<name>, mv<name>: true when the token is one.
bool PlayVoiceShorthand(Engine &e, std::string_view token);
// A user-interface sound (click and page sounds, menu sounds); empty name: none.
void PlayUiSound(Engine &e, std::string_view name);
// True while a voice is playing (the automatic mode and some waits wait for it).
bool VoiceIsPlaying(const Engine &e);
// The read history allows skipping the statement at the script position.
bool SkipAllowedHere(const Engine &e);
// The right button in a click wait opens the system menu; false when there is none.
bool OpenSystemMenu(Engine &e);
// `return` from the right-button subroutine makes the click (kind 0) or page
// (kind 1) wait it cut short again.
void ResumeInterruptedWait(Engine &e, int kind);
// The player hid the text window from the system menu while mode_mizu is
// on: sprites 0-9, the bars and the number displays are left out.
bool MizuHidesOverlays(const Engine &e);
// Plays a sound file once on a sound channel (sprite programs); an empty
// file name stops the channel.
void PlaySoundOnce(Engine &e, int32_t channel, std::string_view file);
// The button picture of btndef, which blt draws from; nullptr while there is none.
struct Picture;
const Picture *BltSourcePicture(Engine &e);
// An extended button's S action: the file on that sound channel; an empty
// name stops the channel.
void PlayOnChannel(Engine &e, int64_t channel, std::string_view file);
// The backlog viewer (the wheel in click waits and selections, the system
// menu): 1 when pages were shown, 0 when there were none or a reset was asked for.
int ShowBacklog(Engine &e);
// `game` ends the define section: the window menu and the layer plug-ins start.
void StartGame(Engine &e);
// While commands are traced: a command about to be dispatched (the token as
// read), and the end of a command statement (step execution).
void TraceCommand(Engine &e, std::string_view token);
void AfterCommandStatement(Engine &e);
// A movie's sound, for the mixer: started when a movie with sound opens
// (fullLevel: `avi`, whose sound ignores the music volume; else it follows the
// music attenuation), fed with its 44,100 Hz interleaved stereo 16-bit sample
// frames as they decode, stopped when the movie closes or starts again.
void MovieSoundStart(Engine &e, bool fullLevel);
void MovieSoundFeed(Engine &e, const int16_t *stereo, size_t frames);
// The movie has no more sound to feed.
void MovieSoundEnd(Engine &e);
void MovieSoundStop(Engine &e);
// How much of the movie's sound the mixer has played, in ms since the last
// MovieSoundStart; -1 when unknown (no mixer, or all its sound has played):
// the movie then follows the engine clock.
int64_t MovieSoundPlayedMs(const Engine &e);
// The volume dialog's three levels 0-100: voice, sound effects, music, as the
// sound channels hold them.
std::array<int32_t, 3> ReadVolumes(const Engine &e);
void ApplyVolumes(Engine &e, const std::array<int32_t, 3> &levels);
// envdata's volumes and lowering at start, as far as the file held them.
struct StoredVolumes;
void ApplyStoredVolumes(Engine &e, const StoredVolumes &v);
// delbgmvol: the music level is not the player's to change.
bool MusicVolumeFixed(const Engine &e);
// The CD drive dialog chose another drive (WindowMenu::cdDrive): the CD
// device closes and the current track starts again on it.
void CdDriveChosen(Engine &e);

}  // namespace velmarin
