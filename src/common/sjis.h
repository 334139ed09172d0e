// common/sjis.h: Shift-JIS (code page 932) helpers.
//
// The engine keeps every text as Shift-JIS bytes. Its own messages are written
// in UTF-8 in the source and converted once with Sj(); texts leave the engine
// as UTF-8 through ToUtf8() at the platform boundary (titles, boxes, JSON, paths).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmarin {

// True for a byte that starts a two-byte character.
inline constexpr bool IsSjisLead(uint8_t b) {
	return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// UTF-8 to CP932. A character with no CP932 form becomes '?'.
std::string Sj(std::string_view utf8);

// CP932 to UTF-8. A byte or pair that does not convert becomes U+FFFD; never fails.
std::string ToUtf8(std::string_view sjis);

// printf-style formatting whose format is UTF-8 source text; the arguments given
// for %s are Shift-JIS bytes and are inserted as they are, except that a
// two-byte character cut off at the end of one becomes '?'. The result is Shift-JIS.
std::string SjFormat(const char *formatUtf8, ...) __attribute__((format(printf, 1, 2)));

// Whether a file name a script gives (components separated by '\' or '/',
// Shift-JIS), read from the game folder, climbs out of it through "..".
bool NameLeavesFolder(std::string_view nameSjis);

// ASCII-only lower-casing, stepping over two-byte characters so a trail byte
// in 'A'..'Z' stays as it is.
// Cuts `s` to at most `capacity` bytes on a character boundary.
void CutToCapacity(std::string &s, size_t capacity);

std::string LowerAscii(std::string_view sjis);
std::string UpperAscii(std::string_view sjis);

}  // namespace velmarin
