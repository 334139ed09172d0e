// winexec's command line split by the Windows rules: a wrong rule would run
// a different program or hand it different arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmarin {
namespace {

TEST(CommandLine, SplitsByTheWindowsRules) {
	using Args = std::vector<std::string>;
	struct Row {
		const char *line;
		Args expected;
	} rows[] = {
	    {"", {}},
	    {"   ", {}},
	    {"tool.exe", {"tool.exe"}},
	    {"  tool.exe  a\tb  ", {"tool.exe", "a", "b"}},
	    {"\"C:\\Program Files\\t.exe\" x", {"C:\\Program Files\\t.exe", "x"}},
	    {"C:\\dir\\\"quoted part\"\\t.exe", {"C:\\dir\\quoted part\\t.exe"}},  // no escapes in the name
	    {"p \"a b\" c", {"p", "a b", "c"}},
	    {"p a\"b c\"d", {"p", "ab cd"}},
	    {"p a\\\\b", {"p", "a\\\\b"}},               // backslashes not before a quote stay
	    {"p a\\\"b", {"p", "a\"b"}},                 // 2n+1 before a quote: n and a quote
	    {"p a\\\\\"b c\"", {"p", "a\\b c"}},         // 2n before a quote: n, and the quote groups
	    {"p a\\\\\\\"b", {"p", "a\\\"b"}},
	    {"p \"a\"\"b\"", {"p", "a\"b"}},             // "" inside quotes is a quote
	    {"p \"\"", {"p", ""}},
	    {"p \"open", {"p", "open"}},
	    {"p \x95\\\"x y\"", {"p", "\x95\\x y"}},    // 表: its trail byte is no backslash
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.line);
		EXPECT_EQ(platform::SplitCommandLine(r.line), r.expected);
	}
}

}  // namespace
}  // namespace velmarin
