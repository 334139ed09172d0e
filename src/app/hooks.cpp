// app/hooks.cpp: the hooks of hooks.h. Each body does nothing until its
// subsystem exists.
#include "app/hooks.h"

#include "app/engine.h"
#include "persistence/global_files.h"
#include "persistence/read_history.h"
#include "persistence/save_slots.h"

namespace velmarin {

void StopAllSound(Engine &) {}
void RestartSavedSound(Engine &) {}
void WriteGlobalFiles(Engine &e) { GlobalSave(e); }
void FinaliseLayerPlugins(Engine &) {}
void WriteErrorSave(Engine &e) { ErrorSave(e); }
void StopClickVoice(Engine &) {}

bool PlayVoiceShorthand(Engine &, std::string_view token) {
	// v<name> and dv<name> play voice\<name>.wav, mv<name> voice\<name>.mp3;
	// they are accepted now and play once the sound channels exist.
	if (!token.empty() && token[0] == 'v') return true;
	return token.size() >= 2 && (token.substr(0, 2) == "dv" || token.substr(0, 2) == "mv");
}

void PlayUiSound(Engine &, std::string_view) {}
bool VoiceIsPlaying(const Engine &) { return false; }
bool SkipAllowedHere(const Engine &e) {
	// With read-history skipping on, skipping starts only at text already read.
	return !e.waits.readSkipOnly || e.persist.readHistory.empty() || IsRead(e, e.script.pos);
}
bool OpenSystemMenu(Engine &) { return false; }
void StartGame(Engine &) {}
void TraceCommand(Engine &e, std::string_view token) { DebugTraceCommand(e, token); }
void AfterCommandStatement(Engine &e) { DebugAfterCommand(e); }

}  // namespace velmarin
