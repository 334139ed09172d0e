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
void ShowBacklog(Engine &) {}
void PlayOnChannel(Engine &, int64_t, std::string_view) {}
void StartGame(Engine &) {}
void TraceCommand(Engine &e, std::string_view token) { DebugTraceCommand(e, token); }
void AfterCommandStatement(Engine &e) { DebugAfterCommand(e); }
bool MizuHidesOverlays(const Engine &) { return false; }
void PlaySoundOnce(Engine &, int32_t, std::string_view) {}
const Picture *BltSourcePicture(Engine &) { return nullptr; }

}  // namespace velmarin
