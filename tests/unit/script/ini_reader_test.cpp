// The INI reader behind getini and getreg: a section or key matched with the
// wrong case rule, a trail byte taken for ']' or '\', or quotes left on a
// value would hand scripts the wrong setting or none.
#include <gtest/gtest.h>

#include "common/sjis.h"
#include "script/ini_reader.h"

namespace velmarin {
namespace {

struct Row {
	const char *name;
	std::string text, section, key;
	std::optional<std::string> value;
	IniSectionNames rule = IniSectionNames::Plain;
};

TEST(IniReader, FindsValuesByTheProfileRules) {
	const std::string file =
	    "; a comment\r\n"
	    "top=before any section\r\n"
	    "[Main]\r\n"
	    "  Name  =  \"Hello World\"  \r\n"
	    "speed=3\n"
	    "quoted='single'\r\n"
	    "half=\"open\r\n"
	    "empty=\r\n"
	    "novalue\r\n"
	    "eq=a=b\r\n"
	    ";speed=9\r\n"
	    "[ Other ]\r\n"
	    "name=other\r\n"
	    "[Main]\r\n"
	    "late=second block\r\n"
	    "speed=4\r\n";
	const std::string sjis = Sj("[表]\r\nキー=値\r\n[ソ]\r\nk=v\r\n");  // 表 and ソ end in the byte '\'
	const Row rows[] = {
	    {"key case ignored, blanks and quotes dropped", file, "main", "NAME", "Hello World"},
	    {"LF line ends", file, "MAIN", "speed", "3"},
	    {"single quotes", file, "Main", "quoted", "single"},
	    {"a lone quote stays", file, "Main", "half", "\"open"},
	    {"empty value", file, "Main", "empty", ""},
	    {"a line without '=' is no key", file, "Main", "novalue", std::nullopt},
	    {"the first '=' splits", file, "Main", "eq", "a=b"},
	    {"blanks around a section name", file, "other", "name", "other"},
	    {"a later block of the same section", file, "Main", "late", "second block"},
	    {"the first value wins", file, "Main", "speed", "3"},
	    {"keys before any section are in none", file, "", "top", std::nullopt},
	    {"missing key", file, "Main", "nothing", std::nullopt},
	    {"missing section", file, "None", "name", std::nullopt},
	    {"Shift-JIS names", sjis, Sj("表"), Sj("キー"), Sj("値")},
	    {"a trail byte '\\' before ']'", sjis, Sj("ソ"), "k", "v"},
	    {"key paths: '/' as '\\' and outer separators", "[Software\\Velm\\Game]\nv=1\n", "\\software/VELM/game\\", "V",
	     "1", IniSectionNames::KeyPaths},
	    {"plain sections keep '/'", "[a\\b]\nv=1\n", "a/b", "v", std::nullopt},
	    {"key paths keep a trail byte '\\' at the end", Sj("[a\\ソ]\nv=1\n"), Sj("a/ソ"), "v", "1",
	     IniSectionNames::KeyPaths},
	    {"a byte-order mark", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		EXPECT_EQ(FindIniValue(r.text, r.section, r.key, r.rule), r.value);
	}
}

TEST(IniReader, KeyPathsDoNotMatchTheTrailByteOfAnotherCharacter) {
	// ソ is 0x83 0x5C: "ソ" must not equal "\x83" followed by a separator.
	EXPECT_EQ(FindIniValue(Sj("[ソ]\nk=v\n"), "\x83/", "k", IniSectionNames::KeyPaths), std::nullopt);
}

}  // namespace
}  // namespace velmarin
