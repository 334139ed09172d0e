// script/arithmetic.cpp: assignment, arithmetic and number commands.
//
// [SECTION] Assignment
// [SECTION] Arithmetic
// [SECTION] Numbers
#include "script/arithmetic.h"

#include <cmath>

#include "app/engine.h"
#include "common/fatal.h"
#include "script/command_targets.h"
#include "script/operands.h"
#include "script/random.h"

namespace velmarin {

// [SECTION] Assignment

void CmdMov(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	switch (s.Peek()) {
	case '%': {
		int32_t var = ReadNumericVarRef(e);
		ExpectComma(s);
		// The target is read before the comma and the value because all three reads advance the
		// one script position; swapping them would parse the wrong text.
		SetNumericLimited(e.vars, var, ReadExpression(e));
		return;
	}
	case '$': {
		int32_t var = ReadStringVarRef(e);
		ExpectComma(s);
		std::string scratch;
		// The value is a view that may point into scratch, so scratch has to live until assign has
		// taken the bytes.
		std::string_view value = ReadStringExpr(e, scratch);
		StringVar(e.vars, var).assign(value);
		return;
	}
	case '?': {
		++s.pos;
		// The element is chosen before the value is read, so an index expression sees the
		// variables as they stood before the value's expression ran. The store goes straight into
		// the element, without the limits step that a numeric variable gets.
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

namespace {

// mov3 ... mov10: N numbers into %v, %v+1, ...; each is stored as it is read,
// so a later number may read an earlier store.
void MoveSeveral(Engine &e, int count, const char *messageUtf8) {
	int32_t var = NumericTarget(e, messageUtf8);
	for (int i = 0; i < count; ++i) {
		ExpectComma(e.script);
		int32_t value = ReadExpression(e);
		// mov3 %5,1,2,3 writes %5, %6 and %7. WrapAdd keeps the sum defined when var is near the
		// top of the 32-bit range, and NumericVar reports a number outside the store.
		NumericVar(e.vars, WrapAdd(var, i)) = value;
	}
	// Limits are applied once, after the last store, so a later number in the same command can
	// read an earlier one that has not been limited yet.
	ApplyLimits(e.vars);
}

}  // namespace

void CmdMov3(Engine &e) { MoveSeveral(e, 3, "mov3の第一引数は数字変数です。"); }
void CmdMov4(Engine &e) { MoveSeveral(e, 4, "mov4の第一引数は数字変数です。"); }
void CmdMov5(Engine &e) { MoveSeveral(e, 5, "mov5の第一引数は数字変数です。"); }
void CmdMov6(Engine &e) { MoveSeveral(e, 6, "mov6の第一引数は数字変数です。"); }
void CmdMov7(Engine &e) { MoveSeveral(e, 7, "mov7の第一引数は数字変数です。"); }
void CmdMov8(Engine &e) { MoveSeveral(e, 8, "mov8の第一引数は数字変数です。"); }
void CmdMov9(Engine &e) { MoveSeveral(e, 9, "mov9の第一引数は数字変数です。"); }
void CmdMov10(Engine &e) { MoveSeveral(e, 10, "mov10の第一引数は数字変数です。"); }

void CmdMovl(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	// The mark is checked here and then stepped over, because ReadArrayRef is called with the
	// position just after the '?', as in mov.
	if (s.Peek() != '?') ReportFatalU8("エラー", "movlの第一引数は?数字です。");
	++s.pos;
	// FillArrayRow: the reference names a row of the last dimension, which
	// takes exactly bound + 1 numbers.
	ArrayElementRef row = ReadArrayRef(e, true);
	// Bounds hold the highest index, not the size: a last bound of 4 takes five numbers, for
	// indices 0 to 4.
	int32_t count = row.array->bounds.back() + 1;
	for (int32_t i = 0; i < count; ++i) {
		ExpectComma(s);
		int32_t value = ReadExpression(e);
		// The offset is that of the row's first element, so adding i walks the last dimension.
		// Each number is stored before the next is read.
		row.array->elements[row.offset + static_cast<size_t>(i)] = value;
	}
}

// [SECTION] Arithmetic

void CmdAdd(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() == '%') {
		int32_t var = ReadNumericVarRef(e);
		ExpectComma(s);
		int32_t value = ReadExpression(e);
		// The old value is fetched only after the operand has been read. With %0 at 5, add %0,%0
		// stores 10.
		SetNumericLimited(e.vars, var, WrapAdd(NumericVar(e.vars, var), value));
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

namespace {

// %v, number: %v = op(%v, number), then the limits.
template <typename Op>
void Compute(Engine &e, const char *messageUtf8, Op op) {
	// Target, comma and operand are read in script order, and op runs before the store. An op that
	// ends in a fatal error therefore leaves the variable as it was.
	int32_t var = NumericTarget(e, messageUtf8);
	ExpectComma(e.script);
	int32_t value = ReadExpression(e);
	SetNumericLimited(e.vars, var, op(NumericVar(e.vars, var), value));
}

// Being noreturn, these two let the callers go straight on to the division or remainder after the
// zero test.
[[noreturn]] void DivideByZero() { ReportFatalU8("０除算エラー", "０で除算しました。"); }
[[noreturn]] void ModuloByZero() { ReportFatalU8("０除算エラー", "０で剰余演算しました。"); }

}  // namespace

// Results wrap before the limits are applied: -2147483648 minus 1 gives 2147483647, and 65536
// times 65536 gives 0.
void CmdSub(Engine &e) { Compute(e, "subの第一引数は数字変数です。", WrapSub); }
void CmdMul(Engine &e) { Compute(e, "mulの第一引数は数字変数です。", WrapMul); }

void CmdDiv(Engine &e) {
	Compute(e, "divの第一引数は数字変数です。", [](int32_t a, int32_t b) {
		// The test must come before WrapDiv, which requires a nonzero divisor. The quotient
		// truncates toward zero, so -7 divided by 2 is -3.
		if (b == 0) DivideByZero();
		return WrapDiv(a, b);
	});
}

void CmdMod(Engine &e) {
	Compute(e, "modの第一引数は数字変数です。", [](int32_t a, int32_t b) {
		if (b == 0) ModuloByZero();
		// The remainder takes the dividend's sign: -7 mod 3 is -1, while 7 mod -3 is 1.
		return WrapMod(a, b);
	});
}

void CmdInc(Engine &e) {
	int32_t var = NumericTarget(e, "incの引数は数字変数です。");
	SetNumericLimited(e.vars, var, WrapAdd(NumericVar(e.vars, var), 1));
}

void CmdDec(Engine &e) {
	int32_t var = NumericTarget(e, "decの引数は数字変数です。");
	SetNumericLimited(e.vars, var, WrapSub(NumericVar(e.vars, var), 1));
}

// [SECTION] Numbers

void CmdRnd(Engine &e) {
	int32_t var = NumericTarget(e, "rndの第一引数は数字変数です。");
	ExpectComma(e.script);
	int32_t range = ReadExpression(e);
	// Our choice: a range of 0 is the modulo-by-zero error.
	if (range == 0) ModuloByZero();
	// For a nonnegative random number a range of 6 gives 0 to 5, and a range of -1 gives 0 through
	// WrapMod's special case.
	SetNumericLimited(e.vars, var, WrapMod(NextRandom(e.random), range));
}

void CmdRnd2(Engine &e) {
	int32_t var = NumericTarget(e, "rnd2の第一引数は数字変数です。");
	ExpectComma(e.script);
	int32_t low = ReadExpression(e);
	ExpectComma(e.script);
	int32_t high = ReadExpression(e);
	// Both ends are included: low 3 and high 8 make a range of 6, so a remainder of 0 to 5 becomes
	// 3 to 8 once low is added back.
	int32_t range = WrapAdd(WrapSub(high, low), 1);
	// Our choice: an empty range (high = low - 1) is the modulo-by-zero error.
	if (range == 0) ModuloByZero();
	SetNumericLimited(e.vars, var, WrapAdd(low, WrapMod(NextRandom(e.random), range)));
}

int32_t ScaledTrigonometry(double (*f)(double), int32_t degrees) {
	constexpr double kRadiansPerDegree = 3.1415927 / 180;
	double v = 1000.0 * f(degrees * kRadiansPerDegree);
	// Adding half away from zero makes the final truncation round: -707.1 becomes -707.6 and then
	// -707.
	v = v >= 0 ? v + 0.5 : v - 0.5;
	// Mended: a tangent near 90 degrees is kept to the 32-bit range instead
	// of converting an out-of-range double.
	if (!(v < 2147483648.0)) return INT32_MAX;
	// The bound lies one below INT32_MIN because truncation still brings a value such as
	// -2147483648.5 into range.
	if (!(v > -2147483649.0)) return INT32_MIN;
	return static_cast<int32_t>(v);  // truncates toward zero
}

namespace {
void Trigonometry(Engine &e, const char *messageUtf8, double (*f)(double)) {
	int32_t var = NumericTarget(e, messageUtf8);
	ExpectComma(e.script);
	SetNumericLimited(e.vars, var, ScaledTrigonometry(f, ReadExpression(e)));
}
}  // namespace

// std::sin is overloaded, so a lambda without captures fixes the double version and converts to
// the plain function pointer that Trigonometry takes. The same holds for the two below.
void CmdSin(Engine &e) { Trigonometry(e, "sinの第一引数は数字変数です。", [](double x) { return std::sin(x); }); }
void CmdCos(Engine &e) { Trigonometry(e, "cosの第一引数は数字変数です。", [](double x) { return std::cos(x); }); }
void CmdTan(Engine &e) { Trigonometry(e, "tanの第一引数は数字変数です。", [](double x) { return std::tan(x); }); }

void CmdGetversion(Engine &e) {
	// Unlike its neighbours, this command reads the variable's number as a whole expression.
	int32_t var = NumericTargetByExpression(e, "getversionの第一引数は数字変数です。");
	SetNumericLimited(e.vars, var, kEngineVersion);
}

}  // namespace velmarin
