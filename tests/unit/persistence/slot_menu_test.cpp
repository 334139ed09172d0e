// The slot menu's lines and labels. A line built without the extra blank for
// slots 1-9 beyond nine slots, a date with ASCII digits or spaces left in it,
// a label cut at the wrong byte, or a line count that follows a savenumber
// above 20 (or below 1) shows here.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "persistence/slot_menu.h"
#include "support/game_folder.h"

namespace velmarin {
namespace {

TEST(SlotMenu, ShowsOneToTwentyLines) {
	const struct {
		int32_t saveNumber, lines;
	} rows[] = {{-5, 1}, {0, 1}, {1, 1}, {9, 9}, {12, 12}, {20, 20}, {25, 20}};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.saveNumber);
		EXPECT_EQ(SlotMenuLineCount(r.saveNumber), r.lines);
	}
}

TEST(SlotMenu, LabelIsTheSlotWordAndItsNumber) {
	const struct {
		const char *line;
		int32_t count;
		const char *label;
	} rows[] = {
		{"しおり３　－－－", 9, "しおり３"},
		{"しおり　３　－－－", 12, "しおり　３"},
		{"しおり１２　－－－", 12, "しおり１２"},
		{"しおり２０　１月", 20, "しおり２０"},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.line);
		EXPECT_EQ(SlotLabel(Sj(r.line), Sj("しおり"), r.count), Sj(r.label));
	}
}

class SlotLines : public test::GameFolderTest {};

// A slot saved at 9:05 on 3 May: a full-width blank before the month, the day
// and the hour digits, the minutes as two full-width digits.
TEST_F(SlotLines, DatesAreFullWidthAndNumbersLineUp) {
	e.persist.slotMenuTexts = DefaultSlotMenuTexts();
	test::WriteFile("save3.dat", "x");
	struct tm tm {};
	tm.tm_year = 2001 - 1900;
	tm.tm_mon = 4;
	tm.tm_mday = 3;
	tm.tm_hour = 9;
	tm.tm_min = 5;
	tm.tm_isdst = -1;
	struct timespec times[2];
	times[0].tv_sec = times[1].tv_sec = mktime(&tm);  // local time, as the menu reads it
	times[0].tv_nsec = times[1].tv_nsec = 0;
	ASSERT_EQ(utimensat(AT_FDCWD, "save3.dat", times, 0), 0);
	std::vector<SlotLine> nine = BuildSlotLines(e, 9);
	ASSERT_EQ(nine.size(), 9u);
	EXPECT_EQ(nine[2].text, Sj("しおり３　　５月　３日　９時０５分"));
	EXPECT_TRUE(nine[2].exists);
	EXPECT_EQ(nine[0].text, Sj("しおり１　－－－－－－－－－－－－"));
	EXPECT_FALSE(nine[0].exists);
	std::vector<SlotLine> twelve = BuildSlotLines(e, 12);
	EXPECT_EQ(twelve[2].text, Sj("しおり　３　　５月　３日　９時０５分"));
	EXPECT_EQ(twelve[11].text, Sj("しおり１２　－－－－－－－－－－－－"));
	EXPECT_EQ(twelve[0].text.size(), twelve[11].text.size());
}

}  // namespace
}  // namespace velmarin
