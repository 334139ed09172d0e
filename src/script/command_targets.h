// script/command_targets.h: the variable a command stores into.
//
// Most commands of the arithmetic, string, file and system topics begin with
// the variable they write. Each checks the first byte ('%' or '$') and reports
// its own message when it is wrong; these helpers do that check and return
// the variable's number (range-checked).
#pragma once
#include <cstdint>

namespace velmarin {

struct Engine;

// '%' and the number as a numeric term; else fatal with the message (UTF-8).
int32_t NumericTarget(Engine &e, const char *messageUtf8, const char *titleUtf8 = "構文エラー");
// '$' and the number as a numeric term; else fatal with the message (UTF-8).
int32_t StringTarget(Engine &e, const char *messageUtf8, const char *titleUtf8 = "構文エラー");
// The same, with the number read as a numeric expression (getversion, date,
// time, getreg, getini).
int32_t NumericTargetByExpression(Engine &e, const char *messageUtf8);
int32_t StringTargetByExpression(Engine &e, const char *messageUtf8);

// Wrapping 32-bit arithmetic, without undefined behaviour.
inline int32_t WrapAdd(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Truncating division and the remainder with the dividend's sign; the most
// negative number divided by -1 wraps to itself. b must not be 0.
inline int32_t WrapDiv(int32_t a, int32_t b) {
	return b == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a / b;
}
inline int32_t WrapMod(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

}  // namespace velmarin
