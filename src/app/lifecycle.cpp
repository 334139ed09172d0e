// app/lifecycle.cpp: re-initialisation, the engine reset and the shutdown.
//
// Each is the ordered list of every subsystem's step; a new subsystem adds
// its steps here, in the place its start-up order gives.
//
// [SECTION] Re-initialisation
// [SECTION] Engine reset
// [SECTION] Shutdown
#include "app/lifecycle.h"

#include "app/engine.h"
#include "app/hooks.h"
#include "graphics/display.h"
#include "graphics/picture_plugins.h"
#include "persistence/global_files.h"
#include "interaction/window_menu_commands.h"
#include "platform/platform.h"

namespace velmarin {

// [SECTION] Re-initialisation

void Reinitialise(Engine &e) {
	// Steps 10 to 30; the steps of subsystems still to come join in their place.
	StartSound(e);                               // 1: the sound output, once
	SetKinsokuDefaults(e.text.window);           // 10
	e.debug.logToFile = false;                   // 10
	e.exec.userCommands.clear();                 // 11
	e.persist.snapshot = SavePointSnapshot{};    // 11: no save point yet in this run
	ReadSaveDirectory(e);                        // 11
	ClearDeclarations(e.vars);                   // 12, 21
	SetInitialTextWindow(e);                     // 13
	ResetEffectSettings(e.effects);              // 13
	e.selection = Selection{};                   // 13: colours, sounds, option lists
	e.buttons = ButtonState{};                   // 13: btnnowindowerase, usewheel, useescspc, mode_hiyori
	e.sysmenu = SystemMenuState{};               // 13: the menu items, its window and colour
	e.exec.rightClickMode = kRightHideWindow;    // 13
	e.persist.slotMenuTexts = DefaultSlotMenuTexts();  // 13
	SeedRandom(e.random, platform::NowMs());     // 14
	LoadScript(e);                               // 16
	SetDefaultStandingPositions(e);              // 17
	CreateScreenPictures(e);                     // 18, 21
	ClearLocals(e.vars);                         // 19
	LoadGlobals(e);                              // 20
	ClearPicturePlugins(e.graphics.pictures);    // 21
	ClearPluginArchives(e.archives);             // 21
	ResetEffectTable(e.effects);                 // 21
	SeedShakeRandom(e.effects, platform::NowMs());
	RebuildWindowMenu(e);                        // 22: the faces enumerated afresh
	BuildLabelIndex(e.script);                   // 25
	e.app.reinitRequest = false;                 // 24
	RunStatements(e, true);                      // 26
	LoadNameLogs(e);                             // 27
	LoadDefaultBacklogButtons(e);                // 28
	ApplyEnvironment(e);                         // 29
	e.app.environmentRead = true;                // 29
	platform::ShowMainWindow();                  // 30
	e.app.windowShown = true;
	PaintWindow(e, WholeScreen(e));
	platform::SleepMs(500);
	platform::StartTimer(30);
}

// [SECTION] Engine reset

void EngineReset(Engine &e) {
	CloseCsvFile(e);
	ResetSound(e);  // stop all with fade times ignored, the names cleared
	e.app.resetPending = false;
	ResetTextWindow(e);    // 5, 6: the page log, the window's reset values
	ResetWaits(e);         // 5, 7: skip and automatic modes off, the default cursors
	ResetTraps(e);         // 5: the timer-trap and click-trap labels
	ResetSceneForGame(e);  // 8, 12: the filters too
	e.buttons.game = ButtonState::Game{};  // 3, 9: the button table and the wait settings
	ClearLocals(e.vars);
	GotoLabel(e.script, "start");
	e.calls.game = CallStack::Game{};
	e.persist.game = Persistence::Game{};  // the save-point flag set
	e.sysmenu.game = SystemMenuState::Game{};  // rmode 1
	if (e.archives.archiveMode) BuildArchiveIndex(e.archives);
}

// [SECTION] Shutdown

void Shutdown(Engine &e) {
	platform::StopTimer();
	CloseMovie(e, "close");
	CloseCsvFileAtShutdown(e);
	// envdata only when it was read in this run, so an early end cannot
	// reset the player's settings; the others whenever they are on.
	WriteGlobalFiles(e);
	ShutdownSound(e);
}

}  // namespace velmarin
