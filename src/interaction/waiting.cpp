// interaction/waiting.cpp: the message pump, the wait tick and the skip checks.
#include "interaction/waiting.h"

#include "app/engine.h"
#include "platform/platform.h"

namespace velmarin {

bool WaitMustEnd(const Engine &e) { return e.app.quit || e.app.restartRequest || e.app.resetPending || e.app.loadAbort;
}

bool PumpOneMessage(Engine &e, int sleepMs) {
	// Zero or a negative value skips the sleep, so the cast never sees a negative number.
	if (sleepMs > 0) platform::SleepMs(static_cast<uint32_t>(sleepMs));
	platform::Message m;
	if (!platform::TakeMessage(m)) return false;
	HandleMessage(e, m);
	return true;
}

void WaitTick(Engine &e) {
	AnimationTick(e);
	AdvanceMusicFade(e);
	MovieTick(e);
}

// Reads the mode flag alone; a held Ctrl shows only through CtrlHeld.
bool IsSkipping(const Engine &e) { return e.waits.game.skipMode; }

bool CtrlHeld(const Engine &e) {
	if (!platform::KeyIsDown(platform::kVkControl)) return false;
	// With ctrlAlt set, Ctrl alone gives false and Ctrl with Alt true; otherwise Alt is not looked
	// at.
	return !e.waits.ctrlAlt || platform::KeyIsDown(platform::kVkMenu);
}

void StopSkipAndAuto(Engine &e) {
	e.waits.game.skipMode = false;
	e.waits.game.autoMode = false;
}

}  // namespace velmarin
