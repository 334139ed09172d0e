// interaction/traps.h: click traps, timer traps, and the input queries.
//
// One TrapState lives in Engine::traps. While a trap is armed, the statement
// executor calls CheckTraps before every statement: a click (for some
// variants a right click or skip mode) jumps to the trap's label; a timer
// trap jumps once its time has come. The jump replaces the script position.
// While nothing is armed the executor's check is one flag test.
#pragma once
#include <cstdint>
#include <string>

namespace velmarin {

struct Engine;

enum TrapStateValue : int32_t { kTrapArmed = 0, kTrapStopped = 1, kTrapFired = 2 };

struct TrapState {
	// Per game: brought back by every engine reset.
	struct Game {
		std::string trapLabel;  // empty: no click trap
		int32_t trapState = kTrapArmed;
		bool trapRight = false;
		bool trapSkip = false;
		bool timerTrapActive = false;
		std::string timerTrapLabel;
		uint32_t timerTrapDeadline = 0;
		int32_t timerTrapState = kTrapArmed;
		bool operator==(const Game &) const = default;
	} game;
	// Either trap can fire: the executor calls CheckTraps. Kept in step with
	// the game part by every command that changes it (UpdateTrapsArmed).
	bool armed = false;
	uint32_t lastQueueLookMs = 0;  // host events are pulled at most once a ms
	uint32_t checks = 0;           // CheckTraps calls, for looking every 16th
	std::string customCursor;      // the mousecursor file in use; empty: the arrow
	bool operator==(const TrapState &) const = default;
};

// Before each statement while `armed`, when TrapCheckDue says so.
void CheckTraps(Engine &e);
// The executor's cheap test: a timer trap is on, a click flag (or skip mode)
// is set, or it is the 16th statement, when the queue is looked at.
inline bool TrapCheckDue(TrapState &t, bool flagSet) {
	return (++t.checks & 15) == 0 || flagSet || t.game.timerTrapActive;
}
// Works out `armed` again (and tells the platform whether clicks and keys
// are to be delivered while nothing waits).
void UpdateTrapsArmed(Engine &e);
// The engine reset's part and the start of the define section.
void ResetTraps(Engine &e);
void ClearClickTrap(Engine &e);

void CmdTrap(Engine &e);
void CmdTrap2(Engine &e);
void CmdLrTrap(Engine &e);
void CmdLrTrap2(Engine &e);
void CmdRTrap(Engine &e);
void CmdTimertrap(Engine &e);
void CmdGetmousepos(Engine &e);
void CmdMovemousecursor(Engine &e);
void CmdMousecursor(Engine &e);
void CmdGetcursor(Engine &e);
void CmdGetenter(Engine &e);
void CmdGetfunction(Engine &e);
void CmdGetinsert(Engine &e);
void CmdGetpage(Engine &e);
void CmdGetpageup(Engine &e);
void CmdGetskipoff(Engine &e);
void CmdGettab(Engine &e);
void CmdGetzxc(Engine &e);

}  // namespace velmarin
