// interaction/system_menu.h: the right-click system menu, the system calls
// and the yes/no question drawn in the menu style.
//
// One SystemMenuState lives in Engine::sysmenu. A right click (or Escape) in
// a click wait or a selection calls SystemMenu: by the right-button mode it
// does nothing, shows the backlog, calls the rgosub label, hides the window
// until a click, or offers the rmenu items over the darkened screen.
// `systemcall` runs the same actions from the script.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/draw_picture.h"
#include "graphics/surface.h"
#include "interaction/selection.h"

namespace velmarin {

struct Engine;

inline constexpr size_t kMaxMenuItems = 50;

// The right-button modes (Executor::rightClickMode).
inline constexpr int kRightOff = -2, kRightBacklog = -1, kRightHideWindow = 0, kRightMenu = 1, kRightGosub = 2;

// The action codes of the menu items.
enum MenuAction : int32_t {
	kActLookback = 0,
	kActWindowErase = 1,
	kActLoad = 2,
	kActSave = 3,
	kActReset = 4,
	kActSkip = 5,
	kActSaveDialog = 6,
	kActLoadDialog = 7,
	kActLookback2 = 8,
	kActResetDialog = 9,
	kActEnd = 10,
	kActOfferItems = -1,  // the menu of the rmenu items
};

struct SystemMenuItem {
	std::string text;
	int32_t action = 0;
	bool operator==(const SystemMenuItem &) const = default;
};

struct SystemMenuState {
	// Settings: set in *define (rmenu, menusetwindow).
	std::vector<SystemMenuItem> items;
	MenuLayout layout{26, 26, 26, 28, 0, 0};
	int32_t menuColour = 0x999999;

	// Per game: brought back by every engine reset.
	struct Game {
		int32_t rightEnabled = 1;  // rmode
		bool operator==(const Game &) const = default;
	} game;

	// While a menu runs.
	bool inMenu = false;
	bool systemCallActive = false;
	bool backgroundDrawn = false;  // the darkened screen of this menu screen
	bool windowHidden = false;     // the player hid the window (windowerase)
	std::string dialogText;        // savedlg, loaddlg: the name shown
	Surface background;            // the scene without the window, times menuColour
	bool operator==(const SystemMenuState &) const = default;
};

// Runs the system menu: `fromRightClick` as a right click in a wait or a
// selection calls it (the right-button mode decides), else the action code
// (kActOfferItems: the rmenu items whatever the mode).
void SystemMenu(Engine &e, bool fromRightClick, int32_t action = kActOfferItems);

// Asks the question with "はい" and "いいえ": 1 yes, 0 no, -1 cancelled or a
// reset requested.
int Confirm(Engine &e, std::string_view question);

// A new menu screen: its first drawing darkens the screen again (once).
void BeginMenuScreen(Engine &e);
// The darkened screen, drawn once per menu screen (DrawStringAt in menu mode
// calls it before its first glyph).
void DrawMenuBackground(Engine &e);
// Puts the darkened screen back over the rectangle (a menu line redrawn).
void RestoreMenuBackground(Engine &e, const PixelRect &r, bool present = true);

void CmdRmenu(Engine &e);
void CmdRlookback(Engine &e);
void CmdRoff(Engine &e);
void CmdRmode(Engine &e);
void CmdMenusetwindow(Engine &e);
void CmdSystemcall(Engine &e);

}  // namespace velmarin
