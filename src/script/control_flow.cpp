// script/control_flow.cpp: jumps, calls, loops, conditions, and the reading
// of user-command arguments and text tags.
//
// [SECTION] The call stack
// [SECTION] Jumps and calls
// [SECTION] Loops
// [SECTION] Conditions
// [SECTION] Arguments, tags and results
#include "script/control_flow.h"

#include <algorithm>
#include <cstring>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] The call stack

void PushCall(CallStack &calls, int32_t entry, const char *overflowMessageUtf8) {
	if (calls.game.depth >= kCallStackSize) ReportFatalU8("スタックエラー", overflowMessageUtf8);
	calls.game.entries[calls.game.depth++] = entry;
}

bool UnwindToReturn(CallStack &calls) {
	// Mended: a return from inside a loop leaves the loop's frame behind it
	// instead of taking a loop entry for a return address.
	while (calls.game.depth > 0 && calls.game.entries[calls.game.depth - 1] <= 0) calls.game.depth = std::max(calls.game.depth - kForFrameSize, 0);
	return calls.game.depth > 0;
}

namespace {

// The position of the subroutine's caller, for getparam and gettag: the
// nearest return position, looked for past the frames of running loops,
// which stay (only the return-like commands leave the subroutine).
int32_t &CallerPosition(Engine &e, const char *messageUtf8) {
	CallStack &c = e.calls;
	int i = c.game.depth - 1;
	while (i >= 0 && c.game.entries[i] <= 0) i -= kForFrameSize;
	if (i < 0) ReportFatalU8("スタックエラー", messageUtf8);
	return c.game.entries[i];
}

}  // namespace

// [SECTION] Jumps and calls

void CmdGoto(Engine &e) {
	std::string scratch;
	GotoLabel(e.script, ReadLabelName(e, scratch));
}

void CmdGosub(Engine &e) {
	if (e.calls.game.depth > 999) ReportFatalU8("スタックエラー", "gosub文のせいでスタックが溢れました。");
	std::string scratch;
	std::string_view label = ReadLabelName(e, scratch);
	PushCall(e.calls, e.script.pos, "gosub文のせいでスタックが溢れました。");
	GotoLabel(e.script, label);
}

void ResumeWaitAfterReturn(Engine &e) {
	WaitState::Game &w = e.waits.game;
	if (!w.waitInterrupted) return;
	w.waitInterrupted = false;
	// A selection cut short sets no kind: it is not made again.
	if (w.interruptedKind == 0 || w.interruptedKind == 1) ResumeInterruptedWait(e, w.interruptedKind);
}

void CmdReturn(Engine &e) {
	ScriptText &s = e.script;
	if (!UnwindToReturn(e.calls)) ReportFatalU8("スタックエラー", "returnとgosub文が正しく対応していません。");
	SkipBlanks(s);
	uint8_t b = s.Peek();
	if (b != '\n' && b != ':' && b != ';' && b != '\0') {
		std::string label = ReadLabelName(e);
		--e.calls.game.depth;
		GotoLabel(s, label);
		return;
	}
	s.pos = e.calls.game.entries[--e.calls.game.depth];
	ResumeWaitAfterReturn(e);
}

void CmdNoreturn(Engine &e) {
	if (!UnwindToReturn(e.calls)) ReportFatalU8("スタックエラー", "noreturnとgosub文が正しく対応していません。");
	--e.calls.game.depth;
}

void CmdRgosub(Engine &e) {
	// The right button calls this label as a subroutine (the system menu's mode 2).
	e.exec.rgosubLabel = ReadLabelName(e);
	e.exec.rightClickMode = 2;
}

void CmdJumpf(Engine &e) {
	ScriptText &s = e.script;
	// '~' is looked for as a character, never as the second byte of one.
	for (int32_t p = s.pos; p < s.Length();) {
		uint8_t b = s.Byte(p);
		if (b == '~') {
			s.pos = p + 1;
			return;
		}
		p += (IsSjisLead(b) && s.Byte(p + 1) != '\0') ? 2 : 1;
	}
	ReportFatalU8("エラー", "jumpf命令が~を見つけられませんでした。");
}

void CmdJumpb(Engine &e) {
	ScriptText &s = e.script;
	// Character boundaries are known from the start of a line (a line feed is
	// never the second byte of a character), so each line is read forwards.
	int32_t limit = s.pos;  // the last byte that may hold the mark
	for (;;) {
		int32_t lineStart = limit;
		while (lineStart > 0 && s.Byte(lineStart - 1) != '\n') --lineStart;
		int32_t found = -1;
		for (int32_t p = lineStart; p <= limit && p < s.Length();) {
			uint8_t b = s.Byte(p);
			if (b == '~') found = p;
			p += (IsSjisLead(b) && s.Byte(p + 1) != '\0') ? 2 : 1;
		}
		if (found >= 0) {
			s.pos = found + 1;
			return;
		}
		if (lineStart == 0) ReportFatalU8("エラー", "jumpb命令が~を見つけられませんでした。");
		limit = lineStart - 1;
	}
}

void CmdSkip(Engine &e) {
	ScriptText &s = e.script;
	int32_t n = ReadExpression(e);
	auto outside = [] { ReportFatalU8("構文エラー", "SKIPがスクリプトの範囲を飛び出しました。"); };
	if (n > 0) {
		for (int32_t i = 0; i < n; ++i) {
			while (s.Peek() != '\n') {
				if (s.Peek() == '\0') outside();
				++s.pos;
			}
			++s.pos;
		}
	} else if (n < 0) {
		int32_t p = s.pos;
		if (s.Byte(p) == '\n') --p;
		for (int64_t i = 0; i < 1 - static_cast<int64_t>(n); ++i) {
			while (p >= 0 && s.Byte(p) != '\n') --p;
			if (p < 0) outside();
			--p;
		}
		s.pos = p + 1;
	}
}

void CmdTablegoto(Engine &e) {
	int32_t n = ReadExpression(e);
	ExpectComma(e.script);
	for (int32_t i = 0; i < n; ++i) {
		ReadLabelName(e);
		ExpectComma(e.script);
	}
	std::string label = ReadLabelName(e);
	GotoLabel(e.script, label);
}

// [SECTION] Loops

namespace {

bool LoopEnded(int32_t value, int32_t end, int32_t step) {
	return (value > end && step > 0) || (value < end && step < 0);
}

// Moves past the `next` that ends the loop whose body starts at scriptPos,
// statement by statement. Mended: inner for/next pairs are counted, so an
// inner loop's next does not end the outer one.
void SkipPastNext(ScriptText &s) {
	int nested = 0;
	Token token;
	for (;;) {
		if (s.Peek() == '\0') return;
		SkipBlanks(s);
		ReadToken(s, token);
		if (token.View() == "for") {
			++nested;
		} else if (token.View() == "next") {
			if (nested == 0) return;
			--nested;
		}
		while (s.Peek() != ':' && s.Peek() != '\n' && s.Peek() != '\0') ++s.pos;
		if (s.Peek() != '\0') ++s.pos;
	}
}

[[noreturn]] void BadFor() {
	ReportFatalU8("構文エラー", "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。");
}

}  // namespace

void CmdFor(Engine &e) {
	ScriptText &s = e.script;
	CallStack &c = e.calls;
	if (c.game.depth > kCallStackSize - kForFrameSize) ReportFatalU8("スタックエラー", "for文のせいでスタックが溢れました。");
	SkipBlanks(s);
	if (s.Peek() != '%') BadFor();
	++s.pos;
	int32_t var = ReadNumericTerm(e);
	SkipBlanks(s);
	if (s.Peek() != '=') BadFor();
	++s.pos;
	SetNumericLimited(e.vars, var, ReadExpression(e));
	Token token;
	ReadToken(s, token);
	if (token.View() != "to") BadFor();
	int32_t end = ReadExpression(e);
	int32_t step = 1;
	SkipBlanks(s);
	if (s.Peek() == 's') {
		ReadToken(s, token);
		if (token.View() != "step") BadFor();
		step = ReadExpression(e);
	}
	const char *overflow = "for文のせいでスタックが溢れました。";
	PushCall(c, var, overflow);
	PushCall(c, end, overflow);
	PushCall(c, step, overflow);
	PushCall(c, -s.pos, overflow);
	if (LoopEnded(NumericVar(e.vars, var), end, step)) {
		c.game.depth -= kForFrameSize;
		SkipPastNext(s);
	}
}

void CmdNext(Engine &e) {
	CallStack &c = e.calls;
	if (c.game.depth < kForFrameSize || c.game.entries[c.game.depth - 1] > 0)
		ReportFatalU8("スタックエラー", "next文とfor文が正しく対応していません。");
	int32_t var = c.game.entries[c.game.depth - 4], end = c.game.entries[c.game.depth - 3], step = c.game.entries[c.game.depth - 2];
	// The variable keeps the script's 32-bit wrapping, but the end test also
	// sees the sum in 64 bits. Our choice: a step that carries the counter
	// past the 32-bit range has passed the end value too and ends the loop
	// (for %0=2147483640 to 2147483647 step 5 runs once), where the wrapped
	// counter would start again from the far end and never finish.
	const int64_t sum = int64_t{NumericVar(e.vars, var)} + step;
	const bool wrapped = sum != static_cast<int32_t>(sum);
	int32_t value = static_cast<int32_t>(static_cast<uint32_t>(NumericVar(e.vars, var)) + static_cast<uint32_t>(step));
	SetNumericLimited(e.vars, var, value);
	if (wrapped || LoopEnded(NumericVar(e.vars, var), end, step)) {
		c.game.depth -= kForFrameSize;
		return;
	}
	e.script.pos = -c.game.entries[c.game.depth - 1];
}

void CmdBreak(Engine &e) {
	CallStack &c = e.calls;
	ScriptText &s = e.script;
	if (c.game.depth < kForFrameSize || c.game.entries[c.game.depth - 1] > 0)
		ReportFatalU8("スタックエラー", "break文とfor文が正しく対応していません。");
	SkipBlanks(s);
	if (s.Peek() == '*') {
		std::string label = ReadLabelName(e);
		c.game.depth -= kForFrameSize;
		GotoLabel(s, label);
		return;
	}
	SkipPastNext(s);
	c.game.depth -= kForFrameSize;
}

// [SECTION] Conditions

namespace {

enum class Compare { Equal, NotEqual, Greater, GreaterEqual, Less, LessEqual, Never };

// Reads the comparison operator; a '!' not followed by '=' makes the term false.
Compare ReadCompare(ScriptText &s) {
	SkipBlanks(s);
	uint8_t a = s.Peek(), b = s.Byte(s.pos + 1);
	auto take = [&](int n, Compare c) {
		s.pos += n;
		return c;
	};
	switch (a) {
	case '=': return take(b == '=' ? 2 : 1, Compare::Equal);
	case '!': return b == '=' ? take(2, Compare::NotEqual) : Compare::Never;
	case '<':
		if (b == '>') return take(2, Compare::NotEqual);
		return b == '=' ? take(2, Compare::LessEqual) : take(1, Compare::Less);
	case '>': return b == '=' ? take(2, Compare::GreaterEqual) : take(1, Compare::Greater);
	default: ReportFatalU8("エラー", "if条件式が間違っています。");
	}
}

bool Holds(Compare c, int order) {
	switch (c) {
	case Compare::Equal: return order == 0;
	case Compare::NotEqual: return order != 0;
	case Compare::Greater: return order > 0;
	case Compare::GreaterEqual: return order >= 0;
	case Compare::Less: return order < 0;
	case Compare::LessEqual: return order <= 0;
	case Compare::Never: return false;
	}
	return false;
}

bool ReadTerm(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	uint8_t b = s.Peek();
	if (b == 'f' || b == 'l') {
		// Kept: a term cannot begin with a numeric alias whose name starts with f or l.
		Token token;
		ReadToken(s, token);
		bool file = b == 'f';
		if (token.View() != (file ? "fchk" : "lchk")) ReportFatalU8("エラー", "if条件式が間違っています。");
		if (e.exec.defineMode)
			ReportFatalU8("エラー", file ? "fchk条件式は、定義ブロックでは使えません。"
			                             : "lchk条件式は、定義ブロックでは使えません。");
		if (file) return NameLogContains(s.fileLog, ReadStringExpr(e));
		return NameLogContains(s.labelLog, ReadLabelName(e));
	}
	if (b == '"' || b == '$') {
		std::string left = ReadStringExpr(e);
		Compare c = ReadCompare(s);
		if (c == Compare::Never) return false;
		std::string scratch;
		std::string_view right = ReadStringExpr(e, scratch);
		int order = std::string_view(left).compare(right);  // bytes compare unsigned
		return Holds(c, order);
	}
	int32_t left = ReadExpression(e);
	Compare c = ReadCompare(s);
	if (c == Compare::Never) return false;
	int32_t right = ReadExpression(e);
	return Holds(c, left < right ? -1 : left > right ? 1 : 0);
}

// Evaluates the condition; `negated` is notif. On false the rest of the line is skipped.
void RunCondition(Engine &e, bool negated) {
	ScriptText &s = e.script;
	bool result;
	for (;;) {
		bool term = ReadTerm(e);
		SkipBlanks(s);
		bool more = s.Peek() == '&';
		if (more) s.pos += s.Byte(s.pos + 1) == '&' ? 2 : 1;
		if (term == negated) {
			result = false;
			break;
		}
		if (!more) {
			result = true;
			break;
		}
	}
	if (result) return;
	while (s.Peek() != '\n' && s.Peek() != '\0') ++s.pos;
	if (s.Peek() == '\n') ++s.pos;
}

}  // namespace

void CmdIf(Engine &e) { RunCondition(e, false); }
void CmdNotif(Engine &e) { RunCondition(e, true); }

// [SECTION] Arguments, tags and results

namespace {

// Runs `read` with scriptPos at `cursor`, then moves the cursor on.
template <typename Read>
auto AtCursor(Engine &e, int32_t &cursor, Read read) {
	int32_t own = e.script.pos;
	e.script.pos = cursor;
	if constexpr (std::is_void_v<decltype(read())>) {
		read();
		cursor = e.script.pos;
		e.script.pos = own;
	} else {
		auto value = read();
		cursor = e.script.pos;
		e.script.pos = own;
		return value;
	}
}

}  // namespace

void CmdGetparam(Engine &e) {
	ScriptText &s = e.script;
	int32_t caller = CallerPosition(e, "returnとgosub文が正しく対応していません。");
	auto badParam = [] { ReportFatalU8("エラー", "getparam指定が間違っています。"); };
	for (;;) {
		SkipBlanks(s);
		uint8_t b = s.Peek();
		if (b == '$') {
			int32_t var = ReadStringVarRef(e);
			std::string value = AtCursor(e, caller, [&] {
				SkipBlanks(s);
				// A label is stored as its token: lower case, with the '*' in front.
				if (s.Peek() == '*') return "*" + LowerAscii(ReadLabelName(e));
				return ReadStringExpr(e);
			});
			StringVar(e.vars, var) = std::move(value);
		} else if (b == '%') {
			int32_t var = ReadNumericVarRef(e);
			NumericVar(e.vars, var) = AtCursor(e, caller, [&] { return ReadExpression(e); });
		} else if (b == 'i' || b == 's') {
			++s.pos;
			int32_t var = ReadNumericVarRef(e);
			if (var < 0) badParam();
			char mark = b == 'i' ? '%' : '$';
			int32_t number = AtCursor(e, caller, [&] {
				SkipBlanks(s);
				if (s.Peek() != static_cast<uint8_t>(mark))
					ReportFatalU8("エラー", mark == '%' ? "数字変数があるべきところで数字変数がありません"
					                                    : "文字変数があるべきところで数字変数がありません");
				++s.pos;
				int32_t n = ReadNumericTerm(e);
				SkipBlanks(s);
				return n;
			});
			NumericVar(e.vars, var) = number;
		} else {
			badParam();
		}
		SkipBlanks(s);
		if (s.Peek() != ',') break;
		ExpectComma(s);
		AtCursor(e, caller, [&] { ExpectComma(s); });
	}
	CallerPosition(e, "returnとgosub文が正しく対応していません。") = caller;
}

void CmdGettag(Engine &e) {
	ScriptText &s = e.script;
	int32_t &stacked = CallerPosition(e, "returnとgosub文が正しく対応していません。");
	int32_t cursor = stacked;
	bool hasTag = s.Byte(cursor) == '[';
	if (hasTag) ++cursor;
	bool ended = !hasTag;  // no tag, or the tag's ']' was passed: the rest are cleared
	for (bool first = true;; first = false) {
		SkipBlanks(s);
		uint8_t b = s.Peek();
		if (b != '$' && b != '%') ReportFatalU8("エラー", "gettag指定が間違っています。");
		if (!first && !ended) {
			// Step over the separator between two fields.
			while (IsBlank(s.Byte(cursor))) ++cursor;
			uint8_t sep = s.Byte(cursor);
			if (sep != '\0') ++cursor;
			while (IsBlank(s.Byte(cursor))) ++cursor;
			if (sep == ']') ended = true;
		}
		if (b == '$') {
			int32_t var = ReadStringVarRef(e);
			std::string value;
			if (!ended) {
				while (s.Byte(cursor) != '/' && s.Byte(cursor) != ']' && s.Byte(cursor) != '\0') {
					if (IsSjisLead(s.Byte(cursor)) && s.Byte(cursor + 1) != '\0') value += static_cast<char>(s.Byte(cursor++));
					value += static_cast<char>(s.Byte(cursor++));
				}
			}
			StringVar(e.vars, var) = std::move(value);
		} else {
			int32_t var = ReadNumericVarRef(e);
			NumericVar(e.vars, var) = ended ? 0 : AtCursor(e, cursor, [&] { return ReadNumericTerm(e); });
		}
		SkipBlanks(s);
		if (s.Peek() != ',') break;
		ExpectComma(s);
	}
	if (!hasTag) return;
	if (s.Byte(cursor) == ']') {
		while (s.Byte(cursor) == ']') ++cursor;
	}
	CallerPosition(e, "returnとgosub文が正しく対応していません。") = cursor;
}

void CmdGetret(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	switch (s.Peek()) {
	case '%':
		SetNumericLimited(e.vars, ReadNumericVarRef(e), e.calls.resultValue);
		return;
	case '?': {
		++s.pos;
		ReadArrayRef(e).Value() = e.calls.resultValue;
		return;
	}
	case '$':
		StringVar(e.vars, ReadStringVarRef(e)) = e.calls.resultText;
		return;
	default:
		ReportFatalU8("構文エラー", "getretの第一引数は数字／文字変数／配列です。");
	}
}

void CmdTexec(Engine &e) {
	// Finishes the wait that display text handed to the textgosub subroutine;
	// on that path nothing else moves the cursor or clears the page. Without a
	// pending wait it does nothing.
	TextState &t = e.text;
	const char kind = t.game.pendingTextgosub;
	if (!kind) return;
	t.game.pendingTextgosub = 0;
	if (kind == '\\') {
		t.window.game.column = 0;
		t.window.game.line = 0;
		CommitPage(e);
		ClearPage(e);
	} else if (t.game.pendingLineFeed && t.window.game.column != 0) {
		NewLine(e);
	}
}

void CmdTestfunc(Engine &e) {
	(void)e;
	ReportFatal(SjFormat("%d %d", 0, 0), SjFormat("%d %d", 0, 0));
}

}  // namespace velmarin
