// A slot resumes by line and colon count: the count includes the byte at the
// position, a colon count past the line's colons or a line past the script
// is refused, and every statement start comes back to itself.
#include <gtest/gtest.h>

#include "persistence/state_image.h"

namespace velmarin {
namespace {

TEST(ResumePosition, LineAndColonsOfAPosition) {
	const std::string script = "*start\nmov %1,1 : mov %2,2:mov %3,3\n:x\n";
	struct Case {
		int32_t position, line, colons;
	};
	const Case cases[] = {
	    {0, 0, 0},                                           // the first byte
	    {7, 1, 0},                                           // a line start
	    {static_cast<int32_t>(script.find(": mov")), 1, 1},  // the colon itself counts
	    {static_cast<int32_t>(script.find("mov %2")), 1, 1},
	    {static_cast<int32_t>(script.find("mov %3")), 1, 2},
	    {static_cast<int32_t>(script.find(":x")), 2, 1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.position);
		int32_t line = -1, colons = -1;
		LineAndColons(script, c.position, line, colons);
		EXPECT_EQ(line, c.line);
		EXPECT_EQ(colons, c.colons);
	}
}

TEST(ResumePosition, ResolvesToTheByteAfterTheColonOrRefuses) {
	const std::string script = "*start\nmov %1,1 : mov %2,2\nend\n";
	int32_t at = -1;
	ASSERT_TRUE(ResolveLineAndColons(script, 1, 0, at));
	EXPECT_EQ(at, 7);
	ASSERT_TRUE(ResolveLineAndColons(script, 1, 1, at));
	EXPECT_EQ(script.substr(static_cast<size_t>(at), 4), " mov");
	ASSERT_TRUE(ResolveLineAndColons(script, 2, 0, at));
	EXPECT_EQ(script.substr(static_cast<size_t>(at), 3), "end");
	EXPECT_FALSE(ResolveLineAndColons(script, 1, 2, at));  // the line has one colon
	EXPECT_FALSE(ResolveLineAndColons(script, 3, 0, at));  // past the last line feed there is no line
	EXPECT_FALSE(ResolveLineAndColons(script, 9, 0, at));
	EXPECT_FALSE(ResolveLineAndColons(script, -1, 0, at));
}

}  // namespace
}  // namespace velmarin
