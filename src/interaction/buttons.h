// interaction/buttons.h: the button table, extended-button actions and the
// button wait.
//
// One ButtonState lives in Engine::buttons. The script defines buttons
// (rectangles of the screen with a value), then waits with btnwait and gets
// the clicked button's value, or a negative code for a right click, a
// time-out, a key or a change of mode. A button looks different while the
// mouse is over it: a rectangle of the btndef picture, a sprite's second
// cell, a highlight colour (text buttons, cselbtn's options) or a list of
// sprite and sound actions (exbtn). The table and the wait settings are
// per-game: btndef and the engine reset clear them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/picture.h"

namespace velmarin {

struct Engine;

inline constexpr size_t kMaxButtons = 511;
inline constexpr int32_t kDeletedButtonX = 999;  // delbtn moves a button's x1 here

struct ButtonRecord {
	int32_t value = 0;
	int32_t x1 = 0, y1 = 0, width = 0, height = 0;
	// btn: the highlight's place in the button picture; spbtn: srcX 0, srcY
	// -(sprite + 1); exbtn: srcY -1000 - sprite; cselbtn: srcX -(option + 1), srcY 0.
	int32_t srcX = 0, srcY = 0;
	int32_t x2 = 0, y2 = 0;  // inclusive
	std::string exSpec;
	bool operator==(const ButtonRecord &) const = default;
};

// The keys the button wait reports (getcursor, getenter, ...).
struct ButtonKeys {
	bool cursor = false, enter = false, function = false, insert = false, page = false, pageUp = false,
	     skipOff = false, tab = false, zxc = false;
	bool operator==(const ButtonKeys &) const = default;
};

// The button-wait settings; btndef sets them all back.
struct ButtonWaitSettings {
	std::string defaultSpec;  // exbtn_d
	int32_t maskValue = -1;
	int32_t hoverMin = -1, hoverMax = -1;
	int32_t pressEnds = 0;
	bool escPosition = false;
	int32_t escX = 0, escY = 0;
	bool transparentHit = false;
	bool spaceIsClick = false;
	int32_t timeout = -1;
	bool timeoutAfterVoice = false;
	int32_t areaLimit = 0;
	ButtonKeys keys;
	bool operator==(const ButtonWaitSettings &) const = default;
};

enum class ButtonWaitMode { Plain, Text, Select };

struct ButtonState {
	// Settings of the define section.
	bool noWindowErase = false;       // btnnowindowerase
	bool useWheel = false;            // usewheel
	bool useEscSpace = false;         // useescspc
	bool noInitialMouseMove = false;  // mode_hiyori: waits post no first mouse move

	// Per game: brought back by every engine reset.
	struct Game {
		std::vector<ButtonRecord> table;
		Picture buttonPicture;
		ButtonWaitSettings settings;
		int32_t lastWaitTime = 0;
		int32_t lastTextButton = -1;
		bool pressedFlag = false;
		bool operator==(const Game &) const = default;
	} game;
	bool operator==(const ButtonState &) const = default;
};

// Adds a button to the table (x2, y2 worked out); fatal when it is full.
void AddButton(Engine &e, ButtonRecord b);
// Runs an extended-button action string (C, M, P, S actions).
void RunExtendedSpec(Engine &e, std::string_view spec);
// Writes text button `index` of the page highlighted or not.
void DrawTextButton(Engine &e, size_t index, bool highlighted);
// The button wait; returns its result.
int32_t ButtonWait(Engine &e, ButtonWaitMode mode, std::string_view command);

void CmdBtndef(Engine &e);
void CmdBtn(Engine &e);
void CmdSpbtn(Engine &e);
void CmdSpbtn2(Engine &e);
void CmdCellcheckspbtn(Engine &e);
void CmdExbtn(Engine &e);
void CmdCellcheckexbtn(Engine &e);
void CmdExbtnD(Engine &e);
void CmdTextexbtn(Engine &e);
void CmdDelbtn(Engine &e);
void CmdBtncancel(Engine &e);
void CmdMaskbtn(Engine &e);
void CmdGetmouseover(Engine &e);
void CmdBtndown(Engine &e);
void CmdBtnarea(Engine &e);
void CmdEscoutcursor(Engine &e);
void CmdTransbtn(Engine &e);
void CmdSpclclk(Engine &e);
void CmdBtnnowindowerase(Engine &e);
void CmdBtntime(Engine &e);
void CmdBtntime2(Engine &e);
void CmdGetbtntimer(Engine &e);
void CmdBtnwait(Engine &e);
void CmdBtnwait2(Engine &e);
void CmdTextbtnwait(Engine &e);
void CmdSelectbtnwait(Engine &e);
void CmdTbtnwait(Engine &e);
void CmdGettextbtnstr(Engine &e);
void CmdErasetextbtn(Engine &e);
void CmdIsdown(Engine &e);
void CmdUsewheel(Engine &e);
void CmdUseescspc(Engine &e);
void CmdModeHiyori(Engine &e);

}  // namespace velmarin
