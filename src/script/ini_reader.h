// script/ini_reader.h: a small reader of INI text, for getini and for the
// registry file that stands in for the Windows registry (getreg).
//
// Pure: it looks a value up in text already read. Lines are "[section]",
// "key=value", comments starting with ';' and anything else, which is
// skipped. Names compare with ASCII case ignored, byte for byte inside
// Shift-JIS characters; blanks around names and values are dropped, and a
// value wrapped in a pair of double or single quotes loses them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmarin {

enum class IniSectionNames {
	Plain,
	KeyPaths,  // '/' and '\' alike, separators at either end ignored (registry key paths)
};

// The value of `key` in the first section named `section` that holds it;
// nothing when no such line exists.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key,
                                        IniSectionNames sectionNames = IniSectionNames::Plain);

}  // namespace velmarin
