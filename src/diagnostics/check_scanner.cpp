// diagnostics/check_scanner.cpp: splitting the script into statements.
#include "diagnostics/check_scanner.h"

#include "common/sjis.h"

namespace velmarin {
namespace {

bool IsBlankByte(uint8_t b) { return b == ' ' || b == '\t' || b == '\r'; }
bool IsTokenByte(uint8_t b, bool first) {
	uint8_t l = b | 0x20;
	return (l >= 'a' && l <= 'z') || b == '_' || (!first && b >= '0' && b <= '9');
}
bool AtLineEnd(uint8_t b) { return b == '\n' || b == '\0'; }

struct Cursor {
	const ScriptText &s;
	int32_t p;
	// Reads past the end as 0, which AtLineEnd counts as a line end, so lookahead needs no length
	// check of its own.
	uint8_t At(int32_t i) const { return i < s.Length() ? s.Byte(i) : 0; }
	uint8_t Peek() const { return At(p); }
	void SkipBlanks() {
		while (IsBlankByte(Peek())) ++p;
	}
	// Steps over one character (both bytes of a two-byte one).
	void Step() { p += IsSjisLead(Peek()) && !AtLineEnd(At(p + 1)) ? 2 : 1; }
	std::string Token() {
		std::string t;
		while (IsTokenByte(Peek(), t.empty())) {
			uint8_t x = Peek();
			t += static_cast<char>(x >= 'A' && x <= 'Z' ? x + 32 : x);
			++p;
		}
		return t;
	}
	void SkipString() {
		// An unclosed literal stops at the line end, which stays unread for the caller to act on.
		++p;
		while (!AtLineEnd(Peek()) && Peek() != '"') Step();
		if (Peek() == '"') ++p;
	}
};

// `start` gets the position after trimming: for " 12 " from 4 to 8 it is 5, and the text is "12".
// A newline is dropped only at the front, where a continued option list leaves one.
std::string Trimmed(const ScriptText &s, int32_t from, int32_t to, int32_t &start) {
	while (from < to && (IsBlankByte(s.Byte(from)) || s.Byte(from) == '\n')) ++from;
	while (to > from && IsBlankByte(s.Byte(to - 1))) --to;
	start = from;
	return std::string(s.At(from), static_cast<size_t>(to - from));
}

bool ContinuesOnNextLine(const std::string &token) {
	return token == "select" || token == "selgosub" || token == "selnum" || token == "csel";
}

// The operands of a command: up to ':', ';' or the line's end outside string
// literals, split at ',' outside literals, brackets and parentheses.
void ReadOperands(Cursor &c, ScannedStatement &st) {
	int32_t start = c.p;
	int depth = 0;
	auto finish = [&](int32_t end) {
		ScannedOperand op;
		op.text = Trimmed(c.s, start, end, op.pos);
		// Empty pieces after the first operand are kept so later ones hold their place: "a,,b"
		// gives "a", "" and "b". A command without operands gives none.
		if (!op.text.empty() || !st.operands.empty()) st.operands.push_back(op);
	};
	for (;;) {
		uint8_t b = c.Peek();
		if (b == '"') {
			c.SkipString();
			continue;
		}
		if (b == '\n' && ContinuesOnNextLine(st.token) && depth == 0) {
			// A trailing ',' carries the option list on to the next line.
			int32_t q = c.p;
			while (q > st.pos && IsBlankByte(c.s.Byte(q - 1))) --q;
			if (q > st.pos && c.s.Byte(q - 1) == ',') {
				// `start` still points just after the comma, so this newline heads the next
				// operand and Trimmed drops it. A blank line after it ends the list, as no ','
				// comes before its newline.
				++c.p;
				continue;
			}
		}
		if (AtLineEnd(b) || (depth == 0 && (b == ':' || b == ';'))) break;
		if (b == '(' || b == '[') ++depth;
		// Without the depth test a stray ')' would make depth -1, and later ',' and ':' would no
		// longer count as outside brackets.
		if ((b == ')' || b == ']') && depth > 0) --depth;
		if (b == ',' && depth == 0) {
			finish(c.p);
			++c.p;
			start = c.p;
			continue;
		}
		// Steps by whole characters, since the second byte of a two-byte one can equal '[' or ']'.
		c.Step();
	}
	finish(c.p);
	if (st.operands.size() == 1 && st.operands[0].text.empty()) st.operands.clear();
}

// [SECTION] Conditions: terms joined by '&' or '&&'; a term is fchk STRING,
// lchk LABEL, or a comparison of two expressions.

void SkipExpression(Cursor &c);

void SkipTerm(Cursor &c) {
	c.SkipBlanks();
	uint8_t b = c.Peek();
	if (b == '-' || b == '%' || b == '$' || b == '?') {
		++c.p;
		SkipTerm(c);
		while (c.Peek() == '[') {
			int depth = 0;
			// Counts nested brackets: "[%b[1]]" takes depth through 1, 2, 1 and 0. The outer loop
			// passes further dimensions.
			do {
				if (c.Peek() == '[') ++depth;
				if (c.Peek() == ']') --depth;
				++c.p;
			} while (depth > 0 && !AtLineEnd(c.Peek()));
		}
		return;
	}
	if (b == '(') {
		++c.p;
		SkipExpression(c);
		c.SkipBlanks();
		if (c.Peek() == ')') ++c.p;
		return;
	}
	if (b == '"') {
		c.SkipString();
		return;
	}
	if (b == '#') ++c.p;
	if (b >= '0' && b <= '9') {
		while ((c.Peek() >= '0' && c.Peek() <= '9') || ((c.Peek() | 0x20) >= 'a' && (c.Peek() | 0x20) <= 'f')) ++c.p;
		return;
	}
	c.Token();
}

// Ignores precedence, as only the expression's end is wanted: "%a+2*3=7" stops at '='.
void SkipExpression(Cursor &c) {
	for (;;) {
		SkipTerm(c);
		c.SkipBlanks();
		uint8_t b = c.Peek();
		if (b != '+' && b != '-' && b != '*' && b != '/') return;
		++c.p;
	}
}

// Moves past the condition, storing only the labels of lchk. The cursor is left at the guarded
// statement, which ScanScript scans on its own: "if %a=1 goto *x" gives an "if" with no operands
// and a "goto" with "*x".
void ReadCondition(Cursor &c, ScannedStatement &st) {
	for (;;) {
		c.SkipBlanks();
		int32_t at = c.p;
		if ((c.Peek() | 0x20) == 'f' || (c.Peek() | 0x20) == 'l') {
			std::string word = c.Token();
			if (word == "fchk" || word == "lchk") {
				c.SkipBlanks();
				int32_t from = c.p;
				if (word == "fchk") {
					SkipExpression(c);
				} else if (c.Peek() == '*') {
					++c.p;
					c.SkipBlanks();
					c.Token();
				}
				ScannedOperand op;
				op.text = Trimmed(c.s, from, c.p, op.pos);
				op.label = word == "lchk";
				if (op.label) st.operands.push_back(op);
			} else {
				// A word such as "flag" is no check, so it is read again from its start as an
				// expression.
				c.p = at;
				SkipExpression(c);
			}
		} else {
			SkipExpression(c);
		}
		c.SkipBlanks();
		if (c.p == at) return;  // nothing a condition reads: stop here
		uint8_t b = c.Peek();
		if (b == '=' || b == '!' || b == '<' || b == '>') {
			++c.p;
			if (c.Peek() == '=' || c.Peek() == '>') ++c.p;
			SkipExpression(c);
			c.SkipBlanks();
		}
		if (c.Peek() != '&') return;
		++c.p;
		if (c.Peek() == '&') ++c.p;
	}
}

}  // namespace

ScannedScript ScanScript(const ScriptText &s) {
	ScannedScript out;
	Cursor c{s, 0};
	while (c.p < s.Length()) {
		uint8_t b = c.Peek();
		if (b == '\n' || b == ':' || b == '~' || IsBlankByte(b)) {
			++c.p;
		} else if (b == ';') {
			while (!AtLineEnd(c.Peek())) ++c.p;
		} else if (b == '*') {
			// A '*' met here defines a label; one among a command's operands has already been
			// passed by ReadOperands. `pos` marks the '*', not the name.
			ScannedLabel label;
			label.pos = c.p++;
			c.SkipBlanks();
			int32_t from = c.p;
			while (IsTokenByte(c.Peek(), c.p == from)) ++c.p;
			label.written.assign(s.At(from), static_cast<size_t>(c.p - from));
			label.name = LowerAscii(label.written);
			out.labels.push_back(std::move(label));
		} else if (IsTokenByte(b, true)) {
			ScannedStatement st;
			st.pos = c.p;
			st.token = c.Token();
			c.SkipBlanks();
			if (st.token == "if" || st.token == "notif") ReadCondition(c, st);
			else ReadOperands(c, st);
			out.statements.push_back(std::move(st));
		} else {
			// Display text: the rest of the line, unread.
			while (!AtLineEnd(c.Peek())) c.Step();
		}
	}
	return out;
}

}  // namespace velmarin
