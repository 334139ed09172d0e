// The page log's rules, row by row: a commit that stored a page twice or an
// empty page, a trim that kept one page too many or left a tag behind, a
// tag list without its cap, logging that went on while off, a getter that
// read outside the list, or a loaded backlog that kept more pages than
// maxkaisoupage would each show as a wrong list here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/engine.h"
#include "common/sjis.h"
#include "text/backlog.h"
#include "text/font.h"

namespace velmarin {
namespace {

std::vector<std::string> Pages(const Engine &e) { return {e.text.game.log.pages.begin(), e.text.game.log.pages.end()}; }
std::vector<std::string> Tags(const Engine &e) { return {e.text.game.log.tags.begin(), e.text.game.log.tags.end()}; }

struct Row {
	const char *name;
	int32_t maxPages;
	std::function<void(Engine &)> steps;
	std::vector<std::string> pages, tags;
	std::string current;
};

TEST(PageLog, CommitTrimAndTagRules) {
	const Row rows[] = {
	    {"a page committed twice is stored once",
	     16,
	     [](Engine &e) {
		     LogBytes(e, "ab");
		     CommitPage(e);
		     CommitPage(e);
	     },
	     {"ab"},
	     {},
	     ""},
	    {"an empty page is never stored", 16, [](Engine &e) { CommitPage(e); }, {}, {}, ""},
	    {"a logged byte clears the committed flag",
	     16,
	     [](Engine &e) {
		     LogBytes(e, "a");
		     CommitPage(e);
		     LogBytes(e, "b");
		     CommitPage(e);
	     },
	     {"a", "b"},
	     {},
	     ""},
	    // Five pages kept to three: the two oldest go, each with the oldest tag.
	    {"trimmed to maxkaisoupage with a tag per page",
	     3,
	     [](Engine &e) {
		     for (const char *t : {"t1", "t2", "t3", "t4", "t5"}) AddTag(e, t);
		     for (const char *p : {"1", "2", "3", "4", "5"}) {
			     LogBytes(e, p);
			     CommitPage(e);
		     }
	     },
	     {"3", "4", "5"},
	     {"t3", "t4", "t5"},
	     ""},
	    {"below 0 counts as 0",
	     -5,
	     [](Engine &e) {
		     AddTag(e, "t");
		     LogBytes(e, "x");
		     CommitPage(e);
		     LogBytes(e, "y");
	     },
	     {},
	     {},
	     "y"},
	    {"nothing is logged or committed while off",
	     16,
	     [](Engine &e) {
		     LogBytes(e, "a");
		     CmdLookbackoff(e);
		     LogBytes(e, "b");
		     CommitPage(e);
	     },
	     {},
	     {},
	     "a"},
	    {"lookbackflush empties all, then commits",
	     16,
	     [](Engine &e) {
		     LogBytes(e, "a");
		     CommitPage(e);
		     AddTag(e, "t");
		     LogBytes(e, "b");
		     CmdLookbackflush(e);
		     CommitPage(e);
	     },
	     {},
	     {},
	     ""},
	    // A loaded slot of four pages with maxkaisoupage 2: the two newest.
	    {"a loaded backlog keeps the newest pages",
	     2,
	     [](Engine &e) {
		     AddTag(e, "old");
		     LogBytes(e, "current");
		     RestoreBacklogPages(e, {"1", "2", "3", "4"});
	     },
	     {"3", "4"},
	     {},
	     ""},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		auto e = std::make_unique<Engine>();
		e->text.backlog.maxPages = row.maxPages;
		row.steps(*e);
		EXPECT_EQ(Pages(*e), row.pages);
		EXPECT_EQ(Tags(*e), row.tags);
		EXPECT_EQ(e->text.game.log.currentPage, row.current);
	}
}

TEST(PageLog, TagsAreCappedOldestFirst) {
	auto e = std::make_unique<Engine>();
	for (size_t i = 0; i < kMaxTags + 2; ++i) AddTag(*e, std::to_string(i));
	ASSERT_EQ(e->text.game.log.tags.size(), kMaxTags);
	EXPECT_EQ(e->text.game.log.tags.front(), "2");
	EXPECT_EQ(GetTag(*e, 1), std::to_string(kMaxTags + 1));
}

TEST(PageLog, GettersCountFromTheNewest) {
	auto e = std::make_unique<Engine>();
	for (const char *p : {"old", "new"}) {
		LogBytes(*e, p);
		CommitPage(*e);
	}
	LogBytes(*e, "now");
	AddTag(*e, "first");
	AddTag(*e, "second");
	const struct {
		int64_t n;
		const char *page, *tag;
	} rows[] = {{-1, "", ""}, {0, "now", ""}, {1, "new", "second"}, {2, "old", "first"}, {3, "", ""}, {1LL << 40, "", ""}};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.n);
		EXPECT_EQ(GetPage(*e, r.n), r.page);
		EXPECT_EQ(GetTag(*e, r.n), r.tag);
	}
}

// The viewer's page: cells of two bytes from the window's cell (0, 0), a
// line feed or '\' only where a cell starts, no wrapping, and a cell that
// does not lie wholly inside the window left out.
struct Ink {
	const TextLayer &l;
	bool Any(int x1, int y1, int x2, int y2) const {  // [x1, x2) x [y1, y2)
		for (int y = y1; y < y2; ++y)
			for (int x = x1; x < x2; ++x)
				if (l.coverage[static_cast<size_t>(l.height - 1 - y) * l.width + x]) return true;
		return false;
	}
};

std::unique_ptr<Engine> ViewerEngine() {
	auto e = std::make_unique<Engine>();
	e->app.screenWidth = 320;
	e->app.screenHeight = 240;
	e->fonts.pinnedFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
	SetKinsokuDefaults(e->text.window);
	SetInitialTextWindow(*e);
	ResetTextWindow(*e);
	TextWindow::Game &g = e->text.window.game;
	g.textLeft = 10, g.textTop = 10, g.glyphWidth = g.glyphHeight = 20, g.pitchX = 20, g.pitchY = 24;
	g.x1 = 0, g.y1 = 0, g.x2 = 99, g.y2 = 200;
	return e;
}

TEST(BacklogPage, CellsLinesAndTheWindowEdge) {
	auto e = ViewerEngine();
	// Cells at x = 10, 30, 50, 70 fit (70 + 20 < 99); the fifth, at 90, does not.
	WriteBacklogPage(*e, Sj("あいうえおかき"));
	Ink ink{e->text.backlogLayer};
	for (int x : {10, 30, 50, 70}) {
		SCOPED_TRACE(x);
		EXPECT_TRUE(ink.Any(x, 10, x + 20, 30));
	}
	EXPECT_FALSE(ink.Any(90, 0, 320, 240));
	EXPECT_FALSE(ink.Any(0, 30, 320, 240));  // no wrapping onto a second line

	// A line feed and a '\' start lines at the left, 24 pixels lower each.
	WriteBacklogPage(*e, Sj("あ\nい\\う"));
	Ink lines{e->text.backlogLayer};
	for (int y : {10, 34, 58}) {
		SCOPED_TRACE(y);
		EXPECT_TRUE(lines.Any(10, y, 30, y + 20));
		EXPECT_FALSE(lines.Any(30, y, 99, y + 20));
	}

	// "A\\" is one cell: its second byte starts no line, so い is the second cell.
	WriteBacklogPage(*e, std::string("A\\") + Sj("い"));
	Ink pair{e->text.backlogLayer};
	EXPECT_TRUE(pair.Any(30, 10, 50, 30));
	EXPECT_FALSE(pair.Any(0, 34, 320, 240));
}

}  // namespace
}  // namespace velmarin
