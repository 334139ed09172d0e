// script/decoded_internal.h: the decoder's cursor and the fast evaluation
// shared by the decoded operands and commands (statement_cache.h).
#pragma once
#include <string>

#include "app/engine.h"
#include "script/statement_cache.h"
#include "script/variables.h"

namespace velmarin {

// Reads the script as the text readers do, at its own position, and never
// reports: anything a reader would report makes the decoding fail.
struct Decoder {
	Engine &e;
	int32_t pos;
	int nesting = 0;

	uint8_t Peek() const { return e.script.Byte(pos); }
	uint8_t At(int32_t k) const { return e.script.Byte(pos + k); }
	void SkipBlanks() {
		while (Peek() == ' ' || Peek() == '\t') ++pos;
	}
	bool ExpectComma() {
		SkipBlanks();
		if (Peek() != ',') return false;
		++pos;
		SkipBlanks();
		return true;
	}
	// A token at pos (no blanks skipped), lower case; false when too long.
	bool TokenAt(std::string &out);
	// Blanks, a token, blanks.
	bool Token(std::string &out) {
		SkipBlanks();
		if (!TokenAt(out)) return false;
		SkipBlanks();
		return true;
	}
};

bool DecodeTerm(Decoder &d, NumCode &out);
bool DecodeExpr(Decoder &d, NumCode &out);
bool DecodeStrOperand(Decoder &d, StrCode &out);
bool DecodeStrExpr(Decoder &d, StrCode &out);
bool DecodeLabel(Decoder &d, LabelCode &out);
// '%' (or '$') and the variable number as a term; false when the mark is missing.
bool DecodeVarRef(Decoder &d, uint8_t mark, NumCode &out);
// The array reference after its '?' (ReadArrayRef); `count` dimensions, or one fewer for a row.
bool DecodeArrayRef(Decoder &d, NumCode &indices, int32_t &arrayIndex, bool rowForm = false);
// getparam's parameter kinds, its decoder and runner (decoded_getparam.cpp).
enum ParamKind : uint8_t { kParamString, kParamNumber, kParamNumericRef, kParamStringRef };
bool DecodeGetparam(Decoder &d, DecodedStatement &out);
bool RunGetparam(Engine &e, const DecodedStatement &d);

// Where the text's SkipPastNext stops from `pos`; -1 when it would report.
int32_t SkipPastNextPos(const ScriptText &s, int32_t pos);

inline uint32_t Operand(const Engine &e, const NumInstr &i) {
	return static_cast<uint32_t>(i.op == NumOp::Const ? i.value : e.vars.numeric[static_cast<uint32_t>(i.value)]);
}

inline bool EvalNum(Engine &e, const NumCode &c, int32_t &out) {
	switch (c.shape) {
	case NumShape::Const:
		out = c.first.value;
		return true;
	case NumShape::Var:
		out = e.vars.numeric[static_cast<uint32_t>(c.first.value)];
		return true;
	case NumShape::Binary: {
		const uint32_t a = Operand(e, c.first), b = Operand(e, c.second);  // wrapping
		out = static_cast<int32_t>(c.op == NumOp::Add ? a + b : c.op == NumOp::Sub ? a - b : a * b);
		return true;
	}
	default:
		return EvalNumSlow(e, c, out);
	}
}

// A variable number from code: false when outside the store.
inline bool EvalVarNumber(Engine &e, const NumCode &c, int32_t &out) {
	return EvalNum(e, c, out) && out >= 0 && out < kVariableCount;
}

// Runs code, leaving its values on `stack` (kMaxDecodedStack entries).
bool RunCode(Engine &e, const NumCode &c, int32_t *stack, int &top);
inline bool EvalStrPart(Engine &e, const StrPart &p, std::string_view &out) {
	if (!p.isVar) {
		out = p.literal;
		return true;
	}
	int32_t n;
	if (!EvalVarNumber(e, p.number, n)) return false;
	out = e.vars.string[n];
	return true;
}

// A string expression's value: a view of the literal or the variable, or
// the parts joined in `scratch`.
inline bool EvalStr(Engine &e, const StrCode &c, std::string &scratch, std::string_view &out) {
	if (c.parts.size() == 1) return EvalStrPart(e, c.parts[0], out);
	return EvalStrSlow(e, c, scratch, out);
}

// The offset of an element; false when an index is out of its bound.
bool ArrayOffset(const ArrayDef &a, const int32_t *index, int count, size_t &offset);

}  // namespace velmarin
