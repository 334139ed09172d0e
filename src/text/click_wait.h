// text/click_wait.h: the click and page waits of display text.
//
// Display text calls ClickWait at '@' (kind 1, cursor 0), at '\' (kind 2,
// cursor 1) and at its automatic click waits, with the cursor's screen
// position. The wait returns when the player has answered or a reset, a load
// or a menu subroutine cut it short. The waits with their cursors, skip and
// automatic modes are not built yet: for now ClickWait returns at once.
#pragma once

namespace velmarin {

struct Engine;

inline constexpr int kClickWaitClick = 1;
inline constexpr int kClickWaitPage = 2;

void ClickWait(Engine &e, int kind, int x, int y);

}  // namespace velmarin
