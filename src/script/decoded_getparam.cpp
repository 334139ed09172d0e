// script/decoded_getparam.cpp: the decoded form of getparam and the
// decoded arguments of its callers, kept per (getparam, caller position).
#include <string>
#include <utility>
#include <vector>

#include "common/sjis.h"
#include "script/decoded_hot.h"
#include "script/decoded_internal.h"

namespace velmarin {
using namespace decoded;

// Passes a caller's arguments to the variables that getparam lists. DecodeGetparam reads the
// parameter kinds and targets; RunGetparam finds the nearest return position on the call stack,
// has the text there decoded to fit those kinds, stores the values and moves the return position
// past them. Decoded arguments are cached by getparam and caller together, because the same
// argument text is read differently under another parameter list.
bool DecodeGetparam(Decoder &d, DecodedStatement &out) {
	for (;;) {
		d.SkipBlanks();
		uint8_t b = d.Peek();
		NumCode var;
		if (b == '$' || b == '%') {
			out.paramKinds.push_back(b == '$' ? kParamString : kParamNumber);
			if (!DecodeVarRef(d, b, var)) return false;
		} else if (b == 'i' || b == 's') {
			// These kinds receive the number of the caller's variable, not its value: for i%5 and
			// the argument %12, %5 becomes 12.
			out.paramKinds.push_back(b == 'i' ? kParamNumericRef : kParamStringRef);
			++d.pos;
			if (!DecodeVarRef(d, '%', var)) return false;
		} else {
			return false;
		}
		out.params.push_back(std::move(var));
		d.SkipBlanks();
		if (d.Peek() != ',') {
			// True when each target is a numeric variable with a fixed number in range, so that
			// storing needs no check at run time.
			out.constantParams = true;
			for (size_t k = 0; k < out.params.size(); ++k)
				out.constantParams &= out.paramKinds[k] != kParamString && out.params[k].shape == NumShape::Const &&
				                      out.params[k].first.value >= 0 && out.params[k].first.value < kVariableCount;
			return true;
		}
		d.ExpectComma();
	}
}

namespace {

std::string gScratch;  // string values joined from several operands

bool DecodeCallerArgs(Engine &e, const DecodedStatement &d, int32_t caller, CallerArgs &out) {
	Decoder c{e, caller};
	const size_t n = d.paramKinds.size();
	out.nums.resize(n);
	out.strs.resize(n);
	out.labelNames.resize(n);
	out.isLabel.assign(n, 0);
	for (size_t k = 0; k < n; ++k) {
		switch (d.paramKinds[k]) {
		case kParamString:
			c.SkipBlanks();
			if (c.Peek() == '*') {
				// A label is passed as its token: lower case, with the '*' in front.
				++c.pos;
				c.SkipBlanks();
				int32_t start = c.pos;
				std::string token;
				if (!c.TokenAt(token)) return false;
				out.labelNames[k] = '*';
				// The name is cut from the script text between the two positions, so "*Start" is
				// passed as "*start".
				out.labelNames[k] += LowerAscii(std::string_view(e.script.At(start), c.pos - start));
				c.SkipBlanks();
				out.isLabel[k] = 1;
			} else if (!DecodeStrExpr(c, out.strs[k])) {
				return false;
			}
			break;
		case kParamNumber:
			if (!DecodeExpr(c, out.nums[k])) return false;
			break;
		default:
			c.SkipBlanks();
			// A reference must match its kind, '%' for i and '$' for s, as only the number after
			// the sign is kept.
			if (c.Peek() != (d.paramKinds[k] == kParamNumericRef ? '%' : '$')) return false;
			++c.pos;
			if (!DecodeTerm(c, out.nums[k])) return false;
			c.SkipBlanks();
			break;
		}
		// No comma is expected after the last argument, and endPos marks where the caller goes on.
		if (k + 1 < n && !c.ExpectComma()) return false;
	}
	out.endPos = c.pos;
	out.numbersOnly = true;
	for (size_t k = 0; k < n; ++k) out.numbersOnly &= d.paramKinds[k] != kParamString && !out.nums[k].fallible;
	return true;
}

}  // namespace

bool RunGetparam(Engine &e, const DecodedStatement &d) {
	CallStack &c = e.calls;
	// Steps over the for frames opened since the call; their top entries are not positive. With no
	// return position left, i falls below 0.
	int i = c.game.depth - 1;
	while (i >= 0 && c.game.entries[i] <= 0) i -= kForFrameSize;
	if (i < 0) return false;
	const int32_t caller = c.game.entries[i];
	// The last caller is remembered in the statement, so a loop that calls from one place needs no
	// map lookup.
	const CallerArgs *args = caller == d.lastCaller ? d.lastArgs : FindOrDecodeCallerArgs(e, d, caller);
	if (!args) return false;
	d.lastCaller = caller;
	d.lastArgs = args;
	if (d.constantParams && args->numbersOnly) {
		// Nothing can fail: each number stored as it is read.
		for (size_t k = 0; k < d.paramKinds.size(); ++k) {
			int32_t v;
			EvalNum(e, args->nums[k], v);
			e.vars.numeric[d.params[k].first.value] = v;
		}
		c.game.entries[i] = args->endPos;
		return Done(e, d.endPos);
	}
	// Each parameter is stored as it is read (a later argument may read it);
	// on an error the stores are undone and the text reports it.
	static std::vector<std::pair<int32_t, int32_t>> savedNumbers;
	static std::vector<std::pair<int32_t, std::string>> savedStrings;
	savedNumbers.clear();
	savedStrings.clear();
	auto undo = [&] {
		// Stores are undone from last to first because a variable may be listed twice. If %1 held
		// 5 and received 7 and then 8, going back sets 7 and finally 5.
		for (auto it = savedNumbers.rbegin(); it != savedNumbers.rend(); ++it) e.vars.numeric[it->first] = it->second;
		for (auto it = savedStrings.rbegin(); it != savedStrings.rend(); ++it) e.vars.string[it->first].swap(it->second);
		return false;
	};
	for (size_t k = 0; k < d.paramKinds.size(); ++k) {
		int32_t var;
		if (!EvalVarNumber(e, d.params[k], var)) return undo();
		if (d.paramKinds[k] == kParamString) {
			std::string_view v;
			if (args->isLabel[k]) v = args->labelNames[k];
			else if (!EvalStr(e, args->strs[k], gScratch, v)) return undo();
			// The old text is copied and not moved out, since v may be a view of this same
			// variable.
			savedStrings.emplace_back(var, e.vars.string[var]);
			e.vars.string[var].assign(v);
		} else {
			int32_t v;
			if (!EvalNum(e, args->nums[k], v)) return undo();
			savedNumbers.emplace_back(var, e.vars.numeric[var]);
			e.vars.numeric[var] = v;
		}
	}
	// The return position moves only after all stores succeeded, so after a failure the text
	// handler finds the arguments where they were.
	c.game.entries[i] = args->endPos;
	return Done(e, d.endPos);
}

const CallerArgs *FindOrDecodeCallerArgs(Engine &e, const DecodedStatement &d, int32_t caller) {
	StatementCache &cache = e.exec.statementCache;
	// The getparam position fills the upper half and the caller the lower: 2 and 5 give
	// 0x0000000200000005. The casts to uint32_t keep a sign from spreading into the upper half.
	const uint64_t key = (uint64_t{static_cast<uint32_t>(d.operandPos)} << 32) | static_cast<uint32_t>(caller);
	auto it = cache.callerArgs.find(key);
	if (it != cache.callerArgs.end()) return it->second.get();
	auto args = std::make_unique<CallerArgs>();
	// A failed decoding is kept as null, so it is not repeated at each call.
	if (!DecodeCallerArgs(e, d, caller, *args)) args.reset();
	const CallerArgs *p = args.get();
	cache.callerArgs.emplace(key, std::move(args));
	return p;
}

}  // namespace velmarin
