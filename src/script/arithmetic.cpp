// script/arithmetic.cpp: assignment and arithmetic commands.
#include "script/arithmetic.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "script/operands.h"

namespace velmarin {

void CmdMov(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	switch (s.Peek()) {
	case '%': {
		int32_t var = ReadNumericVarRef(e);
		ExpectComma(s);
		SetNumericLimited(e.vars, var, ReadExpression(e));
		return;
	}
	case '$': {
		int32_t var = ReadStringVarRef(e);
		ExpectComma(s);
		std::string scratch;
		std::string_view value = ReadStringExpr(e, scratch);
		StringVar(e.vars, var).assign(value);
		return;
	}
	case '?': {
		++s.pos;
		ArrayElementRef ref = ReadArrayRef(e);
		ExpectComma(s);
		int32_t value = ReadExpression(e);
		ref.Value() = value;
		return;
	}
	default:
		ReportFatalU8("構文エラー", "movの第一引数は数字／文字変数／配列です。");
	}
}

void CmdAdd(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() == '%') {
		int32_t var = ReadNumericVarRef(e);
		ExpectComma(s);
		int32_t value = ReadExpression(e);
		SetNumericLimited(e.vars, var,
		                  static_cast<int32_t>(static_cast<uint32_t>(NumericVar(e.vars, var)) + static_cast<uint32_t>(value)));
	} else if (s.Peek() == '$') {
		int32_t var = ReadStringVarRef(e);
		ExpectComma(s);
		std::string scratch;
		std::string_view value = ReadStringExpr(e, scratch);
		StringVar(e.vars, var).append(value);
	} else {
		ReportFatalU8("構文エラー", "addの第一引数は数字／文字変数です。");
	}
}

void CmdItoa(Engine &e) {
	int32_t var = ReadStringVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "itoaの第一引数は文字変数です。");
	ExpectComma(e.script);
	StringVar(e.vars, var) = std::to_string(ReadExpression(e));
}

}  // namespace velmarin
