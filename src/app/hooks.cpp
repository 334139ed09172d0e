// app/hooks.cpp: the hooks of hooks.h. Each body does nothing until its
// subsystem exists.
#include "app/hooks.h"

#include "app/engine.h"

namespace velmarin {

void StopAllSound(Engine &e) {
	if (e.app.reportingFatal) StopSoundPrinting();
	StopAllSoundNow(e, true, false);
}
void WriteGlobalFiles(Engine &) {}
void FinaliseLayerPlugins(Engine &) {}
void WriteErrorSave(Engine &) {}
void StopClickVoice(Engine &e) { StopClickVoiceNow(e); }

bool PlayVoiceShorthand(Engine &e, std::string_view token) { return PlayVoiceToken(e, token); }

void PlayUiSound(Engine &e, std::string_view name) { PlayUiSoundOn(e, name); }
bool VoiceIsPlaying(const Engine &e) { return VoiceIsPlayingNow(e); }
bool SkipAllowedHere(const Engine &) { return true; }
bool OpenSystemMenu(Engine &) { return false; }
void StartGame(Engine &) {}

}  // namespace velmarin
