// persistence/name_logs.h: the file and label logs (Velmflog.dat, Velmllog.dat).
//
// Text files: the count in decimal and a line feed, then every entry between
// double quotes, each byte scrambled with key 0x84.
#pragma once
#include <string>
#include <string_view>

#include "script/script_text.h"

namespace velmarin {

inline constexpr uint8_t kNameLogKey = kScrambleKeyDat;

// The log's file bytes. A name holding a byte that scrambles into '"'
// (0xA6) stays in memory but is not written, and the count is the number
// written.
std::string SerialiseNameLog(const NameLog &log);
// Adds the file's names to the log after those it holds, in file order.
// Returns false when the file is damaged (the count is not a number, is
// negative or above the entries present, or an entry lacks its closing
// quote); what could be read is kept.
bool ParseNameLog(std::string_view bytes, NameLog &log);

}  // namespace velmarin
