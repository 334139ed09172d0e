// interaction/menu_bar.h: the window menu as the player uses it: the strip
// the engine draws, its pull-downs, and the menu mode (mouse, F10, Alt).
//
// An open menu is a nested loop of the window procedure: the script pauses,
// the timer and painting go on, a close request closes the menu first.
// Keys and clicks it takes never reach the window. Headless it works the
// same, undrawn.
#pragma once
#include "platform/platform.h"

namespace velmarin {

struct Engine;

// Shows the strip as the menu stands (none without a menu, when removed,
// or in full screen while hidden).
void ShowMenuStrip(Engine &e);
// A message for the menu before the window procedure: returns true when the
// menu took it (it may have run the whole menu mode).
bool MenuTakesMessage(Engine &e, const platform::Message &m);

}  // namespace velmarin
