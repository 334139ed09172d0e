// text/display_text.h: display text.
//
// The executor assembles a display-text statement and hands it here. The text
// window and its layout will draw it; for now the statement is recorded (and,
// in headless runs with --print-text, written as a "text" JSON line).
#pragma once
#include <string>
#include <string_view>

namespace velmarin {

struct Engine;

struct TextState {
	std::string lastStatement;  // the last statement shown (Shift-JIS)
	int cursorX = 0;            // text cursor column and line (0, 0 = page start)
	int cursorY = 0;
};

void DisplayText(Engine &e, std::string_view statement);

}  // namespace velmarin
