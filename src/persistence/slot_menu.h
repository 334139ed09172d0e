// persistence/slot_menu.h: the save and load menus drawn in the game window.
//
// The system menu's save and load actions call SlotMenu: a title and one
// line per slot (slot word, full-width number, the slot file's date or
// dashes), chosen by mouse or arrow keys. The menu keeps nothing between
// calls; every call reads the slot files' times afresh.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velmarin {

struct Engine;

inline constexpr int32_t kSlotMenuMaxLines = 20;

// savename's three texts (Shift-JIS), settings of *define.
struct SlotMenuTexts {
	std::string saveTitle, loadTitle, slotWord;
	bool operator==(const SlotMenuTexts &) const = default;
};
// The start values: "＜セーブ＞", "＜ロード＞", "しおり".
SlotMenuTexts DefaultSlotMenuTexts();

// The lines of the menu for `count` slots: the text of each, and whether its file exists.
struct SlotLine {
	std::string text;
	bool exists = false;
};
std::vector<SlotLine> BuildSlotLines(Engine &e, int32_t count);
// The number of lines the menu shows for the savenumber setting.
int32_t SlotMenuLineCount(int32_t saveNumber);
// The chosen slot's label: the slot word and its number (one or two cells).
std::string SlotLabel(const std::string &line, const std::string &slotWord, int32_t count);

// Shows the menu (save or load) and returns the chosen line (0 for slot 1)
// with its label, or -1 when cancelled or a reset was requested.
int SlotMenu(Engine &e, bool saving, std::string &label);

void CmdSavename(Engine &e);

}  // namespace velmarin
