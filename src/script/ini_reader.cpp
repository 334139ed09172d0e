// script/ini_reader.cpp: a small reader of INI text.
#include "script/ini_reader.h"

#include <cstdint>

#include "common/sjis.h"

namespace velmarin {
namespace {

// Finds one value by walking INI text line by line, remembering only whether the current section
// is the wanted one. FindIniValue puts the wanted names and each candidate through Trim and
// Normalise, so both sides are compared in the same form. Searches step over two-byte characters,
// whose second byte can equal ']' or '\'. Nothing is kept between calls, and the result is a copy
// that outlives the text.
std::string_view Trim(std::string_view s) {
	while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
	while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
	return s;
}

// The first position of `c` outside two-byte characters, or npos.
size_t FindByte(std::string_view s, char c) {
	for (size_t i = 0; i < s.size(); ++i) {
		if (s[i] == c) return i;
		if (IsSjisLead(static_cast<uint8_t>(s[i]))) ++i;
	}
	return std::string_view::npos;
}

// Lower-cases ASCII letters and, for key paths, turns '/' into '\' and drops
// separators at either end. Trail bytes stay as they are.
std::string Normalise(std::string_view s, IniSectionNames rule) {
	std::string out;
	out.reserve(s.size());
	for (size_t i = 0; i < s.size(); ++i) {
		auto b = static_cast<uint8_t>(s[i]);
		// A lead byte at the very end has no partner, so it falls through and is copied alone.
		if (IsSjisLead(b) && i + 1 < s.size()) {
			out += s[i];
			out += s[++i];
			continue;
		}
		if (b >= 'A' && b <= 'Z') b = static_cast<uint8_t>(b + 32);
		if (rule == IniSectionNames::KeyPaths && b == '/') b = '\\';
		out += static_cast<char>(b);
	}
	if (rule == IniSectionNames::KeyPaths) {
		size_t first = out.find_first_not_of('\\');
		if (first == std::string::npos) return {};
		out.erase(0, first);
		// A trailing '\' may be the trail byte of a character: drop only lone ones.
		while (!out.empty() && out.back() == '\\') {
			// Walks from the front, since only that shows where the last character starts. For the
			// bytes 83 5C, last ends at 0 while the size is 2, so the 5C belongs to a character
			// and stays.
			size_t i = 0, last = 0;
			while (i < out.size()) {
				last = i;
				i += IsSjisLead(static_cast<uint8_t>(out[i])) && i + 1 < out.size() ? 2 : 1;
			}
			if (last != out.size() - 1) break;
			out.pop_back();
		}
	}
	return out;
}

std::string_view Unquote(std::string_view v) {
	if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
	return v;
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key,
                                        IniSectionNames sectionNames) {
	if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
	const std::string wantedSection = Normalise(Trim(section), sectionNames);
	const std::string wantedKey = Normalise(Trim(key), IniSectionNames::Plain);
	bool inSection = false;
	while (!text.empty()) {
		size_t end = text.find('\n');
		std::string_view line = Trim(text.substr(0, end));
		text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
		if (line.empty() || line.front() == ';') continue;
		if (line.front() == '[') {
			std::string_view name = line.substr(1);
			name = name.substr(0, FindByte(name, ']'));
			// A later section of the same name switches the search on again, so a key missing from
			// the first one can still be found there.
			inSection = Normalise(Trim(name), sectionNames) == wantedSection;
			continue;
		}
		if (!inSection) continue;
		size_t eq = FindByte(line, '=');
		if (eq == std::string_view::npos) continue;
		if (Normalise(Trim(line.substr(0, eq)), IniSectionNames::Plain) != wantedKey) continue;
		// Only the first '=' splits the line: a=b=c gives b=c. Trimming comes before unquoting, so
		// blanks inside the quotes survive.
		return std::string(Unquote(Trim(line.substr(eq + 1))));
	}
	return std::nullopt;
}

}  // namespace velmarin
