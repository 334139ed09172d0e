// diagnostics/debug_dialog.h: the debug window's own picture.
//
// The window is a second platform window of 389 x 143 pixels, "デバッグウィンドウ":
// a white text box with a grey border at (11, 11), 368 x 86, holding the
// trace in black 12-pixel "ＭＳ Ｐゴシック" (wrapped, shown from the top), and
// the check box "ステップ実行" at (11, 104), 87 x 29. The engine draws it
// with its own text renderer and hands the picture to the platform.
#pragma once
#include "graphics/surface.h"

namespace velmarin {

struct Engine;

inline constexpr int kDebugDialogWidth = 389, kDebugDialogHeight = 143;

void OpenDebugDialog(Engine &e);
void CloseDebugDialog(Engine &e);
// Draws the dialog from the debug state and presents it.
void DrawDebugDialog(Engine &e);
// The dialog's picture as DrawDebugDialog leaves it (for tests).
Surface RenderDebugDialog(Engine &e);
// Whether a click at (x, y) of the dialog hits the check box.
bool DebugDialogStepBoxHit(int x, int y);

}  // namespace velmarin
