// interaction/window_menu.h: the window menu: its item tree, flags and marks.
//
// The engine draws the menu itself (the host has no menus): this record is
// the whole menu, the back end only shows pictures of it. Captions are
// Shift-JIS. One WindowMenu lives in Engine::menu; every re-initialisation
// builds the default menu afresh (BuildDefaultMenu), `*define` may rebuild
// (resetmenu, insertmenu), trim (killmenu) or remove (deletemenu) it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

// Window-menu command numbers.
inline constexpr int32_t kMenuEnd = 40001, kMenuFull = 40002, kMenuWindow = 40003, kMenuDefaultFont = 40004,
                         kMenuVersion = 40005, kMenuSkip = 40006, kMenuClickPage = 40007, kMenuClickDef = 40008,
                         kMenuTextSlow = 40014, kMenuTextMiddle = 40015, kMenuTextFast = 40016,
                         kMenuWaveOn = 40017, kMenuWaveOff = 40018, kMenuAuto = 40019, kMenuCdDrive = 40020,
                         kMenuCdOn = 40021, kMenuCdOff = 40022, kMenuVolume = 40024, kMenuKidokuOn = 40025,
                         kMenuKidokuOff = 40026, kMenuReset = 40028, kMenuToggleFull = 40029,
                         kMenuTextSpeed = 40030, kMenuAutoSpeed = 40031;
// Our choice: face items are numbered from here (face 1 would be command 1).
inline constexpr int32_t kMenuFirstFace = 41000;
inline constexpr size_t kMaxMenuFaces = 180;

struct MenuItem {
	std::string caption;  // Shift-JIS
	int32_t command = 0;  // 0 for a submenu
	bool marked = false;
	bool isSubmenu = false;
	std::vector<MenuItem> items;  // a submenu's items
	bool operator==(const MenuItem &) const = default;
};

struct WindowMenu {
	std::vector<MenuItem> bar;
	bool hidden = false;           // full screen: shown only while the mouse is in the top 20 pixels
	bool removed = false;          // deletemenu: no menu after game
	bool rebuilt = false;          // resetmenu ran; insertmenu needs it
	bool altAlone = false;         // Alt is down with no other key or click since
	std::vector<std::string> faces;  // the font table, Shift-JIS, index = command - kMenuFirstFace
	int32_t currentFontItem = kMenuDefaultFont;
	// Settings the menu chooses that have no other home yet; the audio
	// subsystem reads them.
	bool soundOn = true;  // ボリューム / オン, オフ
	bool cdOn = true;     // CD-DA再生 / オン, オフ
	std::string cdDrive;  // the CD drive dialog's choice; empty: the default drive
	// Define-only switches of the window procedure's keywords, cleared at
	// every re-initialisation.
	bool hideSpritesWithWindow = false;  // mode_mizu: hiding the text window hides sprites 0-9
	bool operator==(const WindowMenu &) const = default;
};

// The default menu with the faces given (Shift-JIS names) before デフォルト
// in the font menu, the default marks set; clears the rebuilt flag (the
// removed flag stays).
void BuildDefaultMenu(WindowMenu &menu, std::vector<std::string> faces);

// The command of a menu word of insertmenu (lower or upper case), 0 when
// the word is none.
int32_t MenuWordCommand(std::string_view word);

// The font submenu insertmenu "…",font makes: デフォルト (marked), then the faces.
MenuItem FontSubmenu(const WindowMenu &menu, std::string_view captionSjis);

// Marks the items of `command` and unmarks the other items of its group
// ({40002,40003}, {40007,40008}, {40014-40016}, {40017,40018},
// {40021,40022}, {40025,40026}, {40004 and the faces}). A command of no
// group changes nothing. Returns true when a mark moved.
bool MarkCommand(WindowMenu &menu, int32_t command);

// Removes every item of that command, wherever it stands.
void RemoveCommand(WindowMenu &menu, int32_t command);

// The item with that command, or nullptr.
const MenuItem *FindCommand(const WindowMenu &menu, int32_t command);

// The menu as one line: items joined by ',', "caption=command" with '*'
// when marked, a submenu "caption[items]"; '\' ',' '=' '[' ']' '*' in
// captions escaped by '\'. Shift-JIS.
std::string MenuLine(const WindowMenu &menu);

}  // namespace velmarin
