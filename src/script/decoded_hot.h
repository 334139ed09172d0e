// script/decoded_hot.h: the runners of the decoded forms games run most
// (mov and the arithmetic on a numeric variable, one numeric comparison,
// next), inline so that the statement loop runs them without a call.
#pragma once
#include <cstdint>

#include "script/command_targets.h"
#include "script/decoded_internal.h"

namespace velmarin::decoded {

inline void Limits(Engine &e) {
	if (!e.vars.limited.empty()) ApplyLimits(e.vars);
}

inline bool Done(Engine &e, int32_t pos) {
	e.script.pos = pos;
	return true;
}

inline bool RunMovNumber(Engine &e, const DecodedStatement &d) {
	int32_t var, value;
	if (!EvalVarNumber(e, d.nums[0], var) || !EvalNum(e, d.nums[1], value)) return false;
	e.vars.numeric[var] = value;
	Limits(e);
	return Done(e, d.endPos);
}

enum ComputeOp { kAdd, kSub, kMul, kDiv, kMod, kInc, kDec };

template <int Op>
inline bool RunCompute(Engine &e, const DecodedStatement &d) {
	int32_t var, value = 1;
	if (!EvalVarNumber(e, d.nums[0], var)) return false;
	if (Op != kInc && Op != kDec && !EvalNum(e, d.nums[1], value)) return false;
	int32_t &v = e.vars.numeric[var];
	switch (Op) {
	case kAdd: case kInc: v = WrapAdd(v, value); break;
	case kSub: case kDec: v = WrapSub(v, value); break;
	case kMul: v = WrapMul(v, value); break;
	case kDiv:
		if (value == 0) return false;
		v = WrapDiv(v, value);
		break;
	default:
		if (value == 0) return false;
		v = WrapMod(v, value);
		break;
	}
	Limits(e);
	return Done(e, d.endPos);
}

inline bool LoopEnded(int32_t value, int32_t end, int32_t step) {
	return (value > end && step > 0) || (value < end && step < 0);
}

inline bool RunNext(Engine &e, const DecodedStatement &d) {
	CallStack &c = e.calls;
	const int depth = c.game.depth;
	if (depth < kForFrameSize || c.game.entries[depth - 1] > 0) return false;
	const int32_t *frame = &c.game.entries[depth - kForFrameSize];
	const int32_t var = frame[0], end = frame[1], step = frame[2];
	if (static_cast<uint32_t>(var) >= kVariableCount) return false;
	int32_t &v = e.vars.numeric[var];
	// As CmdNext: a step that carries the counter past the 32-bit range ends
	// the loop (the counter itself wraps).
	int32_t next;
	const bool wrapped = __builtin_add_overflow(v, step, &next);
	v = next;
	Limits(e);
	if (wrapped || LoopEnded(v, end, step)) {
		c.game.depth -= kForFrameSize;
		return Done(e, d.operandPos);
	}
	return Done(e, -frame[3]);
}

// The comparisons in ReadCompare's order.
enum Compare : uint8_t { kEqual, kNotEqual, kGreater, kGreaterEqual, kLess, kLessEqual, kNever };

inline bool Holds(uint8_t c, int order) {
	switch (c) {
	case kEqual: return order == 0;
	case kNotEqual: return order != 0;
	case kGreater: return order > 0;
	case kGreaterEqual: return order >= 0;
	case kLess: return order < 0;
	case kLessEqual: return order <= 0;
	default: return false;
	}
}

// One numeric comparison: the usual condition.
template <bool Negated>
inline bool RunNumericCondition(Engine &e, const DecodedStatement &d) {
	const ConditionTerm &t = d.terms[0];
	int32_t a, b;
	if (!EvalNum(e, t.leftNum, a) || !EvalNum(e, t.rightNum, b)) return false;
	return Done(e, Holds(t.compare, a < b ? -1 : a > b ? 1 : 0) == Negated ? d.altPos : d.endPos);
}

// The forms the statement loop runs inline (DecodedStatement::hot). The
// ...Var and ...Const forms have a variable of constant number (in range) as
// `target` and a variable number or a constant as `source`: nothing can fail.
enum HotForm : uint8_t {
	kNotHot,
	kHotMov,
	kHotAdd,
	kHotSub,
	kHotIf,
	kHotNext,
	kHotMovVar,
	kHotMovConst,
	kHotAddVar,
	kHotAddConst,
	kHotSubVar,
	kHotSubConst,
	kHotIfVarConst,  // if %target compare source
	kHotIfVarVar,    // if %target compare %source
};

inline bool CompareHolds(uint8_t c, int32_t a, int32_t b) {
	switch (c) {
	case kEqual: return a == b;
	case kNotEqual: return a != b;
	case kGreater: return a > b;
	case kGreaterEqual: return a >= b;
	case kLess: return a < b;
	default: return a <= b;  // kLessEqual (kNever is never hot)
	}
}

// Picks the hot form of a decoded statement by its runner and operands.
uint8_t HotFormOf(DecodedStatement &d);

[[gnu::always_inline]] inline bool RunHot(Engine &e, const DecodedStatement &d) {
	int32_t *v = e.vars.numeric.data();
	switch (d.hot) {
	case kHotMovVar: v[d.target] = v[d.source]; break;
	case kHotMovConst: v[d.target] = d.source; break;
	case kHotAddVar: v[d.target] = WrapAdd(v[d.target], v[d.source]); break;
	case kHotAddConst: v[d.target] = WrapAdd(v[d.target], d.source); break;
	case kHotSubVar: v[d.target] = WrapSub(v[d.target], v[d.source]); break;
	case kHotSubConst: v[d.target] = WrapSub(v[d.target], d.source); break;
	case kHotIfVarConst:
		return Done(e, CompareHolds(d.terms[0].compare, v[d.target], d.source) ? d.endPos : d.altPos);
	case kHotIfVarVar:
		return Done(e, CompareHolds(d.terms[0].compare, v[d.target], v[d.source]) ? d.endPos : d.altPos);
	case kHotMov: return RunMovNumber(e, d);
	case kHotAdd: return RunCompute<kAdd>(e, d);
	case kHotSub: return RunCompute<kSub>(e, d);
	case kHotIf: return RunNumericCondition<false>(e, d);
	case kHotNext: return RunNext(e, d);
	default: return d.run(e, d);
	}
	Limits(e);
	return Done(e, d.endPos);
}

}  // namespace velmarin::decoded
