// platform/pad.h: a game controller's buttons and sticks as the window's
// mouse and keyboard messages. Internal to the platform: the window back end
// feeds it from SDL's game controllers, the headless one from `pad` and
// `padaxis` events.
//
//   A            Enter (a click), or a left click at the pointer when the
//                left stick moved the pointer last
//   B            a right click at the pointer (the system menu)
//   d-pad        the arrow keys
//   left stick   the pointer
//   right trigger held: Ctrl (skip)
//   Start        F10 (the window menu)
//   LB, RB       Page Up, Page Down (the backlog)
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace velmarin::platform {

enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right };
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// The names of the headless events: A, B, X, Y, BACK, START, LB, RB, UP,
// DOWN, LEFT, RIGHT; LEFTX, LEFTY, RIGHTX, RIGHTY, LT, RT (any case).
std::optional<PadButton> PadButtonByName(const std::string &name);
std::optional<PadAxis> PadAxisByName(const std::string &name);

// A button went down or up.
void PadButtonChanged(PadButton button, bool down);
// An axis moved: -32768..32767 for sticks, 0..32767 for triggers.
void PadAxisChanged(PadAxis axis, int value);
// Moves the pointer by the left stick for the engine time since the last
// call; called at every look at the host's events.
void PadTick(uint32_t nowMs);
// A controller was removed: every held button and axis is let go.
void PadReleaseAll();

}  // namespace velmarin::platform
