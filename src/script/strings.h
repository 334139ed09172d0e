// script/strings.h: string commands.
//
// Conversions between numbers and text (itoa, itoa2, atoi), length, slicing,
// comparison and split. Lengths and offsets count bytes; a Shift-JIS
// character counts two.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>


namespace velmarin {

struct Engine;

void CmdItoa(Engine &e);
void CmdItoa2(Engine &e);
void CmdAtoi(Engine &e);
void CmdLen(Engine &e);
void CmdMid(Engine &e);
void CmdCmp(Engine &e);
void CmdSplit(Engine &e);

// The decimal number at the start of the text: leading white space and one
// sign allowed, 0 when there are no digits; wraps modulo 2^32 (atoi, split).
int32_t ParseLeadingDecimal(std::string_view text);
// The number in full-width digits, "－" before a negative value (itoa2).
std::string FullWidthNumber(int32_t value);
// The part of `text` from `start` that is `length` bytes long, cut to what
// lies inside the text (mid).
std::string_view MidOverlap(std::string_view text, int32_t start, int32_t length);

}  // namespace velmarin
