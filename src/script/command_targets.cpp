// script/command_targets.cpp: the variable a command stores into.
#include "script/command_targets.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "script/operands.h"

namespace velmarin {

int32_t NumericTarget(Engine &e, const char *messageUtf8, const char *titleUtf8) {
	int32_t var = ReadNumericVarRef(e);
	// A negative number is the reader's sign that no variable was found; it becomes the command's
	// own message here, so callers can use the result unchecked.
	if (var < 0) ReportFatalU8(titleUtf8, messageUtf8);
	return var;
}

int32_t StringTarget(Engine &e, const char *messageUtf8, const char *titleUtf8) {
	int32_t var = ReadStringVarRef(e);
	if (var < 0) ReportFatalU8(titleUtf8, messageUtf8);
	return var;
}

namespace {
int32_t TargetByExpression(Engine &e, uint8_t mark, const char *messageUtf8) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() != mark) ReportFatalU8("構文エラー", messageUtf8);
	++s.pos;
	// The mark is already passed, so the whole expression gives the number: %1+2 names variable 3.
	int32_t number = ReadExpression(e);
	// Called for its range check alone; the reference is dropped, and the caller looks the
	// variable up again by number.
	if (mark == '%') NumericVar(e.vars, number);  // reports a number outside the store
	else StringVar(e.vars, number);
	return number;
}
}  // namespace

int32_t NumericTargetByExpression(Engine &e, const char *messageUtf8) { return TargetByExpression(e, '%', messageUtf8); }
int32_t StringTargetByExpression(Engine &e, const char *messageUtf8) { return TargetByExpression(e, '$', messageUtf8); }

}  // namespace velmarin
