// text/text_window.h: the text window, its text layer and its settings.
//
// One TextState lives in Engine::text. Its TextWindow holds every setting
// and the running state of the window: the grid of character cells, the
// background (a colour filter or a picture), the cursor, fonts, speeds and
// the line-breaking lists. The text layer (coverage and colour of every
// glyph pixel of the page) lets the composer redraw the page's text over any
// background. Display text (display_text.h) writes into both.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "graphics/picture.h"
#include "text/backlog.h"

namespace velmarin {

struct Engine;

inline constexpr size_t kKinsokuCapacity = 511;    // bytes, without the terminator
inline constexpr size_t kClickCharsCapacity = 255;
inline constexpr size_t kFaceNameCapacity = 255;
inline constexpr size_t kWindowChipCapacity = 1000;
inline constexpr size_t kTextButtonLabelCapacity = 255;
inline constexpr int32_t kTextButtonFirstMarker = -2000;  // "use textButtonFirst"

struct TextWindow {
	// Per game: brought back by every engine reset (the window rectangle
	// then covers the screen).
	struct Game {
		// Geometry and background.
		int32_t textLeft = 21, textTop = 16;
		int32_t charsPerLine = 23, lineCount = 16;
		int32_t glyphWidth = 26, glyphHeight = 26;
		int32_t pitchX = 26, pitchY = 28;
		int32_t textSpeed = 20;  // ms per character; 0 all at once; -1 the preset
		int32_t bold = 1, shadow = 1;
		int32_t windowColour = 0x999999;  // -1: windowPicture is the background
		Picture windowPicture;
		int32_t x1 = 0, y1 = 0, x2 = 640, y2 = 480;  // windowRect, corners inclusive

		// Running state of the page (reset values).
		int32_t column = 0, line = 0;
		std::array<uint8_t, 3> textColour{255, 255, 255};  // R, G, B
		std::string fontInEffect;
		int32_t windowShown = 0;
		int32_t windowLayerOn = 0;
		int32_t textVisible = 1;
		int32_t textHidden = 0;
		bool instantRest = false;
		uint8_t kinsokuOff = 0;
		int32_t indent = 0;
		bool operator==(const Game &) const = default;
	} game;

	// Settings and state that survive a reset.
	int32_t vertical = 0;         // the page is written vertically
	int32_t verticalPending = 0;  // tateyoko: the direction of the next page
	std::string selectedFont;
	std::string defaultFont;  // set at start-up
	bool rubyOn = false;
	int32_t rubyWidth = 0, rubyHeight = 0;  // -1: half the glyph size
	std::string rubyFont;
	int32_t shadeOn = 0, shadeDx = 0, shadeDy = 0;
	std::string lineStartForbidden, lineEndForbidden;
	std::string clickChars;
	int32_t clickLines = 0;
	bool linePage = false, linePage2 = false;
	std::array<int32_t, 3> speedPresets{40, 10, 0};
	int32_t speedPreset = 1;
	int32_t speedDialogMin = 0, speedDialogMax = 100;
	bool menuHasSpeedItem = false;
	int32_t linkColour = 0xFFFF00, linkActiveColour = 0x88FFFF;
	int32_t glyphMode = 0;
	bool windowBehind = false;
	std::vector<int32_t> windowChips;
	bool bracketNames = false;
	int32_t textButtonFirst = 1;

	bool operator==(const TextWindow &) const = default;
};

// Coverage (0-255) and pre-multiplied glyph colour (blue, green, red) of
// every screen pixel; rows of the screen width, bottom row first, like the
// screen surface.
struct TextLayer {
	int width = 0, height = 0;
	std::vector<uint8_t> coverage;
	std::vector<uint8_t> colour;
	bool operator==(const TextLayer &) const = default;
};

// A text button written in display text.
struct TextButtonRecord {
	int32_t number = 0;
	int32_t x1 = 0, y1 = 0, x2 = 0;
	std::string label;
	std::string exSpec;
	bool operator==(const TextButtonRecord &) const = default;
};

struct TextState {
	TextWindow window;
	TextLayer layer;  // cleared by every engine reset
	int32_t eraseMode = 1;  // erasetextwindow
	BacklogSettings backlog;
	TextLayer backlogLayer;  // the page the backlog viewer shows
	// textgosub / pretextgosub: the labels, empty while off.
	std::string textgosubLabel, pretextgosubLabel;
	// The colours of the &n codes (0xRRGGBB), set by setcolor.
	std::array<int32_t, 256> palette{};

	// Per game: brought back by every engine reset.
	struct Game {
		PageLog log;
		std::vector<TextButtonRecord> buttons;  // buttons.size() is the page's count
		int32_t nextTextButtonNumber = kTextButtonFirstMarker;
		// A click ("@") or page ("\\") wait handed to the textgosub subroutine.
		char pendingTextgosub = 0;
		bool pendingLineFeed = false;
		// Statement assembly: the script offset of every byte of the statement,
		// so a textgosub jump at an automatic click wait resumes at the next
		// character's place in the script.
		std::vector<int32_t> statementOrigin;
		int32_t statementEnd = 0;  // script offset after the statement
		int32_t characterCount = 0;  // of the last statement, for the automatic mode
		std::string lastStatement;
		bool operator==(const Game &) const = default;
	} game;
	bool operator==(const TextState &) const = default;
};

// Settings of the whole run: start-up defaults (initialisation steps 10, 13).
void SetKinsokuDefaults(TextWindow &w);
void SetInitialTextWindow(Engine &e);
// The reset values of the window (engine reset, step 6).
void ResetTextWindow(Engine &e);

// Pixel position of the cursor cell as display text starts it.
void CursorDrawPosition(const TextWindow &w, int &x, int &y);
// The window rectangle clipped to the screen; false when empty.
bool ClippedWindowRect(const Engine &e, int &x1, int &y1, int &x2, int &y2);

void ClearTextLayer(Engine &e);
// New page: cursor home, text buttons and layer cleared, font taken over.
void ClearPage(Engine &e);
// Takes the window off the screen, unless the erase mode keeps it.
void EraseWindow(Engine &e);
void EraseWindowForced(Engine &e);
// Composes the window rectangle (widened by `grow`) and shows it.
void ShowWindowRect(Engine &e, int grow);
// The same with the window effect (windoweffect).
void ShowWindowWithEffect(Engine &e, int grow);
// The speed in effect for the next character.
int32_t EffectiveTextSpeed(const TextWindow &w);

void CmdSetwindow(Engine &e);
void CmdSetwindow2(Engine &e);
void CmdSetwindow3(Engine &e);
void CmdTextspeed(Engine &e);
void CmdDefaultspeed(Engine &e);
void CmdTextspeeddefault(Engine &e);
void CmdSettextspeed(Engine &e);
void CmdFont(Engine &e);
void CmdDefaultfont(Engine &e);
void CmdRubyon(Engine &e);
void CmdRubyoff(Engine &e);
void CmdShadedistance(Engine &e);
void CmdTateyoko(Engine &e);
void CmdIndent(Engine &e);
void CmdKinsoku(Engine &e);
void CmdAddkinsoku(Engine &e);
void CmdSetkinsoku(Engine &e);
void CmdClickstr(Engine &e);
void CmdLinepage(Engine &e);
void CmdLinepage2(Engine &e);
void CmdLinkcolor(Engine &e);
void CmdMojitype(Engine &e);
void CmdUnderline(Engine &e);
void CmdZenkakko(Engine &e);
void CmdWindowback(Engine &e);
void CmdWindowchip(Engine &e);
void CmdTextbtnstart(Engine &e);

}  // namespace velmarin
