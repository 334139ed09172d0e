// interaction/selection.h: selections, and writing a string at a position.
//
// One Selection lives in Engine::selection. A selection writes its options
// into the text window one below the other from the text cursor; the option
// under the mouse is highlighted, the arrow keys move the mouse between
// options, and a click chooses. `select` jumps to the chosen option's label,
// `selgosub` calls it, `selnum` stores the index; `csel` only records the
// options for a script routine (`*customsel`) that shows them itself.
// The option lists live until the next selection command; colours and sounds
// are settings (the engine reset leaves them).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct Engine;

inline constexpr size_t kMaxOptions = 50;
inline constexpr size_t kMaxCustomOptions = 20;

struct Selection {
	std::vector<std::string> options;       // select, selgosub, selnum
	std::vector<std::string> optionLabels;  // index-aligned; csel's labels too
	std::vector<std::string> customOptions;
	int32_t customCount = 0;
	int32_t selectOnColour = 0xFFFFFF, selectOffColour = 0xAAAAAA;
	int32_t menuOnColour = 0xFFFFFF, menuOffColour = 0xAAAAAA, menuDisabledColour = 0x555599;
	std::string selectOpenSound, selectHoverSound, selectChooseSound;
	// Open, cancel, hover, choose, and three the system menu uses.
	std::array<std::string, 7> menuSounds;
	bool operator==(const Selection &) const = default;
};

// The metrics of the system menu, when it runs a selection in menu mode:
// the menu's glyph size and pitch, centred over the whole screen.
struct MenuLayout {
	int32_t glyphWidth = 16, glyphHeight = 16;
	int32_t pitchX = 16, pitchY = 16;
	int32_t bold = 0, shadow = 0;
	bool operator==(const MenuLayout &) const = default;
};

// Writes `text` in `colour` (0xRRGGBB). A position >= 0 is a cell of the
// text window, a negative one -(pixel coordinate). At the end, or where a
// cell position wraps, x becomes 0 and y moves to the next line. Returns the
// cells of the longest line written (at most charsPerLine). `menu`: the
// menu's metrics, clipped to the whole screen instead of the window.
int DrawStringAt(Engine &e, std::string_view text, int32_t &x, int32_t &y, int32_t colour,
                 const MenuLayout *menu = nullptr);

// Offers the options starting at the cell (column, line). Returns the chosen
// index, -1 when the system menu ended it (menu mode: cancelled), 0 when a
// reset request ended it. `command` names it on the headless output.
int RunSelection(Engine &e, const std::vector<std::string> &options, int32_t column, int32_t line,
                 std::string_view command, const MenuLayout *menu = nullptr);

void CmdSelect(Engine &e);
void CmdSelgosub(Engine &e);
void CmdSelnum(Engine &e);
void CmdCsel(Engine &e);
void CmdCselgoto(Engine &e);
void CmdCselbtn(Engine &e);
void CmdGetcselnum(Engine &e);
void CmdGetcselstr(Engine &e);
void CmdSelectcolor(Engine &e);
void CmdMenuselectcolor(Engine &e);
void CmdSelectvoice(Engine &e);
void CmdMenuselectvoice(Engine &e);

}  // namespace velmarin
