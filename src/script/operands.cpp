// script/operands.cpp: blanks, commas, tokens, numeric terms and string operands.
#include "script/operands.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "script/variables.h"

namespace velmarin {

// Reads the operands of script commands from the text at e.script.pos, moving that position past
// what was read. Numeric and string readers call each other and themselves: a '$' needs a numeric
// term, a '%' another one, and a condition holds whole string operands. ReaderNesting counts these
// levels in the executor to bound the recursion. Successful operand reads leave trailing blanks
// skipped, so callers can test the next byte directly. Malformed input ends in a fatal report, not
// an error result.
ReaderNesting::ReaderNesting(Engine &e, const char *titleUtf8, const char *messageUtf8)
    : depth_(e.exec.readerNesting) {
	if (++depth_ > kMaxReaderNesting) {
		// The destructor does not run for an object whose constructor is left by an exception, so
		// the level is given back before reporting.
		--depth_;
		ReportFatalU8(titleUtf8, messageUtf8);
	}
}

void SkipBlanks(ScriptText &s) {
	while (IsBlank(s.Peek())) ++s.pos;
}

void SkipBlanksAndLineFeeds(ScriptText &s) {
	while (IsBlank(s.Peek()) || s.Peek() == '\n') ++s.pos;
}

void ExpectComma(ScriptText &s) {
	SkipBlanks(s);
	if (s.Peek() != ',') ReportFatalU8("構文エラー", "コンマが必要なところにコンマが有りません。");
	++s.pos;
	SkipBlanks(s);
}

namespace {
inline bool IsTokenByte(uint8_t b, bool first) {
	uint8_t l = b | 0x20;
	return (l >= 'a' && l <= 'z') || b == '_' || (!first && b >= '0' && b <= '9');
}
}  // namespace

// Reads a lower-cased word at pos without skipping blanks on either side. A digit cannot come
// first: Mov10, gives mov10 and stops at the comma, while 10 gives an empty token and leaves pos
// unmoved.
void ReadTokenAt(const ScriptText &s, int32_t &pos, Token &out) {
	out.length = 0;
	while (IsTokenByte(s.Byte(pos), out.length == 0)) {
		uint8_t b = s.Byte(pos++);
		out.text[out.length++] = static_cast<char>((b >= 'A' && b <= 'Z') ? b + 32 : b);
		// A token of exactly kMaxTokenLength bytes is accepted; one more byte is fatal.
		if (out.length >= kMaxTokenLength + 1) {
			out.text[out.length] = '\0';
			ReportFatal(Sj("命令エラー"), SjFormat("長すぎるトークンです:%s", out.text));
		}
	}
	out.text[out.length] = '\0';
}

void ReadToken(ScriptText &s, Token &out) {
	SkipBlanks(s);
	ReadTokenAt(s, s.pos, out);
	SkipBlanks(s);
}

namespace {

// The debug window's trace of variable reads; one test while it is off.
template <typename... Args>
void TraceRead(Engine &e, const char *formatUtf8, Args... args) {
	if (e.exec.readTrace) e.exec.readTrace(e, SjFormat(formatUtf8, args...));
}

// Accumulates in unsigned 32 bits so that large numbers wrap: 4294967297 reads as 1. Up to 18
// digits are accepted, leading zeros included, and the 19th is fatal.
int32_t ReadDigits(ScriptText &s, bool negative) {
	uint32_t value = 0;
	int digits = 0;
	char text[24];
	while (s.Peek() >= '0' && s.Peek() <= '9') {
		text[digits] = static_cast<char>(s.Peek());
		value = value * 10u + static_cast<uint32_t>(s.Peek() - '0');
		++s.pos;
		if (++digits == 19) {
			text[digits] = '\0';
			ReportFatal(Sj("構文エラー"), SjFormat("数字が長すぎます。:%s", text));
		}
	}
	SkipBlanks(s);
	return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace

int32_t ReadNumericTerm(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	uint8_t b = s.Peek();
	if (b == '%') {
		++s.pos;
		ReaderNesting level(e, "構文エラー", "数字がくるべきところに数字がありません。");
		// The variable number is itself a term, so %%5 reads the variable whose number is held in
		// variable 5.
		int32_t number = ReadNumericTerm(e);
		SkipBlanks(s);
		int32_t value = NumericVar(e.vars, number);
		TraceRead(e, "数字変数%%%dへアクセス：値%d", number, value);
		return value;
	}
	if (b == '?') {
		++s.pos;
		ReaderNesting level(e, "構文エラー", "数字がくるべきところに数字がありません。");
		ArrayElementRef ref = ReadArrayRef(e);
		int32_t value = ref.Value();
		TraceRead(e, "配列変数?%dへアクセス：値%d", ref.array->number, value);
		return value;
	}
	if (b == '-') {
		++s.pos;
		return ReadDigits(s, true);
	}
	if (b == '+') return 0;  // kept: the '+' stays for the expression reader to see as an operator
	if (b >= '0' && b <= '9') return ReadDigits(s, false);
	Token token;
	ReadTokenAt(s, s.pos, token);
	const int32_t *alias = e.vars.numericAliases.Find(token.View());
	if (!alias) ReportFatalU8("構文エラー", "数字がくるべきところに数字がありません。");
	SkipBlanks(s);
	TraceRead(e, "エイリアス%sへアクセス：値%d", token.text, *alias);
	return *alias;
}

namespace {

// The two operands of a condition; both are always read.
std::string_view ChooseOperand(Engine &e, bool first, std::string &scratch) {
	// Copied at once, because the returned view may point into scratch, which is overwritten
	// below.
	std::string a(ReadStringOperand(e, scratch));
	std::string other;
	std::string b(ReadStringOperand(e, other));
	scratch = first ? std::move(a) : std::move(b);
	return scratch;
}

[[noreturn]] void BadCondition() { ReportFatalU8("エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。"); }

}  // namespace

// The returned view may point into the script text, a variable, an alias or scratch, depending on
// the operand. Use or copy it before any of these changes.
std::string_view ReadStringOperand(Engine &e, std::string &scratch) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	uint8_t b = s.Peek();
	if (b == '"') {
		int32_t start = ++s.pos;
		for (;;) {
			// A byte-wise search is enough here: in Shift-JIS the second byte of a character is
			// never a quote or a line feed.
			uint8_t c = s.Peek();
			if (c == '"') break;
			if (c == '\n' || c == '\0') ReportFatalU8("構文エラー", "文字列中に改行が有ります。");
			++s.pos;
			if (s.pos - start > kMaxLiteralLength)
				ReportFatal(Sj("構文エラー"),
				            SjFormat("文字列が長すぎます。:%s", std::string(s.At(start), s.pos - start).c_str()));
		}
		std::string_view literal(s.At(start), s.pos - start);
		++s.pos;
		SkipBlanks(s);
		return literal;
	}
	if (b == '$') {
		++s.pos;
		int32_t number = ReadNumericTerm(e);
		SkipBlanks(s);
		const std::string &value = StringVar(e.vars, number);
		TraceRead(e, "文字列変数$%dへアクセス：値\"%s\"", number, value.c_str());
		return value;
	}
	if (b == '(') {
		++s.pos;
		ReaderNesting level(e, "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。");
		// The name gets its own copy, since scratch is used again for the chosen operand.
		std::string name(ReadStringOperand(e, scratch));
		if (s.Peek() != ')') BadCondition();
		++s.pos;
		return ChooseOperand(e, NameLogContains(s.fileLog, name), scratch);
	}
	if (b == '[') {
		++s.pos;
		ReaderNesting level(e, "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。");
		std::string label = ReadLabelName(e);
		SkipBlanks(s);
		if (s.Peek() != ']') BadCondition();
		++s.pos;
		return ChooseOperand(e, NameLogContains(s.labelLog, label), scratch);
	}
	Token token;
	ReadTokenAt(s, s.pos, token);
	const std::string *alias = e.vars.stringAliases.Find(token.View());
	if (!alias) ReportFatalU8("構文エラー", "文字列が来るべきところに文字列がありません。");
	SkipBlanks(s);
	return *alias;
}

std::string_view ReadStringExpr(Engine &e, std::string &scratch) {
	std::string_view first = ReadStringOperand(e, scratch);
	// A lone operand is returned as it is, without joining or copying.
	if (e.script.Peek() != '+') return first;
	std::string joined(first);
	std::string part;
	while (e.script.Peek() == '+') {
		++e.script.pos;
		// Each further operand uses part as its scratch, so reading it cannot disturb the text
		// joined so far.
		joined += ReadStringOperand(e, part);
	}
	scratch = std::move(joined);
	return scratch;
}

std::string ReadStringExpr(Engine &e) {
	std::string scratch;
	return std::string(ReadStringExpr(e, scratch));
}

// Gives the variable's number, not its value, for commands that store into it. Without a '%' it
// returns -1 and has moved past blanks only, so the caller can choose its own error.
int32_t ReadNumericVarRef(Engine &e) {
	SkipBlanks(e.script);
	if (e.script.Peek() != '%') return -1;
	++e.script.pos;
	int32_t number = ReadNumericTerm(e);
	if (number < 0 || number >= kVariableCount) NumericVar(e.vars, number);  // reports the range error
	return number;
}

int32_t ReadStringVarRef(Engine &e) {
	SkipBlanks(e.script);
	if (e.script.Peek() != '$') return -1;
	++e.script.pos;
	int32_t number = ReadNumericTerm(e);
	// Called only for its range check; the result is dropped.
	if (number < 0 || number >= kVariableCount) StringVar(e.vars, number);
	return number;
}

// Reads six hexadecimal digits in either case, without the '#': 75fe1b gives 0x75fe1b. Bytes after
// the sixth are ignored.
int32_t ParseColour(std::string_view six) {
	uint32_t value = 0;
	for (int i = 0; i < 6; ++i) {
		// A text shorter than six bytes supplies 0 here, which is no digit, so it ends in the same
		// fatal error.
		uint8_t c = i < static_cast<int>(six.size()) ? static_cast<uint8_t>(six[i]) : 0;
		uint8_t l = c | 0x20;
		int digit = (c >= '0' && c <= '9') ? c - '0' : (l >= 'a' && l <= 'f') ? l - 'a' + 10 : -1;
		if (digit < 0)
			ReportFatalU8("構文エラー",
			              "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。");
		value = value * 16 + static_cast<uint32_t>(digit);
	}
	return static_cast<int32_t>(value);
}

}  // namespace velmarin
