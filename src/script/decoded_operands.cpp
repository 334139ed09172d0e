// script/decoded_operands.cpp: decoding operands as the text readers read
// them, and running the decoded operands.
//
// [SECTION] Tokens, terms and expressions
// [SECTION] Strings and labels
// (running them: decoded_eval.cpp)
#include <utility>

#include "common/sjis.h"
#include "script/decoded_internal.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] Tokens, terms and expressions

namespace {

// A digit counts only after the first byte, so "a1" is one token while "1a" starts no token.
// Setting bit 0x20 folds upper case onto lower case before the range test.
inline bool IsTokenByte(uint8_t b, bool first) {
	uint8_t l = b | 0x20;
	return (l >= 'a' && l <= 'z') || b == '_' || (!first && b >= '0' && b <= '9');
}

inline bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// Builds the value in unsigned arithmetic, so a long number wraps modulo 2^32 as it grows:
// 4294967297 becomes 1. Up to 18 digits are accepted; the 19th makes the decoding fail. With no
// digit at all the result is 0, so a lone '-' passed on by Term gives 0.
bool Digits(Decoder &d, bool negative, std::vector<NumInstr> &out) {
	uint32_t value = 0;
	int digits = 0;
	while (IsDigit(d.Peek())) {
		value = value * 10u + static_cast<uint32_t>(d.Peek() - '0');
		++d.pos;
		if (++digits == 19) return false;
	}
	d.SkipBlanks();
	out.push_back(NumInstr{NumOp::Const, 0, static_cast<int32_t>(negative ? 0u - value : value)});
	return true;
}

bool Term(Decoder &d, std::vector<NumInstr> &out, bool &fallible);

bool ArrayRef(Decoder &d, std::vector<NumInstr> &out, bool &fallible, int32_t &arrayIndex, int &count,
              bool rowForm);

bool Expr(Decoder &d, std::vector<NumInstr> &out, bool &fallible);

// Appends the postfix code of one term to `out` and sets `fallible` when its evaluation can fail.
// It leaves `nesting` raised on failure, so a Decoder that returned false must not be used again.
bool Term(Decoder &d, std::vector<NumInstr> &out, bool &fallible) {
	d.SkipBlanks();
	uint8_t b = d.Peek();
	if (b == '%') {
		++d.pos;
		if (++d.nesting > kMaxReaderNesting) return false;
		std::vector<NumInstr> number;
		if (!Term(d, number, fallible)) return false;
		--d.nesting;
		d.SkipBlanks();
		// A constant number within the store is checked once here, which is what lets EvalNum and
		// Operand index the variables without a test. Anything else becomes a VarAt on top of the
		// number's own code: "%5" gives Var 5, while "%%5" gives Var 5, VarAt.
		if (number.size() == 1 && number[0].op == NumOp::Const && number[0].value >= 0 &&
		    number[0].value < kVariableCount) {
			out.push_back(NumInstr{NumOp::Var, 0, number[0].value});
		} else {
			out.insert(out.end(), number.begin(), number.end());
			out.push_back(NumInstr{NumOp::VarAt});
			fallible = true;
		}
		return true;
	}
	if (b == '?') {
		++d.pos;
		if (++d.nesting > kMaxReaderNesting) return false;
		int32_t array = 0;
		int count = 0;
		// The indices go straight into `out`, ahead of the Array instruction that consumes them.
		if (!ArrayRef(d, out, fallible, array, count, false)) return false;
		--d.nesting;
		out.push_back(NumInstr{NumOp::Array, static_cast<uint8_t>(count), array});
		fallible = true;
		return true;
	}
	if (b == '-') {
		++d.pos;
		return Digits(d, true, out);
	}
	// The sign stays unread: the term is 0 and the caller sees '+' next. "%+3" as an expression is
	// therefore variable 0 plus 3.
	if (b == '+') {
		out.push_back(NumInstr{NumOp::Const, 0, 0});
		return true;
	}
	if (IsDigit(b)) return Digits(d, false, out);
	std::string token;
	if (!d.TokenAt(token)) return false;
	// The alias is replaced by its value now, so the decoded form holds a plain constant and does
	// no lookup when it runs.
	const int32_t *alias = d.e.vars.numericAliases.Find(token);
	if (!alias) return false;
	d.SkipBlanks();
	out.push_back(NumInstr{NumOp::Const, 0, *alias});
	return true;
}

// Appends the code of each index in order, then checks their number against the array's
// definition. `arrayIndex` becomes the position in `vars.arrays`, not the number written in the
// script, so decoded code depends on that vector keeping its order.
bool ArrayRef(Decoder &d, std::vector<NumInstr> &out, bool &fallible, int32_t &arrayIndex, int &count,
              bool rowForm) {
	std::vector<NumInstr> number;
	bool numberFallible = false;
	if (!Term(d, number, numberFallible)) return false;
	// Our decoder's reach: the array's number is a constant.
	if (number.size() != 1 || number[0].op != NumOp::Const) return false;
	d.SkipBlanks();
	count = 0;
	while (d.Peek() == '[') {
		++d.pos;
		if (!Expr(d, out, fallible)) return false;
		d.SkipBlanks();
		if (d.Peek() != ']') return false;
		++d.pos;
		if (count > kMaxArrayDimensions) return false;
		++count;
	}
	const std::vector<ArrayDef> &arrays = d.e.vars.arrays;
	for (size_t i = 0; i < arrays.size(); ++i) {
		if (arrays[i].number != number[0].value) continue;
		int dims = static_cast<int>(arrays[i].bounds.size());
		// For an array with two bounds, "?1[2][3]" passes in the normal form and "?1[2]" passes
		// only with `rowForm`.
		if (count != (rowForm ? dims - 1 : dims)) return false;
		arrayIndex = static_cast<int32_t>(i);
		return true;
	}
	return false;
}

// Needs a blank or a newline after the word, so a token such as "mode" is not taken for the
// operator.
bool IsMod(const Decoder &d) {
	auto lower = [&](int k) { return static_cast<uint8_t>(d.At(k) | 0x20); };
	if (lower(0) != 'm' || lower(1) != 'o' || lower(2) != 'd') return false;
	uint8_t after = d.At(3);
	return after == ' ' || after == '\t' || after == '\n';
}

// Tells whether anything that Scan would handle follows the first term. Brackets are included so
// that a stray one reaches Scan and ToPostfix instead of ending the expression quietly.
bool Continues(const Decoder &d) {
	switch (d.Peek()) {
	case '(': case ')': case '*': case '+': case '/': case '-': return true;
	case 'm': case 'M': return IsMod(d);
	default: return false;
	}
}

enum class ItemKind : uint8_t { Value, Op, Open, Close };
struct Item {
	explicit Item(ItemKind k, char o = 0, std::vector<NumInstr> c = {}) : kind(k), op(o), code(std::move(c)) {}
	ItemKind kind;
	char op;
	std::vector<NumInstr> code;  // a value's term
};

NumInstr OpInstr(char op) {
	switch (op) {
	case '+': return NumInstr{NumOp::Add};
	case '-': return NumInstr{NumOp::Sub};
	case '*': return NumInstr{NumOp::Mul};
	case '/': return NumInstr{NumOp::Div};
	default: return NumInstr{NumOp::Mod};
	}
}

// Splits the expression into items without regard to precedence. `operand` says whether a value
// has just been completed, so a binary operator may follow; the caller passes true when it has
// already stored the first term. Brackets leave it unchanged.
bool Scan(Decoder &d, std::vector<Item> &items, bool operand, bool &fallible) {
	int depth = 0;
	for (;;) {
		d.SkipBlanks();
		uint8_t b = d.Peek();
		switch (b) {
		case '\0':
			// The end of the script ends the expression even inside open brackets; ToPostfix
			// closes those groups itself.
			return true;
		case '(':
		case ')':
			items.push_back(Item{b == '(' ? ItemKind::Open : ItemKind::Close});
			depth += b == '(' ? 1 : -1;
			if (depth > kMaxReaderNesting) return false;
			++d.pos;
			continue;
		case '*':
		case '+':
		case '/':
			if (!operand) return false;
			operand = false;
			items.push_back(Item(ItemKind::Op, static_cast<char>(b)));
			++d.pos;
			continue;
		case '-':
			// With no value before it, a minus becomes a subtraction from zero: "-5" is stored as
			// 0, 5, Sub.
			if (operand) operand = false;
			else items.push_back(Item(ItemKind::Value, 0, {NumInstr{NumOp::Const, 0, 0}}));
			items.push_back(Item(ItemKind::Op, '-'));
			++d.pos;
			continue;
		default:
			break;
		}
		if ((b | 0x20) == 'm' && IsMod(d)) {
			if (!operand) return false;
			operand = false;
			items.push_back(Item(ItemKind::Op, '%'));
			// Steps over the three letters and the blank or newline that IsMod has verified.
			d.pos += 4;
			continue;
		}
		// A second value in a row belongs to whatever follows the expression, as does a comma. The
		// expression ends before it, provided its brackets balance.
		if (operand) return depth == 0;
		Item value{ItemKind::Value};
		if (!Term(d, value.code, fallible)) return false;
		items.push_back(std::move(value));
		operand = true;
	}
}

// Two pending operators per bracket level are enough for precedence: `tight` (* / mod) is emitted
// right after its right operand, `loose` (+ -) waits for the next loose operator or the end of the
// group. "2+3*4" gives 2 3 4 * +, and "10-4-3" gives 10 4 - 3 -, which keeps subtraction left to
// right.
bool ToPostfix(std::vector<Item> &items, std::vector<NumInstr> &out) {
	struct Pending {
		char tight = 0, loose = 0;
	};
	std::vector<Pending> outer;
	Pending now;
	auto emitTight = [&] {
		if (now.tight) out.push_back(OpInstr(now.tight));
	};
	auto closeGroup = [&] {
		if (now.loose) out.push_back(OpInstr(now.loose));
		// The finished group is the right operand of the operator before its bracket, so that
		// tight operator is due now: "2*(3+4)" gives 2 3 4 + *.
		now = outer.back();
		outer.pop_back();
		emitTight();
	};
	for (Item &it : items) {
		switch (it.kind) {
		case ItemKind::Value:
			out.insert(out.end(), it.code.begin(), it.code.end());
			emitTight();
			break;
		case ItemKind::Op:
			if (it.op == '+' || it.op == '-') {
				if (now.loose) out.push_back(OpInstr(now.loose));
				now.tight = 0;
				now.loose = it.op;
			} else {
				now.tight = it.op;
			}
			break;
		case ItemKind::Open:
			outer.push_back(now);
			now = Pending{};
			break;
		case ItemKind::Close:
			if (outer.empty()) return false;
			closeGroup();
			break;
		}
	}
	while (!outer.empty()) closeGroup();
	if (now.loose) out.push_back(OpInstr(now.loose));
	return true;
}

bool Expr(Decoder &d, std::vector<NumInstr> &out, bool &fallible) {
	d.SkipBlanks();
	uint8_t b = d.Peek();
	bool startsWithTerm = IsDigit(b) || b == '%';
	std::vector<Item> items;
	if (startsWithTerm) {
		Item first{ItemKind::Value};
		if (!Term(d, first.code, fallible)) return false;
		d.SkipBlanks();
		// A lone term skips the item list, the usual case for an operand.
		if (!Continues(d)) {
			out.insert(out.end(), first.code.begin(), first.code.end());
			return true;
		}
		items.push_back(std::move(first));
	}
	if (!Scan(d, items, startsWithTerm, fallible)) return false;
	// Kept apart from `out`, which may already hold earlier array indices; the count below must
	// cover this expression alone.
	std::vector<NumInstr> postfix;
	if (!ToPostfix(items, postfix)) return false;
	// The operators' operand counts: the evaluation's own errors.
	int depth = 0;
	for (const NumInstr &i : postfix) {
		switch (i.op) {
		case NumOp::Const: case NumOp::Var: ++depth; break;
		case NumOp::VarAt: break;
		// Takes `count` indices off and puts one element on, so two indices lower the depth by
		// one.
		case NumOp::Array: depth -= i.count - 1; break;
		case NumOp::Div: case NumOp::Mod: fallible = true; [[fallthrough]];
		default:
			// Catches a missing operand, such as "2+" at the end of the script.
			if (depth < 2) return false;
			--depth;
			break;
		}
	}
	if (depth != 1) return false;
	out.insert(out.end(), postfix.begin(), postfix.end());
	return true;
}

// Replays the code's stack effect to find `maxStack`, then picks the shape EvalNum switches on.
// Call it after the code is complete, since `first`, `second` and `op` are copies. "%3+1" becomes
// Binary; division and mod stay General because the Binary path has no way to report a zero
// divisor.
bool Finish(NumCode &c) {
	int depth = 0;
	c.maxStack = 0;
	for (const NumInstr &i : c.code) {
		switch (i.op) {
		case NumOp::Const: case NumOp::Var: ++depth; break;
		case NumOp::VarAt: break;
		case NumOp::Array: depth -= i.count - 1; break;
		default: --depth; break;
		}
		if (depth > c.maxStack) c.maxStack = depth;
	}
	auto operand = [](const NumInstr &i) { return i.op == NumOp::Const || i.op == NumOp::Var; };
	c.shape = NumShape::General;
	if (c.code.size() == 1 && operand(c.code[0])) {
		c.shape = c.code[0].op == NumOp::Const ? NumShape::Const : NumShape::Var;
		c.first = c.code[0];
	} else if (c.code.size() == 3 && operand(c.code[0]) && operand(c.code[1]) &&
	           (c.code[2].op == NumOp::Add || c.code[2].op == NumOp::Sub || c.code[2].op == NumOp::Mul)) {
		c.shape = NumShape::Binary;
		c.first = c.code[0];
		c.second = c.code[1];
		c.op = c.code[2].op;
	}
	// Code needing more entries than RunCode's stack has is refused here.
	return c.maxStack <= kMaxDecodedStack;
}

}  // namespace

bool Decoder::TokenAt(std::string &out) {
	out.clear();
	// An empty `out` marks the first byte, hence the clear above. Finding no token byte is a
	// success with an empty token.
	while (IsTokenByte(Peek(), out.empty())) {
		uint8_t b = Peek();
		++pos;
		out += static_cast<char>((b >= 'A' && b <= 'Z') ? b + 32 : b);
		// Tested after the append, so a token of exactly kMaxTokenLength bytes passes and the next
		// byte fails.
		if (static_cast<int>(out.size()) >= kMaxTokenLength + 1) return false;
	}
	return true;
}

bool DecodeTerm(Decoder &d, NumCode &out) {
	out = NumCode{};
	return Term(d, out.code, out.fallible) && Finish(out);
}

bool DecodeExpr(Decoder &d, NumCode &out) {
	out = NumCode{};
	return Expr(d, out.code, out.fallible) && Finish(out);
}

bool DecodeVarRef(Decoder &d, uint8_t mark, NumCode &out) {
	d.SkipBlanks();
	if (d.Peek() != mark) return false;
	++d.pos;
	return DecodeTerm(d, out);  // the number is checked when the statement runs
}

bool DecodeArrayRef(Decoder &d, NumCode &indices, int32_t &arrayIndex, bool rowForm) {
	indices = NumCode{};
	int count = 0;
	// On failure `indices` may hold partial code and must be discarded.
	if (!ArrayRef(d, indices.code, indices.fallible, arrayIndex, count, rowForm)) return false;
	if (!Finish(indices)) return false;
	indices.shape = NumShape::General;  // a list of indices, never one value
	return true;
}

// Walks statement by statement, looking only at each one's leading word. In "for ... : next :
// next" the first next closes the inner loop, and the result is the position after the second next
// and its blanks. Without a matching next it is the position of the terminating zero, not -1.
int32_t SkipPastNextPos(const ScriptText &s, int32_t p) {
	int nested = 0;
	for (;;) {
		if (s.Byte(p) == '\0') return p;
		while (IsBlank(s.Byte(p))) ++p;
		std::string token;
		while (IsTokenByte(s.Byte(p), token.empty())) {
			uint8_t b = s.Byte(p++);
			token += static_cast<char>((b >= 'A' && b <= 'Z') ? b + 32 : b);
			if (static_cast<int>(token.size()) >= kMaxTokenLength + 1) return -1;
		}
		while (IsBlank(s.Byte(p))) ++p;
		if (token == "for") {
			++nested;
		} else if (token == "next") {
			if (nested == 0) return p;
			--nested;
		}
		while (s.Byte(p) != ':' && s.Byte(p) != '\n' && s.Byte(p) != '\0') ++p;
		// The terminating zero is not stepped over, so the test at the top of the loop finds it.
		if (s.Byte(p) != '\0') ++p;
	}
}

// [SECTION] Strings and labels

bool DecodeStrOperand(Decoder &d, StrCode &out) {
	// Each successful branch leaves the cursor past trailing blanks, which DecodeStrExpr relies on
	// to see a '+'. The part is appended without clearing `out`.
	d.SkipBlanks();
	uint8_t b = d.Peek();
	StrPart part;
	if (b == '"') {
		int32_t start = ++d.pos;
		for (;;) {
			uint8_t c = d.Peek();
			// A bytewise search is enough for Shift_JIS text, whose second bytes start at 0x40 and
			// so never equal a quote or a newline.
			if (c == '"') break;
			if (c == '\n' || c == '\0') return false;
			++d.pos;
			if (d.pos - start > kMaxLiteralLength) return false;
		}
		part.literal.assign(d.e.script.At(start), d.pos - start);
		++d.pos;
		d.SkipBlanks();
	} else if (b == '$') {
		++d.pos;
		part.isVar = true;
		// The number's range is not tested here; EvalStrPart does that when the statement runs.
		if (!DecodeTerm(d, part.number)) return false;
		d.SkipBlanks();
	} else if (b == '(' || b == '[') {
		return false;  // file and label conditions keep being read from the text
	} else {
		std::string token;
		if (!d.TokenAt(token)) return false;
		const std::string *alias = d.e.vars.stringAliases.Find(token);
		if (!alias) return false;
		d.SkipBlanks();
		part.literal = *alias;
	}
	out.parts.push_back(std::move(part));
	return true;
}

bool DecodeStrExpr(Decoder &d, StrCode &out) {
	out = StrCode{};
	if (!DecodeStrOperand(d, out)) return false;
	while (d.Peek() == '+') {
		++d.pos;
		if (!DecodeStrOperand(d, out)) return false;
	}
	return true;
}

// A literal label is resolved to its row now, while a string expression is kept as code and named
// at run time. The stored row holds only for the current script text, one reason decoded
// statements must be dropped when that text changes.
bool DecodeLabel(Decoder &d, LabelCode &out) {
	out = LabelCode{};
	d.SkipBlanks();
	uint8_t b = d.Peek();
	if (b == '*') {
		++d.pos;
		d.SkipBlanks();
		int32_t start = d.pos;
		std::string token;
		if (!d.TokenAt(token)) return false;
		// The lookup gets the name as spelled in the script; `token`, in lower case, serves only
		// to advance the cursor and enforce the length limit.
		std::string_view name(d.e.script.At(start), d.pos - start);
		d.SkipBlanks();
		out.row = FindLabel(d.e.script, name);
		return true;
	}
	if (b == '$' || b == '"') {
		out.dynamic = true;
		return DecodeStrExpr(d, out.name);
	}
	return false;
}

}  // namespace velmarin
