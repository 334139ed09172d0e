// script/decoded_commands.cpp: the decoded forms of the commands games run
// in loops, and the cache that keeps them per script position.
//
// Each command has a decoder, which reads its operands at the operand
// position as its text handler would, and a runner. A runner finds every
// error its text handler would report before it changes anything (or undoes
// what it changed) and then returns false, so the text handler runs and
// reports it.
//
// [SECTION] Assignment and arithmetic
// [SECTION] Strings
// [SECTION] Control flow
// [SECTION] The cache
// (getparam: decoded_getparam.cpp)
#include <algorithm>
#include <string>
#include <utility>

#include "app/engine.h"
#include "common/sjis.h"
#include "script/arithmetic.h"
#include "script/call_stack.h"
#include "script/command_targets.h"
#include "script/control_flow.h"
#include "script/decoded_hot.h"
#include "script/decoded_internal.h"
#include "script/keywords.h"
#include "script/strings.h"

namespace velmarin {
using namespace decoded;
namespace {

// Two slots because a comparison needs both sides at once: the left one is read through slot 0 and
// the right one through slot 1. Mid uses slot 1 for a copy while its source may still lie in slot
// 0.
std::string gScratch[2];  // string values joined from several operands



// [SECTION] Assignment and arithmetic

bool RunMovString(Engine &e, const DecodedStatement &d);
bool RunMovArray(Engine &e, const DecodedStatement &d);

// The first byte chooses both the operand layout and the runner. The table row for mov has no
// runner of its own, so each accepted case must set out.run here.
bool DecodeMov(Decoder &d, DecodedStatement &out) {
	d.SkipBlanks();
	switch (d.Peek()) {
	case '%':
		out.run = RunMovNumber;
		if (!DecodeVarRef(d, '%', out.nums[0]) || !d.ExpectComma()) return false;
		return DecodeExpr(d, out.nums[1]);
	case '$':
		out.run = RunMovString;
		if (!DecodeVarRef(d, '$', out.nums[0]) || !d.ExpectComma()) return false;
		return DecodeStrExpr(d, out.strs[0]);
	case '?': {
		out.run = RunMovArray;
		++d.pos;
		if (!DecodeArrayRef(d, out.nums[0], out.array)) return false;
		// The number of dimensions is fixed into the form here. RunMovArray hands it to
		// ArrayOffset as the number of indices to use.
		out.count = static_cast<int32_t>(d.e.vars.arrays[static_cast<size_t>(out.array)].bounds.size());
		if (!d.ExpectComma()) return false;
		return DecodeExpr(d, out.nums[1]);
	}
	default:
		return false;
	}
}


// Joins of two to eight parts go straight into the variable; a single part, a longer join or one
// that reads the target itself goes through EvalStr and the scratch slot. The variable changes
// only after every part has been read.
bool RunMovString(Engine &e, const DecodedStatement &d) {
	int32_t var;
	const std::vector<StrPart> &parts = d.strs[0].parts;
	if (!EvalVarNumber(e, d.nums[0], var)) return false;
	constexpr size_t kDirect = 8;
	if (parts.size() > 1 && parts.size() <= kDirect) {
		// Joined straight into the variable when it is not one of the parts.
		// Kept: the parts as plain pointers and sizes, left uninitialised
		// (clearing an array of views cost more than the join).
		const char *data[kDirect];
		size_t size[kDirect];
		bool self = false;
		for (size_t k = 0; k < parts.size(); ++k) {
			std::string_view v;
			if (!EvalStrPart(e, parts[k], v)) return false;
			data[k] = v.data();
			size[k] = v.size();
			// A part that views the target would be overwritten by the first assign: in mov
			// $1,"a"+$1 the old $1 would be gone before it is appended. The flag sends such a join
			// to the scratch path below.
			self |= v.data() == e.vars.string[var].data();
		}
		if (!self) {
			std::string &to = e.vars.string[var];
			to.assign(data[0], size[0]);
			for (size_t k = 1; k < parts.size(); ++k) to.append(data[k], size[k]);
			return Done(e, d.endPos);
		}
	}
	std::string_view v;
	if (!EvalStr(e, d.strs[0], gScratch[0], v)) return false;
	e.vars.string[var].assign(v);
	return Done(e, d.endPos);
}

// The index code leaves its values in index[]. The offset and the new value must both succeed
// before the element is written, so a false return leaves the array as it was.
bool RunMovArray(Engine &e, const DecodedStatement &d) {
	int32_t index[kMaxDecodedStack], value;
	int top;
	if (!RunCode(e, d.nums[0], index, top)) return false;
	ArrayDef &a = e.vars.arrays[static_cast<size_t>(d.array)];
	size_t offset;
	if (!ArrayOffset(a, index, d.count, offset) || !EvalNum(e, d.nums[1], value)) return false;
	a.elements[offset] = value;
	return Done(e, d.endPos);
}

// add, sub, mul, div, mod, inc, dec on a numeric variable.

// mov3 ... mov10: the numbers in `params`, each stored as it is read (a
// later one may read an earlier store); on an error the stores are undone.
template <int Count>
bool DecodeMoveSeveral(Decoder &d, DecodedStatement &out) {
	if (!DecodeVarRef(d, '%', out.nums[0])) return false;
	// The vector's size carries the count to the runner, which is why one RunMoveSeveral serves
	// mov3 to mov10.
	out.params.resize(Count);
	for (NumCode &value : out.params)
		if (!d.ExpectComma() || !DecodeExpr(d, value)) return false;
	return true;
}

// The first variable's number is read once, before any store; the values are read in between the
// stores. So mov3 %5,1,%5,%6 sets %5 to 1, then %6 to the new %5 and %7 to the new %6, leaving 1
// in all three.
bool RunMoveSeveral(Engine &e, const DecodedStatement &d) {
	int32_t var;
	if (!EvalVarNumber(e, d.nums[0], var)) return false;
	// Ten places are enough for mov10, the largest count in the table.
	int32_t old[10];
	const size_t count = d.params.size();
	for (size_t i = 0; i < count; ++i) {
		int32_t value;
		// Wrapping keeps a huge variable number from overflowing a signed addition; the range test
		// on the next line then refuses a negative or too large result.
		const int32_t target = WrapAdd(var, static_cast<int32_t>(i));
		// When value i fails, target i has not been stored yet, so the undo loop starts at i - 1
		// and walks down. With var at kVariableCount - 1, mov3 stores once, fails on the second
		// target and puts the first one back.
		if (!EvalNum(e, d.params[i], value) || target < 0 || target >= kVariableCount) {
			while (i-- > 0) e.vars.numeric[WrapAdd(var, static_cast<int32_t>(i))] = old[i];
			return false;
		}
		old[i] = e.vars.numeric[target];
		e.vars.numeric[target] = value;
	}
	// Called only when no operand can fail any more, so the undo above has just the values in
	// old[] to restore.
	Limits(e);
	return Done(e, d.endPos);
}

// Reads both operands before it appends, so a failure leaves the string unchanged.
bool RunAddString(Engine &e, const DecodedStatement &d) {
	int32_t var;
	std::string_view v;
	if (!EvalVarNumber(e, d.nums[0], var) || !EvalStr(e, d.strs[0], gScratch[0], v)) return false;
	e.vars.string[var].append(v);
	return Done(e, d.endPos);
}

// Only add accepts a string target. It then sets out.run itself, which keeps Decode from filling
// in the numeric runner of the table row. inc and dec end after the variable and leave nums[1]
// unused.
template <int Op>
bool DecodeCompute(Decoder &d, DecodedStatement &out) {
	d.SkipBlanks();
	if (Op == kAdd && d.Peek() == '$') {
		out.run = RunAddString;
		if (!DecodeVarRef(d, '$', out.nums[0]) || !d.ExpectComma()) return false;
		return DecodeStrExpr(d, out.strs[0]);
	}
	if (!DecodeVarRef(d, '%', out.nums[0])) return false;
	if (Op == kInc || Op == kDec) return true;
	return d.ExpectComma() && DecodeExpr(d, out.nums[1]);
}


// [SECTION] Strings

// itoa, atoi, len: a variable and one operand.
enum StringOp { kItoa, kAtoi, kLen };

// itoa stores into a string variable and reads a number; atoi and len go the other way. Hence the
// mark and the operand decoder both depend on Op.
template <int Op>
bool DecodeString1(Decoder &d, DecodedStatement &out) {
	if (!DecodeVarRef(d, Op == kItoa ? '$' : '%', out.nums[0]) || !d.ExpectComma()) return false;
	return Op == kItoa ? DecodeExpr(d, out.nums[1]) : DecodeStrExpr(d, out.strs[0]);
}

template <int Op>
bool RunString1(Engine &e, const DecodedStatement &d) {
	int32_t var, value;
	if (!EvalVarNumber(e, d.nums[0], var)) return false;
	if (Op == kItoa) {
		if (!EvalNum(e, d.nums[1], value)) return false;
		// The longest result is a sign and ten digits, 11 bytes.
		char digits[16];
		int n = 0;
		// The magnitude is formed in unsigned arithmetic because -2147483648 has no positive
		// counterpart in 32 signed bits.
		uint32_t u = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
		// Testing at the end gives 0 its one digit. Digits come out lowest first: -120 is
		// collected as 0, 2, 1 and the sign, then reversed.
		do {
			digits[n++] = static_cast<char>('0' + u % 10);
			u /= 10;
		} while (u);
		if (value < 0) digits[n++] = '-';
		std::reverse(digits, digits + n);
		e.vars.string[var].assign(digits, n);
		return Done(e, d.endPos);
	}
	std::string_view v;
	if (!EvalStr(e, d.strs[0], gScratch[0], v)) return false;
	// The length is in bytes, so a two-byte character counts as 2.
	e.vars.numeric[var] = Op == kAtoi ? ParseLeadingDecimal(v) : static_cast<int32_t>(v.size());
	return Done(e, d.endPos);
}

bool DecodeMid(Decoder &d, DecodedStatement &out) {
	return DecodeVarRef(d, '$', out.nums[0]) && d.ExpectComma() && DecodeStrExpr(d, out.strs[0]) &&
	       d.ExpectComma() && DecodeExpr(d, out.nums[1]) && d.ExpectComma() && DecodeExpr(d, out.nums[2]);
}

bool RunMid(Engine &e, const DecodedStatement &d) {
	int32_t var, start, length;
	std::string_view text;
	if (!EvalVarNumber(e, d.nums[0], var) || !EvalStr(e, d.strs[0], gScratch[0], text) ||
	    !EvalNum(e, d.nums[1], start) || !EvalNum(e, d.nums[2], length))
		return false;
	const std::string_view part = MidOverlap(text, start, length);
	std::string &to = e.vars.string[var];
	// The addresses are compared as integers because ordering pointers into different strings has
	// no defined result. The upper bound includes the end of the string, so an empty part there
	// also counts as the variable's own and merely takes the copying path.
	const auto at = reinterpret_cast<uintptr_t>(part.data()), own = reinterpret_cast<uintptr_t>(to.data());
	if (at >= own && at <= own + to.size()) {
		// The part is of the variable itself: copied out first.
		gScratch[1].assign(part);
		// The copy goes through slot 1, since slot 0 was given to the source text.
		to.assign(gScratch[1]);
	} else {
		to.assign(part);
	}
	return Done(e, d.endPos);
}

bool DecodeCmp(Decoder &d, DecodedStatement &out) {
	return DecodeVarRef(d, '%', out.nums[0]) && d.ExpectComma() && DecodeStrExpr(d, out.strs[0]) &&
	       d.ExpectComma() && DecodeStrExpr(d, out.strs[1]);
}

bool RunCmp(Engine &e, const DecodedStatement &d) {
	int32_t var;
	std::string_view a, b;
	if (!EvalVarNumber(e, d.nums[0], var) || !EvalStr(e, d.strs[0], gScratch[0], a) ||
	    !EvalStr(e, d.strs[1], gScratch[1], b))
		return false;
	int c = a.compare(b);
	// compare promises only a sign, not a size, so the result is brought to -1, 0 or 1: cmp
	// %0,"b","a" stores 1.
	e.vars.numeric[var] = c < 0 ? -1 : c > 0 ? 1 : 0;
	return Done(e, d.endPos);
}

// [SECTION] Control flow

bool DecodeGoto(Decoder &d, DecodedStatement &out) {
	// Serves gosub as well: both take one label and differ only in their runners.
	return DecodeLabel(d, out.label);
}

// Ends with the jump rather than Done, since the script does not go on at endPos.
bool RunGoto(Engine &e, const DecodedStatement &d) {
	int row;
	if (!EvalLabel(e, d.label, row)) return false;
	JumpToRow(e, row);
	return true;
}

bool RunGosub(Engine &e, const DecodedStatement &d) {
	int row;
	// The stack and the label are both checked before the push. A depth of 999 still has room for
	// the last entry; 1000 is refused and left to the text handler's message.
	if (e.calls.game.depth > kCallStackSize - 1 || !EvalLabel(e, d.label, row)) return false;
	// The return position is just behind the label operand, the same place the text handler
	// pushes.
	e.calls.game.entries[e.calls.game.depth++] = d.endPos;
	JumpToRow(e, row);
	return true;
}

bool DecodeReturn(Decoder &d, DecodedStatement &out) {
	d.SkipBlanks();
	uint8_t b = d.Peek();
	// These four bytes end the statement, which makes it a plain return. Anything else must be a
	// label to go to in place of the caller.
	out.kind = b != '\n' && b != ':' && b != ';' && b != '\0';
	if (!out.kind) return true;
	return DecodeLabel(d, out.label);
}

// The depth below the for frames on top, when a return position is there; -1 otherwise.
int ReturnDepth(const CallStack &c) {
	// Works on a copy of the depth, unlike UnwindToReturn, so RunReturn can still fail with the
	// stack untouched. With the entries 500, 3, 10, 1, -620 the top is not positive, four entries
	// are passed over, and 500 at depth 1 is the return position.
	int depth = c.game.depth;
	while (depth > 0 && c.game.entries[depth - 1] <= 0) depth = std::max(depth - kForFrameSize, 0);
	return depth > 0 ? depth : -1;
}

bool RunReturn(Engine &e, const DecodedStatement &d) {
	CallStack &c = e.calls;
	int depth = ReturnDepth(c);
	if (depth < 0) return false;
	if (d.kind) {
		int row;
		// The label is resolved before the depth is lowered; otherwise the text handler would find
		// the return position already gone.
		if (!EvalLabel(e, d.label, row)) return false;
		c.game.depth = depth - 1;
		JumpToRow(e, row);
		return true;
	}
	// Drops the return position together with any for frames above it.
	c.game.depth = depth - 1;
	e.script.pos = c.game.entries[depth - 1];
	// Only the plain return makes an interrupted wait again; a return to a label does not, as in
	// CmdReturn.
	ResumeWaitAfterReturn(e);
	return true;
}

bool DecodeFor(Decoder &d, DecodedStatement &out) {
	d.SkipBlanks();
	if (d.Peek() != '%') return false;
	++d.pos;
	if (!DecodeTerm(d, out.nums[0])) return false;
	d.SkipBlanks();
	if (d.Peek() != '=') return false;
	++d.pos;
	std::string token;
	if (!DecodeExpr(d, out.nums[1]) || !d.Token(token) || token != "to" || !DecodeExpr(d, out.nums[2])) return false;
	d.SkipBlanks();
	if (d.Peek() == 's') {
		if (!d.Token(token) || token != "step" || !DecodeExpr(d, out.nums[3])) return false;
	} else {
		// Without a step clause the form holds the constant 1, so the runner needs no separate
		// case.
		out.nums[3].shape = NumShape::Const;
		out.nums[3].first = NumInstr{NumOp::Const, 0, 1};
	}
	// The end and the step are read after the start is stored: they must not fail.
	if (out.nums[2].fallible || out.nums[3].fallible) return false;
	out.endPos = d.pos;
	// The place behind the matching next is found once, at decoding, so a loop that runs zero
	// times can jump there without scanning. If none is found, no form is made.
	out.altPos = SkipPastNextPos(d.e.script, d.pos);
	return out.altPos >= 0;
}


// Checks the stack, the variable and the start value before it stores anything. Everything after
// the store must succeed, which DecodeFor ensures by refusing an end or step that can fail.
bool RunFor(Engine &e, const DecodedStatement &d) {
	CallStack &c = e.calls;
	int32_t var, start, end, step;
	if (c.game.depth > kCallStackSize - kForFrameSize || !EvalNum(e, d.nums[0], var) || !EvalNum(e, d.nums[1], start) ||
	    var < 0 || var >= kVariableCount)
		return false;
	// Stored before the end and step are read, because they may use the variable: for %1=5 to %1+2
	// ends at 7.
	e.vars.numeric[var] = start;
	Limits(e);
	EvalNum(e, d.nums[2], end);
	EvalNum(e, d.nums[3], step);
	// The frame is written above the current depth, where entries do not count yet. A loop that
	// ends at once therefore has nothing to pop.
	int32_t *top = &c.game.entries[c.game.depth];
	top[0] = var;
	top[1] = end;
	top[2] = step;
	// Negated so that the top entry of a for frame is never positive, which is how return, next
	// and break tell it from a return position.
	top[3] = -d.endPos;
	if (LoopEnded(e.vars.numeric[var], end, step)) return Done(e, d.altPos);
	c.game.depth += kForFrameSize;
	return Done(e, d.endPos);
}


bool DecodeBreak(Decoder &d, DecodedStatement &out) {
	d.SkipBlanks();
	if (d.Peek() == '*') {
		out.kind = 1;
		return DecodeLabel(d, out.label);
	}
	out.altPos = SkipPastNextPos(d.e.script, d.pos);
	return out.altPos >= 0;
}

bool RunBreak(Engine &e, const DecodedStatement &d) {
	CallStack &c = e.calls;
	// A positive top entry is a return position: the innermost open thing is a subroutine call,
	// not a loop.
	if (c.game.depth < kForFrameSize || c.game.entries[c.game.depth - 1] > 0) return false;
	if (d.kind) {
		int row;
		if (!EvalLabel(e, d.label, row)) return false;
		c.game.depth -= kForFrameSize;
		JumpToRow(e, row);
		return true;
	}
	c.game.depth -= kForFrameSize;
	return Done(e, d.altPos);
}


bool DecodeCompare(Decoder &d, uint8_t &out) {
	d.SkipBlanks();
	uint8_t a = d.Peek(), b = d.At(1);
	auto take = [&](int n, Compare c) {
		d.pos += n;
		out = c;
		return true;
	};
	switch (a) {
	case '=': return take(b == '=' ? 2 : 1, kEqual);
	// A lone '!' is not consumed. The position stays on it, so DecodeCondition sees no '&' behind
	// it and this term becomes the last.
	case '!': return b == '=' ? take(2, kNotEqual) : take(0, kNever);
	case '<':
		if (b == '>') return take(2, kNotEqual);
		return b == '=' ? take(2, kLessEqual) : take(1, kLess);
	case '>': return b == '=' ? take(2, kGreaterEqual) : take(1, kGreater);
	default: return false;
	}
}

bool DecodeCondition(Decoder &d, DecodedStatement &out) {
	for (;;) {
		ConditionTerm t;
		d.SkipBlanks();
		uint8_t b = d.Peek();
		// Tested for each term, so one such term anywhere gives up the form of the whole
		// condition.
		if (b == 'f' || b == 'l') return false;  // fchk and lchk keep being read from the text
		t.isString = b == '"' || b == '$';
		if (t.isString ? !DecodeStrExpr(d, t.leftStr) : !DecodeExpr(d, t.leftNum)) return false;
		if (!DecodeCompare(d, t.compare)) return false;
		if (t.compare != kNever && (t.isString ? !DecodeStrExpr(d, t.rightStr) : !DecodeExpr(d, t.rightNum)))
			return false;
		d.SkipBlanks();
		t.more = d.Peek() == '&';
		if (t.more) d.pos += d.At(1) == '&' ? 2 : 1;
		out.terms.push_back(std::move(t));
		// Read from the stored term, since t has been moved from.
		if (!out.terms.back().more) break;
	}
	out.endPos = d.pos;
	// A false condition skips the rest of the line (the terms never leave it).
	int32_t p = out.operandPos;
	const ScriptText &s = d.e.script;
	while (s.Byte(p) != '\n' && s.Byte(p) != '\0') ++p;
	// Just behind the line feed, or on the closing zero byte when the last line has none, so the
	// position stays inside the text.
	out.altPos = s.Byte(p) == '\n' ? p + 1 : p;
	return true;
}





// Terms are evaluated from left to right and only as far as needed, so an error in a later term
// goes unnoticed when an earlier one decides, as in the text handler.
template <bool Negated>
bool RunCondition(Engine &e, const DecodedStatement &d) {
	for (const ConditionTerm &t : d.terms) {
		bool holds = false;
		if (t.compare != kNever) {
			if (t.isString) {
				std::string_view a, b;
				if (!EvalStr(e, t.leftStr, gScratch[0], a) || !EvalStr(e, t.rightStr, gScratch[1], b)) return false;
				holds = Holds(t.compare, a.compare(b));
			} else {
				int32_t a, b;
				if (!EvalNum(e, t.leftNum, a) || !EvalNum(e, t.rightNum, b)) return false;
				// A three-way comparison, because a difference could overflow: 2147483647 minus -1
				// does not fit in 32 bits.
				holds = Holds(t.compare, a < b ? -1 : a > b ? 1 : 0);
			}
		} else {
			// '!' without '=': the left side was read, the term does not hold.
			std::string_view a;
			int32_t n;
			// The value is not used, but reading it still finds the errors that the text handler
			// would report.
			if (t.isString ? !EvalStr(e, t.leftStr, gScratch[0], a) : !EvalNum(e, t.leftNum, n)) return false;
		}
		// For if, the first term that fails skips the line; for notif, the first that holds does.
		// So notif %0=1 & %1=2 goes on only when both comparisons are false.
		if (holds == Negated) return Done(e, d.altPos);
		if (!t.more) return Done(e, d.endPos);
	}
	return Done(e, d.endPos);
}


template <bool Negated>
bool DecodeConditionFor(Decoder &d, DecodedStatement &out) {
	if (!DecodeCondition(d, out)) return false;
	const ConditionTerm &t = out.terms[0];
	// A single numeric comparison gets a shorter runner, and HotFormOf recognises the if form by
	// that pointer. terms[0] exists because DecodeCondition stores a term before it can leave its
	// loop.
	if (out.terms.size() == 1 && !t.isString && t.compare != kNever) out.run = RunNumericCondition<Negated>;
	return true;
}

// For next, which has no operands: its variable, end, step and body position are on the call
// stack.
bool DecodeNone(Decoder &, DecodedStatement &) { return true; }


// [SECTION] The cache

bool RunUserCommand(Engine &e, const DecodedStatement &d) {
	// kind is the label row found at decoding, negative when there was none. Either refusal comes
	// before the push, and RunFromText then takes the ordinary path.
	CallStack &c = e.calls;
	if (c.game.depth >= kCallStackSize || d.kind < 0) return false;
	// Pushes the position of the arguments, not the one behind them: getparam reads them from this
	// entry and moves it on.
	c.game.entries[c.game.depth++] = d.operandPos;
	JumpToRow(e, d.kind);
	return true;
}

struct DecodeRow {
	KeywordHandler handler;
	bool (*decode)(Decoder &d, DecodedStatement &out);
	DecodedRun run;
};

// Rows are matched by handler address. A command without a row gets no form. A null runner means
// the decoder picks one; a runner set by a decoder takes precedence over the one given here.
const DecodeRow kDecodeRows[] = {
	{CmdMov, DecodeMov, nullptr},
	{CmdMov3, DecodeMoveSeveral<3>, RunMoveSeveral},
	{CmdMov4, DecodeMoveSeveral<4>, RunMoveSeveral},
	{CmdMov5, DecodeMoveSeveral<5>, RunMoveSeveral},
	{CmdMov6, DecodeMoveSeveral<6>, RunMoveSeveral},
	{CmdMov7, DecodeMoveSeveral<7>, RunMoveSeveral},
	{CmdMov8, DecodeMoveSeveral<8>, RunMoveSeveral},
	{CmdMov9, DecodeMoveSeveral<9>, RunMoveSeveral},
	{CmdMov10, DecodeMoveSeveral<10>, RunMoveSeveral},
	{CmdAdd, DecodeCompute<kAdd>, RunCompute<kAdd>},
	{CmdSub, DecodeCompute<kSub>, RunCompute<kSub>},
	{CmdMul, DecodeCompute<kMul>, RunCompute<kMul>},
	{CmdDiv, DecodeCompute<kDiv>, RunCompute<kDiv>},
	{CmdMod, DecodeCompute<kMod>, RunCompute<kMod>},
	{CmdInc, DecodeCompute<kInc>, RunCompute<kInc>},
	{CmdDec, DecodeCompute<kDec>, RunCompute<kDec>},
	{CmdItoa, DecodeString1<kItoa>, RunString1<kItoa>},
	{CmdAtoi, DecodeString1<kAtoi>, RunString1<kAtoi>},
	{CmdLen, DecodeString1<kLen>, RunString1<kLen>},
	{CmdMid, DecodeMid, RunMid},
	{CmdCmp, DecodeCmp, RunCmp},
	{CmdGoto, DecodeGoto, RunGoto},
	{CmdGosub, DecodeGoto, RunGosub},
	{CmdReturn, DecodeReturn, RunReturn},
	{CmdFor, DecodeFor, RunFor},
	{CmdNext, DecodeNone, RunNext},
	{CmdBreak, DecodeBreak, RunBreak},
	{CmdIf, DecodeConditionFor<false>, RunCondition<false>},
	{CmdNotif, DecodeConditionFor<true>, RunCondition<true>},
	{CmdGetparam, DecodeGetparam, RunGetparam},
};

}  // namespace

// Sorts a finished form by its runner and operand shapes, the narrow cases first. For these it
// also copies the operands into target and source: mov %3,7 and mov %3,%7 both give 3 and 7, and
// only the returned code tells a constant from a variable.
uint8_t decoded::HotFormOf(DecodedStatement &d) {
	auto constantVar = [](const NumCode &c) {
		return c.shape == NumShape::Const && c.first.value >= 0 && c.first.value < kVariableCount;
	};
	auto simple = [](const NumCode &c) { return c.shape == NumShape::Const || c.shape == NumShape::Var; };
	const DecodedRun run = d.run;
	const bool mov = run == RunMovNumber, add = run == RunCompute<kAdd>, sub = run == RunCompute<kSub>;
	if ((mov || add || sub) && constantVar(d.nums[0]) && simple(d.nums[1])) {
		const bool var = d.nums[1].shape == NumShape::Var;
		d.target = d.nums[0].first.value;
		d.source = d.nums[1].first.value;
		if (mov) return var ? kHotMovVar : kHotMovConst;
		if (add) return var ? kHotAddVar : kHotAddConst;
		return var ? kHotSubVar : kHotSubConst;
	}
	// Only if is matched; the numeric runner of notif falls through to kNotHot.
	if (run == RunNumericCondition<false>) {
		const ConditionTerm &t = d.terms[0];
		if (t.leftNum.shape == NumShape::Var && simple(t.rightNum)) {
			d.target = t.leftNum.first.value;
			d.source = t.rightNum.first.value;
			return t.rightNum.shape == NumShape::Var ? kHotIfVarVar : kHotIfVarConst;
		}
		return kHotIf;
	}
	if (mov) return kHotMov;
	if (add) return kHotAdd;
	if (sub) return kHotSub;
	return run == RunNext ? kHotNext : kNotHot;
}

namespace {

// Our bound on the forms kept; past it they are all dropped and made again.
constexpr size_t kMaxDecodedStatements = size_t{1} << 20;

// Returns null when the command has no row or its decoder refuses the operands.
std::unique_ptr<DecodedStatement> Decode(Engine &e, int32_t operandPos, const KeywordEntry *keyword,
                                         std::string_view name) {
	auto out = std::make_unique<DecodedStatement>();
	out->keyword = keyword;
	out->operandPos = operandPos;
	if (!keyword) {
		out->name = name;
		// The label is looked up once and its row kept in kind; the name is kept too, for
		// RunFromText.
		out->kind = FindLabel(e.script, name);
		out->run = RunUserCommand;
		return out;
	}
	for (const DecodeRow &row : kDecodeRows) {
		if (row.handler != keyword->handler) continue;
		Decoder d{e, operandPos};
		if (!row.decode(d, *out)) return nullptr;
		out->endPos = d.pos;
		if (!out->run) out->run = row.run;  // a decoder may choose the runner of its form
		// Must follow the choice of the runner, which HotFormOf reads.
		out->hot = HotFormOf(*out);
		return out;
	}
	return nullptr;
}

}  // namespace

// The cache owns the form. The returned pointer survives later insertions, as the map holds it
// through a unique_ptr, but not DropDecodedStatements, which this function itself calls when the
// cache is full.
const DecodedStatement *FindOrDecode(Engine &e, int32_t start, int32_t operandPos, const KeywordEntry *keyword,
                                     std::string_view name) {
	StatementCache &cache = e.exec.statementCache;
	auto it = cache.forms.find(start);
	// A stored null counts as found, so a statement that could not be decoded is not tried again
	// until the cache is dropped.
	if (it != cache.forms.end()) return it->second.get();
	if (cache.forms.size() >= kMaxDecodedStatements) DropDecodedStatements(e);
	auto form = Decode(e, operandPos, keyword, name);
	// Taken before the move below empties form.
	const DecodedStatement *d = form.get();
	cache.forms.emplace(start, std::move(form));
	return d;
}

void RunFromText(Engine &e, const DecodedStatement &d) {
	// Back to the operands, where the text handler expects to start reading.
	e.script.pos = d.operandPos;
	if (d.keyword) {
		d.keyword->handler(e);
		return;
	}
	// Pushes the same position as RunUserCommand, but here a full stack is reported as the fatal
	// error.
	PushCall(e.calls, e.script.pos, "defsub文のせいでスタックが溢れました。");
	GotoLabel(e.script, d.name);
}

// Ends the life of every pointer FindOrDecode has returned, so no form may be in use across this
// call.
void DropDecodedStatements(Engine &e) {
	// The getparam forms remember their last caller's arguments: both go together.
	e.exec.statementCache.forms.clear();
	e.exec.statementCache.callerArgs.clear();
	e.exec.statementCache.loggedRows.clear();
	e.exec.statementCache.logSize = 0;
	e.exec.dispatchMemo.fill(DispatchMemo{});
}

}  // namespace velmarin
