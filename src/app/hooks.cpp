// app/hooks.cpp: the hooks of hooks.h. Each body does nothing until its
// subsystem exists.
#include "app/hooks.h"

#include "app/engine.h"
#include "persistence/global_files.h"
#include "persistence/read_history.h"
#include "persistence/save_slots.h"
#include "interaction/system_menu.h"
#include "interaction/window_menu_commands.h"
#include "text/display_text.h"
#include "platform/platform.h"
#include "plugins/plugins.h"

namespace velmarin {

void StopAllSound(Engine &e) {
	if (e.app.reportingFatal) StopSoundPrinting();
	StopAllSoundNow(e, true, false);
}
// The channels a loaded slot had playing start again once loading restores
// the sound record's game part; until then a load leaves sound as it is.
void RestartSavedSound(Engine &) {}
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
void ShowBacklog(Engine &) {}
void PlayOnChannel(Engine &, int64_t, std::string_view) {}
void StartGame(Engine &e) {
	WindowMenuAtGame(e);
	InitializeLayers(e);
}
void TraceCommand(Engine &e, std::string_view token) { DebugTraceCommand(e, token); }
void AfterCommandStatement(Engine &e) { DebugAfterCommand(e); }
bool MizuHidesOverlays(const Engine &e) { return e.sysmenu.windowHidden && e.menu.hideSpritesWithWindow; }
void PlaySoundOnce(Engine &, int32_t, std::string_view) {}
const Picture *BltSourcePicture(Engine &) { return nullptr; }
void MovieSoundStart(Engine &, bool) {}
void MovieSoundFeed(Engine &, const int16_t *, size_t) {}
void MovieSoundStop(Engine &) {}
int64_t MovieSoundPlayedMs(const Engine &) { return -1; }
// The volume dialog keeps its levels in the menu's record until it reads and
// sets the sound channels' volumes.
std::array<int32_t, 3> ReadVolumes(const Engine &e) { return e.menu.volumes; }
void ApplyVolumes(Engine &e, const std::array<int32_t, 3> &levels) { e.menu.volumes = levels; }
bool MusicVolumeFixed(const Engine &) { return false; }
void CdDriveChosen(Engine &) {}

}  // namespace velmarin
