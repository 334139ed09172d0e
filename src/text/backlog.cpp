// text/backlog.cpp: the page log, its commit and trim rules, and the
// backlog's commands. The viewer is in backlog_viewer.cpp.
//
// [SECTION] The page log
// [SECTION] Commands
#include "text/backlog.h"

#include <algorithm>
#include <cstring>

#include "app/engine.h"
#include "common/fatal.h"
#include "graphics/picture_loader.h"
#include "script/operands.h"
#include "text/display_text.h"

namespace velmarin {

// [SECTION] The page log

namespace {

size_t PagesKept(const Engine &e) { return static_cast<size_t>(std::max(e.text.backlog.maxPages, 0)); }

void Trim(Engine &e) {
	PageLog &log = e.text.game.log;
	const size_t keep = PagesKept(e);
	while (log.pages.size() > keep) {
		log.pages.pop_front();
		// Kept: a dropped page takes the oldest tag with it, whichever line it named.
		if (!log.tags.empty()) log.tags.pop_front();
	}
}

}  // namespace

void LogBytes(Engine &e, std::string_view bytes) {
	PageLog &log = e.text.game.log;
	if (!log.loggingOn) return;
	log.currentPage.append(bytes);
	log.committed = false;
}

void CommitPage(Engine &e) {
	PageLog &log = e.text.game.log;
	if (!log.loggingOn || log.committed) return;
	log.committed = true;
	if (!log.currentPage.empty()) {
		log.pages.push_back(std::move(log.currentPage));
		log.currentPage.clear();
	}
	Trim(e);
}

void AddTag(Engine &e, std::string_view name) {
	PageLog &log = e.text.game.log;
	log.tags.emplace_back(name);
	while (log.tags.size() > kMaxTags) log.tags.pop_front();
}

std::string GetPage(const Engine &e, int64_t n) {
	const PageLog &log = e.text.game.log;
	if (n == 0) return log.currentPage;
	if (n < 0 || n > static_cast<int64_t>(log.pages.size())) return {};
	return log.pages[log.pages.size() - static_cast<size_t>(n)];
}

std::string GetTag(const Engine &e, int64_t n) {
	const PageLog &log = e.text.game.log;
	// Our choice: there is no tag of the current page, so 0 gives "" as a
	// number beyond the count does.
	if (n < 1 || n > static_cast<int64_t>(log.tags.size())) return {};
	return log.tags[log.tags.size() - static_cast<size_t>(n)];
}

void ClearBacklog(Engine &e) {
	PageLog &log = e.text.game.log;
	log.pages.clear();
	log.tags.clear();
	log.currentPage.clear();
}

void RestoreBacklogPages(Engine &e, std::deque<std::string> pages) {
	PageLog &log = e.text.game.log;
	log.pages = std::move(pages);
	log.tags.clear();
	log.currentPage.clear();
	log.committed = false;
	const size_t keep = PagesKept(e);
	while (log.pages.size() > keep) log.pages.pop_front();
}

// [SECTION] Commands

namespace {

// A string variable's number, after the check that the operand is one.
int32_t StringVarOperand(Engine &e, const char *messageUtf8) {
	SkipBlanks(e.script);
	if (e.script.Peek() != '$') ReportFatalU8("構文エラー", messageUtf8);
	return ReadStringVarRef(e);
}

// $s, n: the variable and the page or tag number (a simple numeric term).
std::string &PageOperands(Engine &e, const char *messageUtf8, int32_t &n) {
	int32_t v = StringVarOperand(e, messageUtf8);
	ExpectComma(e.script);
	n = ReadNumericTerm(e);
	return StringVar(e.vars, v);
}

}  // namespace

void CmdMaxkaisoupage(Engine &e) { e.text.backlog.maxPages = ReadExpression(e); }

void CmdLookbackon(Engine &e) { e.text.game.log.loggingOn = true; }
void CmdLookbackoff(Engine &e) { e.text.game.log.loggingOn = false; }

void CmdLookbackflush(Engine &e) {
	ClearBacklog(e);
	CommitPage(e);
}

void CmdLookbackcolor(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() != '#') ReportFatalU8("エラー", "lookbackcolorのパラメータは#rrggbbの色指定です。");
	size_t available = std::strlen(s.At(s.pos + 1));
	int32_t c = ParseColour(std::string_view(s.At(s.pos + 1), std::min<size_t>(6, available)));
	s.pos += static_cast<int32_t>(1 + std::min<size_t>(6, available));
	e.text.backlog.colour = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

void CmdLookbackbutton(Engine &e) {
	BacklogSettings &b = e.text.backlog;
	for (int i = 0; i < 4; ++i) {
		if (i) ExpectComma(e.script);
		std::string tag = ReadStringExpr(e);
		LoadPictureOrJpeg(e, b.buttons[static_cast<size_t>(i)], tag);
	}
	b.buttonsGiven = true;
}

void CmdLookbacksp(Engine &e) {
	BacklogSettings &b = e.text.backlog;
	int32_t up = ReadExpression(e);
	ExpectComma(e.script);
	int32_t down = ReadExpression(e);
	// Our choice: a number outside the sprite table is the range error here,
	// not when the viewer first shows the indicator.
	SpriteAt(e, up);
	SpriteAt(e, down);
	b.useSprites = true;
	b.upSprite = up;
	b.downSprite = down;
}

void CmdLookbackvoice(Engine &e) { e.text.backlog.pageSound = ReadStringExpr(e); }

void CmdGetlog(Engine &e) {
	int32_t n = 0;
	std::string &out = PageOperands(e, "getlogの引数は文字変数です。", n);
	out = GetPage(e, n);
}

void CmdGetlogtext(Engine &e) {
	int32_t n = 0;
	std::string &out = PageOperands(e, "getlogtextの引数は文字変数です。", n);
	std::string page = GetPage(e, n);
	std::string text;
	for (size_t i = 0; i < page.size();) {
		size_t len = CharLength(page, i);
		if (!(len == 1 && page[i] == '\n')) text.append(page, i, len);
		i += len;
	}
	out = std::move(text);
}

void CmdGettaglog(Engine &e) {
	int32_t n = 0;
	std::string &out = PageOperands(e, "gettaglogの引数は文字変数です。", n);
	out = GetTag(e, n);
}

}  // namespace velmarin
