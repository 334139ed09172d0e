// text/display_text.h: display text and the commands that move, show, hide
// and clear it.
//
// The executor assembles a display-text statement and hands it to
// DisplayText, which lays it out cell by cell in the text window (in-text
// control characters, kinsoku line breaking, automatic click waits, ruby,
// text buttons, brace blocks), writes each glyph into the text layer and
// asks the composer to show it, paced by the text speed. In headless runs
// with --print-text each statement is also written as a "text" JSON line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_window.h"

namespace velmarin {

struct Engine;

// Writes a display-text string. `origin`, when given, holds the script
// offset of every byte of the statement (the executor's assembly), so a
// textgosub jump at an automatic click wait resumes at the next character.
void DisplayText(Engine &e, std::string_view statement, const std::vector<int32_t> *origin = nullptr);
// Cursor to the start of the next line; fatal past the last line.
void NewLine(Engine &e);

// Length in bytes of the character at text[i]: 2 for a lead byte followed
// by a byte that can be a trail byte (never a line feed, CR or NUL), else 1.
inline size_t CharLength(std::string_view text, size_t i) {
	if (i + 1 >= text.size()) return 1;
	uint8_t b = static_cast<uint8_t>(text[i]), t = static_cast<uint8_t>(text[i + 1]);
	return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? (t == '\n' || t == '\r' || t == '\0' ? 1 : 2) : 1;
}

// The '/' and the ')' of a ruby that opens at `open`, found with the one
// scanner: a missing '/' gives an empty reading (slash = close), a missing ')'
// ends the ruby at the end of the text.
inline void FindRubyParts(std::string_view t, size_t open, size_t &slash, size_t &close) {
	size_t k = open + 1;
	slash = std::string_view::npos;
	close = t.size();
	while (k < t.size()) {
		if (t[k] == '/' && slash == std::string_view::npos) slash = k;
		else if (t[k] == ')') {
			close = k;
			break;
		}
		k += CharLength(t, k);
	}
	if (slash == std::string_view::npos) slash = close;
}

// True when the full-width character `c` (two bytes) is in the list.
bool ListHasChar(std::string_view list, std::string_view c);

// The page's logged text for gettext: line feeds and the '\' characters
// removed (a 0x5C trail byte stays).
std::string PageTextForGettext(std::string_view log);

void CmdBr(Engine &e);
void CmdLocate(Engine &e);
void CmdPuttext(Engine &e);
void CmdTextclear(Engine &e);
void CmdTextcommit(Engine &e);
void CmdTextoff(Engine &e);
void CmdTexton(Engine &e);
void CmdTextmode(Engine &e);
void CmdTexthide(Engine &e);
void CmdTextshow(Engine &e);
void CmdErasetextwindow(Engine &e);
void CmdNoteraseman(Engine &e);
void CmdGetcursorpos(Engine &e);
void CmdGetnextline(Engine &e);
void CmdGettext(Engine &e);
void CmdCheckpage(Engine &e);
void CmdTextgosub(Engine &e);
void CmdPretextgosub(Engine &e);

}  // namespace velmarin
