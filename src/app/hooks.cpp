// app/hooks.cpp: the hooks of hooks.h. Each body does nothing until its
// subsystem exists.
#include "app/hooks.h"

#include "app/engine.h"
#include "interaction/window_menu_commands.h"

namespace velmarin {

void StopAllSound(Engine &) {}
void WriteGlobalFiles(Engine &) {}
void FinaliseLayerPlugins(Engine &) {}
void WriteErrorSave(Engine &) {}
void StopClickVoice(Engine &) {}

bool PlayVoiceShorthand(Engine &, std::string_view token) {
	// v<name> and dv<name> play voice\<name>.wav, mv<name> voice\<name>.mp3;
	// they are accepted now and play once the sound channels exist.
	if (!token.empty() && token[0] == 'v') return true;
	return token.size() >= 2 && (token.substr(0, 2) == "dv" || token.substr(0, 2) == "mv");
}

void PlayUiSound(Engine &, std::string_view) {}
bool VoiceIsPlaying(const Engine &) { return false; }
bool SkipAllowedHere(const Engine &) { return true; }
bool OpenSystemMenu(Engine &) { return false; }
void StartGame(Engine &e) { WindowMenuAtGame(e); }
void TraceCommand(Engine &e, std::string_view token) { DebugTraceCommand(e, token); }
void AfterCommandStatement(Engine &e) { DebugAfterCommand(e); }
std::array<int32_t, 3> ReadVolumes(const Engine &e) { return e.menu.volumes; }
void ApplyVolumes(Engine &e, const std::array<int32_t, 3> &levels) { e.menu.volumes = levels; }
bool MusicVolumeFixed(const Engine &) { return false; }
void CdDriveChosen(Engine &) {}

}  // namespace velmarin
