// text/waits.h: waiting for the player: click and page waits, timed waits,
// the timer, and the skip, automatic and automatic-click modes.
//
// Each wait loops over the shared pieces of interaction/waiting.h. One
// WaitState lives in Engine::waits.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/picture.h"

namespace velmarin {

struct Engine;

enum WaitKind : int { kWaitNoCursor = 0, kWaitClick = 1, kWaitPage = 2 };

struct ClickCursor {
	Picture picture;
	bool relative = true;  // offset from the cell after the last character, else a screen position
	int32_t offsetX = 0, offsetY = 0;
	std::string tag;
	bool operator==(const ClickCursor &) const = default;
};

struct WaitState {
	// Settings: set at start and by commands.
	bool readSkipOnly = true;       // kidokumode
	bool autoModeAvailable = false; // automode
	int32_t autoModeTime = 0;       // negative: per character of the last statement
	int32_t autoDialogMin = 0, autoDialogMax = 0;
	bool clickSkipPage = false;
	bool pageAtOnce = false;        // the menu's one-page display mode
	uint32_t timerBase = 0;
	std::string clickSound, pageSound;
	bool ctrlAlt = false;           // skipping with Ctrl needs Alt too

	// Per game: reset by the engine reset.
	struct Game {
		bool skipMode = false;
		bool autoMode = false;
		bool autoClick = false;
		int32_t autoClickTime = 0;
		int32_t clickValueVar = 0;
		bool clickValueOn = false;
		int waitKind = kWaitNoCursor;
		bool waitInterrupted = false;
		int interruptedKind = 0;  // 0 click, 1 page, -1 a selection (nothing to make again)
		bool textgosubPageWait = false;  // the running textgosub subroutine began at a page wait
		ClickCursor cursors[2];
		bool operator==(const Game &) const = default;
	} game;
};

// Waits for a click; kind 0 shows no cursor, 1 the click cursor, 2 the page
// cursor at (cursorX, cursorY).
void ClickWait(Engine &e, int kind, int cursorX, int cursorY);
// Waits `ms` milliseconds; with clickEnds a click, Ctrl or skip mode end it sooner.
void TimedWait(Engine &e, int32_t ms, bool clickEnds);
// The engine reset's part: modes off, the default cursors loaded.
void ResetWaits(Engine &e);

void CmdClick(Engine &e);
void CmdLrclick(Engine &e);
void CmdClickpos(Engine &e);
void CmdClickclear(Engine &e);
void CmdLrTrapValue(Engine &e);
void CmdWait(Engine &e);
void CmdDelay(Engine &e);
void CmdResettimer(Engine &e);
void CmdWaittimer(Engine &e);
void CmdGettimer(Engine &e);
void CmdSetcursor(Engine &e);
void CmdAbssetcursor(Engine &e);
void CmdAutomode(Engine &e);
void CmdAutomodeTime(Engine &e);
void CmdAutomodeTime2(Engine &e);
void CmdAutoclick(Engine &e);
void CmdClickskippage(Engine &e);
void CmdKidokumode(Engine &e);
void CmdSkipoff(Engine &e);
void CmdIsskip(Engine &e);
void CmdIspage(Engine &e);
void CmdIsfull(Engine &e);
void CmdClickvoice(Engine &e);

}  // namespace velmarin
