// script/decoded_eval.cpp: running decoded operands: numeric code on a
// small stack, joined strings, labels, and the jumps to them.
#include "script/decoded_internal.h"

namespace velmarin {

// Evaluates decoded operands against the current variables and moves the script to labels. RunCode
// works through numeric code in postfix order on the caller's stack, with ArrayOffset turning
// indexes into an element position; strings are joined in the caller's buffer. Evaluation changes
// no variable, so a runner can still give up after a failure here.
bool ArrayOffset(const ArrayDef &a, const int32_t *index, int count, size_t &offset) {
	offset = 0;
	const int dims = static_cast<int>(a.bounds.size());
	for (int k = 0; k < dims; ++k) {
		// Indexes left out count as 0.
		int32_t i = k < count ? index[k] : 0;
		if (i > a.bounds[k] || i < 0) return false;
		// Bounds are inclusive, so bound 4 means five elements. With bounds 4 and 2, the indexes 3
		// and 1 give 3*3+1 = 10.
		offset = offset * (static_cast<size_t>(a.bounds[k]) + 1) + static_cast<size_t>(i);
	}
	return true;
}

bool RunCode(Engine &e, const NumCode &c, int32_t *stack, int &top) {
	top = 0;
	for (const NumInstr &i : c.code) {
		switch (i.op) {
		case NumOp::Const:
			stack[top++] = i.value;
			break;
		case NumOp::Var:
			// This number was fixed at decoding and must be in range already; only VarAt, whose
			// number is computed, is checked here.
			stack[top++] = e.vars.numeric[static_cast<uint32_t>(i.value)];
			break;
		case NumOp::VarAt: {
			int32_t n = stack[top - 1];
			if (n < 0 || n >= kVariableCount) return false;
			stack[top - 1] = e.vars.numeric[n];
			break;
		}
		case NumOp::Array: {
			// The indexes lie on the stack in written order, so lowering top makes stack + top
			// point at the first.
			top -= i.count;
			ArrayDef &a = e.vars.arrays[static_cast<size_t>(i.value)];
			size_t offset;
			if (!ArrayOffset(a, stack + top, i.count, offset)) return false;
			stack[top++] = a.elements[offset];
			break;
		}
		default: {
			// The right operand is on top. Sums and products are made unsigned so that they wrap:
			// 2147483647+1 gives -2147483648.
			uint32_t ub = static_cast<uint32_t>(stack[--top]);
			uint32_t ua = static_cast<uint32_t>(stack[top - 1]);
			int32_t a = static_cast<int32_t>(ua), b = static_cast<int32_t>(ub);
			int32_t r;
			switch (i.op) {
			case NumOp::Add: r = static_cast<int32_t>(ua + ub); break;
			case NumOp::Sub: r = static_cast<int32_t>(ua - ub); break;
			case NumOp::Mul: r = static_cast<int32_t>(ua * ub); break;
			case NumOp::Div:
				if (b == 0) return false;
				// Dividing -2147483648 by -1 overflows int32_t, so -1 is handled as a wrapping
				// negation; the remainder below is 0 for the same reason.
				r = b == -1 ? static_cast<int32_t>(0u - ua) : a / b;
				break;
			default:
				if (b == 0) return false;
				r = b == -1 ? 0 : a % b;
				break;
			}
			stack[top - 1] = r;
			break;
		}
		}
	}
	return true;
}

bool EvalNumSlow(Engine &e, const NumCode &c, int32_t &out) {
	int32_t stack[kMaxDecodedStack];
	int top;
	if (!RunCode(e, c, stack, top)) return false;
	out = stack[0];
	return true;
}

// The result is a view of scratch and lasts until that buffer changes.
bool EvalStrSlow(Engine &e, const StrCode &c, std::string &scratch, std::string_view &out) {
	scratch.clear();
	for (const StrPart &p : c.parts) {
		std::string_view v;
		if (!EvalStrPart(e, p, v)) return false;
		scratch += v;
	}
	out = scratch;
	return true;
}

bool EvalLabel(Engine &e, const LabelCode &c, int &row) {
	if (!c.dynamic) {
		row = c.row;
		return row >= 0;
	}
	// A local buffer is enough, since only the row number leaves this function.
	std::string scratch;
	std::string_view name;
	if (!EvalStr(e, c.name, scratch, name) || name.empty() || name[0] != '*') return false;
	row = FindLabel(e.script, name.substr(1));
	return row >= 0;
}

void JumpToRow(Engine &e, int row) {
	ScriptText &s = e.script;
	StatementCache &c = e.exec.statementCache;
	s.pos = s.labels[row].position;
	// Nothing removes a name from the label log while a game runs, so a label
	// logged once needs no second look; a log that shrank was replaced, and
	// the marks go with it.
	if (s.labelLog.names.size() < c.logSize) c.loggedRows.clear();
	const size_t r = static_cast<size_t>(row);
	if (r < c.loggedRows.size() && c.loggedRows[r]) return;
	NameLogAdd(s.labelLog, s.labels[row].name);
	if (c.loggedRows.size() <= r) c.loggedRows.resize(s.labels.size(), 0);
	c.loggedRows[r] = 1;
	// Only a log smaller than this counts as replaced; one that grew keeps the marks.
	c.logSize = s.labelLog.names.size();
}

}  // namespace velmarin
