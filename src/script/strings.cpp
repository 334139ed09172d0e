// script/strings.cpp: string commands.
#include "script/strings.h"

#include <vector>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "script/command_targets.h"
#include "script/operands.h"

namespace velmarin {

int32_t ParseLeadingDecimal(std::string_view text) {
	size_t i = 0;
	auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
	while (i < text.size() && space(text[i])) ++i;
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
	// Mended: an overflowing number wraps instead of being undefined.
	uint32_t value = 0;
	while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10u + static_cast<uint32_t>(text[i++] - '0');
	return static_cast<int32_t>(negative ? 0u - value : value);
}

std::string FullWidthNumber(int32_t value) {
	std::string out;
	if (value < 0) out += "\x81\x7C";  // －
	// Mended: the most negative number is negated in unsigned arithmetic.
	uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
	char digits[10];
	int n = 0;
	do {
		digits[n++] = static_cast<char>(v % 10);
		v /= 10;
	} while (v);
	while (n--) {
		out += '\x82';
		out += static_cast<char>(0x4F + digits[n]);  // ０ is 0x82 0x4F
	}
	return out;
}

std::string_view MidOverlap(std::string_view text, int32_t start, int32_t length) {
	// Mended: a negative start or a length past the end takes the overlap of
	// [start, start + length) with the text, never bytes outside it.
	int64_t from = start, to = static_cast<int64_t>(start) + length;
	int64_t size = static_cast<int64_t>(text.size());
	if (from < 0) from = 0;
	if (to > size) to = size;
	if (from >= to) return {};
	return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

void CmdItoa(Engine &e) {
	int32_t var = StringTarget(e, "itoaの第一引数は文字変数です。");
	ExpectComma(e.script);
	StringVar(e.vars, var) = std::to_string(ReadExpression(e));
}

void CmdItoa2(Engine &e) {
	// Kept: itoa2 names itoa in its message.
	int32_t var = StringTarget(e, "itoaの第一引数は文字変数です。");
	ExpectComma(e.script);
	StringVar(e.vars, var) = FullWidthNumber(ReadExpression(e));
}

void CmdAtoi(Engine &e) {
	int32_t var = NumericTarget(e, "atoiの第一引数は数字変数です。");
	ExpectComma(e.script);
	std::string scratch;
	NumericVar(e.vars, var) = ParseLeadingDecimal(ReadStringExpr(e, scratch));
}

void CmdLen(Engine &e) {
	int32_t var = NumericTarget(e, "lenの第一引数は数字変数です。");
	ExpectComma(e.script);
	std::string scratch;
	NumericVar(e.vars, var) = static_cast<int32_t>(ReadStringExpr(e, scratch).size());
}

void CmdMid(Engine &e) {
	int32_t var = StringTarget(e, "midの第一引数は文字変数です。");
	ExpectComma(e.script);
	std::string text = ReadStringExpr(e);
	ExpectComma(e.script);
	int32_t start = ReadExpression(e);
	ExpectComma(e.script);
	int32_t length = ReadExpression(e);
	StringVar(e.vars, var) = std::string(MidOverlap(text, start, length));
}

void CmdCmp(Engine &e) {
	int32_t var = NumericTarget(e, "cmpの第一引数は数字変数です。");
	ExpectComma(e.script);
	std::string first = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string scratch;
	std::string_view second = ReadStringExpr(e, scratch);
	int c = std::string_view(first).compare(second);  // bytes compared unsigned
	NumericVar(e.vars, var) = c < 0 ? -1 : c > 0 ? 1 : 0;
}

void CmdSplit(Engine &e) {
	ScriptText &s = e.script;
	std::string text = ReadStringExpr(e);
	ExpectComma(s);
	std::string scratch;
	std::string_view separator = ReadStringExpr(e, scratch);
	if (separator.size() != 1) ReportFatalU8("エラー", "splitの分割文字は一文字です");
	const char cut = separator[0];
	size_t pos = 0;
	bool usedUp = false;
	// The next piece: up to the next separator byte, never inside a two-byte
	// character; once the text is used up, every piece is empty.
	auto nextPiece = [&]() -> std::string_view {
		if (usedUp) return {};
		size_t from = pos;
		while (pos < text.size() && text[pos] != cut) {
			if (IsSjisLead(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size()) ++pos;
			++pos;
		}
		std::string_view piece = std::string_view(text).substr(from, pos - from);
		if (pos >= text.size()) usedUp = true;
		else ++pos;
		return piece;
	};
	for (;;) {
		SkipBlanks(s);
		if (s.Peek() != ',') break;
		ExpectComma(s);
		uint8_t mark = s.Peek();
		if (mark == '%') {
			int32_t var = ReadNumericVarRef(e);
			NumericVar(e.vars, var) = ParseLeadingDecimal(nextPiece());
		} else if (mark == '$') {
			int32_t var = ReadStringVarRef(e);
			StringVar(e.vars, var) = std::string(nextPiece());
		} else {
			ReportFatalU8("エラー", "splitに指定できるのは数字変数か文字変数です（配列は現在のところ不可）");
		}
	}
}

}  // namespace velmarin
