// app/hooks.h: where subsystems still to come join the running engine.
//
// Each hook is called where its work belongs (a fatal report, the end of a
// run, a click, a long wait) and does nothing until its subsystem exists;
// then its body in hooks.cpp calls into that subsystem's folder, and no
// caller changes. The life cycle's own steps (re-initialisation, engine
// reset, shutdown) are in lifecycle.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace velmarin {

struct Engine;

// Every sound channel, the music and the CD stop at once (no fade).
void StopAllSound(Engine &e);
// The global variables, environment and read history are written, if they
// were read in this run.
void WriteGlobalFiles(Engine &e);
// Every layer plug-in's Finalize is called (end, the confirmed close, a fatal report).
void FinaliseLayerPlugins(Engine &e);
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
// `game` ends the define section: the window menu and the layer plug-ins start.
void StartGame(Engine &e);
// While commands are traced: a command about to be dispatched (the token as
// read), and the end of a command statement (step execution).
void TraceCommand(Engine &e, std::string_view token);
void AfterCommandStatement(Engine &e);
// The volume dialog's three levels 0-100: voice, sound effects, music. Until
// the sound channels exist the dialog's own record holds them.
std::array<int32_t, 3> ReadVolumes(const Engine &e);
void ApplyVolumes(Engine &e, const std::array<int32_t, 3> &levels);
// delbgmvol: the music level is not the player's to change.
bool MusicVolumeFixed(const Engine &e);
// The CD drive dialog chose another drive (WindowMenu::cdDrive): the CD
// device closes and the current track starts again on it.
void CdDriveChosen(Engine &e);

}  // namespace velmarin
