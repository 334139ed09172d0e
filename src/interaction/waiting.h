// interaction/waiting.h: what every wait of the engine shares.
//
// Whenever the engine waits for the player or for time (click and page
// waits, timed waits, the pacing of display text, transitions, shakes,
// selections, button waits, menus), its loop sleeps 2 or 5 ms, handles at
// most one window message (PumpOneMessage), runs WaitTick, and ends as soon
// as its own condition or WaitMustEnd holds. Each wait keeps its own loop
// in the order its behaviour needs; the pieces here are the same for all.
#pragma once
#include <cstdint>

namespace velmarin {

struct Engine;
namespace platform {
struct Message;
}

// The input flags the window procedure sets and the waits read. One lives
// in Engine::input.
struct InputState {
	int32_t lastMessage = -1;
	int32_t mouseX = 0, mouseY = 0;  // also the wheel delta and the character code
	int32_t clickX = 0, clickY = 0;
	bool leftClicked = false;
	bool rightClicked = false;
	bool operator==(const InputState &) const = default;
};

// True when a wait must end at once: the player closed the window, a
// restart or reset was asked for, or a slot was loaded from the system menu.
bool WaitMustEnd(const Engine &e);

// Takes at most one waiting message and hands it to the window procedure.
// Sleeps sleepMs (0, 2 or 5) first, whether a message waits or not.
bool PumpOneMessage(Engine &e, int sleepMs);

// The window procedure: handles one message, setting the flags above and the
// application's. Defined by the application shell (app/window_proc.cpp).
void HandleMessage(Engine &e, const platform::Message &m);

// Runs everything that moves while the engine waits: the cell animations of
// the scene (and the layer plug-ins' timers, music fades and movie frames as
// they join). Every wait loop calls it once a pass.
void WaitTick(Engine &e);

// Skip mode is on (the menu's skip, or 'n').
bool IsSkipping(const Engine &e);
// Ctrl held (with Alt, under ctrlalt) counts as skipping.
bool CtrlHeld(const Engine &e);
// Skip mode and the automatic mode off.
void StopSkipAndAuto(Engine &e);

}  // namespace velmarin
