// The INI reader of getini and of registry.ini. Input: a mode byte, then the
// section, the key and the text, separated by NUL bytes.
#include "harness.h"
#include "script/ini_reader.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(ini) {
	if (size < 1) return 0;
	auto parts = fuzz::SplitInput(fuzz::AsText(data + 1, size - 1), std::string_view("\0", 1), 3);
	if (parts.size() < 3) return 0;
	IniSectionNames names = data[0] & 1 ? IniSectionNames::KeyPaths : IniSectionNames::Plain;
	if (std::optional<std::string> v = FindIniValue(parts[2], parts[0], parts[1], names))
		FUZZ_CHECK(v->size() <= parts[2].size());
	return 0;
}
