// interaction/input_queries.cpp: the mouse queries, the mouse cursor, and the
// switches of the keys the button wait reports.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/cursor_file.h"
#include "interaction/traps.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "script/operands.h"

namespace velmarin {

// These handlers let a script read or move the pointer, change its picture and turn on extra keys
// for the button wait. Each one first takes its operands from the script in written order, and
// acts only once they are all read. The cursor picture's name is kept in the trap state, while the
// key switches live in the button settings; the handlers here only turn those switches on, and
// none turns one off again.
void CmdGetmousepos(Engine &e) {
	int32_t x = ReadNumericVarRef(e);
	if (x < 0) ReportFatalU8("構文エラー", "getmouseposの第一引数は数字変数です。");
	ExpectComma(e.script);
	int32_t y = ReadNumericVarRef(e);
	if (y < 0) ReportFatalU8("構文エラー", "getmouseposの第ニ引数は数字変数です。");  // Kept: the katakana ニ
	// Both variable numbers are known before the pointer is sampled, and one sample serves both,
	// so x and y belong to the same moment.
	platform::Point p = platform::MousePosition();
	SetNumericLimited(e.vars, x, p.x);
	SetNumericLimited(e.vars, y, p.y);
}

void CmdMovemousecursor(Engine &e) {
	int32_t x = ReadExpression(e);
	ExpectComma(e.script);
	int32_t y = ReadExpression(e);
	platform::WarpMouse(x, y);
}

void CmdMousecursor(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	uint8_t b = s.Peek();
	// Setting bit 0x20 folds 'O' onto 'o', so either case leads to the word branch; other first
	// bytes are read as a string expression.
	if ((b | 0x20) == 'o') {
		Token word;
		ReadToken(s, word);
		if (word.View() != "off") ReportFatalU8("エラー", "mousecursorのパラメータは、offかファイル名です。");
		e.traps.customCursor.clear();
		platform::SetArrowCursor();
		return;
	}
	std::string name = ReadStringExpr(e);
	// A file on disk first, else an archive member, read in memory.
	std::optional<std::vector<uint8_t>> bytes;
	if (std::optional<std::string> host = platform::ResolveGameFile(name)) {
		std::ifstream in(*host, std::ios::binary);
		if (in) bytes.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	// Also reached when the file was found on disk but could not be opened: `bytes` is still empty
	// then, so the archive gets its turn.
	if (!bytes) {
		if (std::optional<MemberLocation> where = LocateMember(e, name)) bytes = ReadMember(e, *where, name);
	}
	if (!bytes) ReportFatalU8("エラー", "カーソルファイルが見つかりません。");
	std::optional<CursorImage> cursor = ReadCursorFile(*bytes);
	if (!cursor || !platform::SetCustomCursor(cursor->rgba.data(), cursor->width, cursor->height, cursor->hotX,
	                                          cursor->hotY)) {
		// Our choice: a cursor file we cannot read keeps the cursor in use.
		std::string shown = ToUtf8(name);
		std::fprintf(stderr, "velmarin: cannot read the cursor file %s; the cursor stays as it was\n", shown.c_str());
		return;
	}
	// Recorded only after the platform has accepted the picture, so the name does not get ahead of
	// the cursor on screen.
	e.traps.customCursor = name;
}

void CmdGetcursor(Engine &e) { e.buttons.game.settings.keys.cursor = true; }
void CmdGetenter(Engine &e) { e.buttons.game.settings.keys.enter = true; }
void CmdGetfunction(Engine &e) { e.buttons.game.settings.keys.function = true; }
void CmdGetinsert(Engine &e) { e.buttons.game.settings.keys.insert = true; }
void CmdGetpage(Engine &e) { e.buttons.game.settings.keys.page = true; }
void CmdGetpageup(Engine &e) { e.buttons.game.settings.keys.pageUp = true; }
void CmdGetskipoff(Engine &e) { e.buttons.game.settings.keys.skipOff = true; }
void CmdGettab(Engine &e) { e.buttons.game.settings.keys.tab = true; }
void CmdGetzxc(Engine &e) { e.buttons.game.settings.keys.zxc = true; }

}  // namespace velmarin
