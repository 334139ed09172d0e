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
#include "text/backlog.h"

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
		{"a page committed twice is stored once", 16,
		 [](Engine &e) {
			 LogBytes(e, "ab");
			 CommitPage(e);
			 CommitPage(e);
		 },
		 {"ab"}, {}, ""},
		{"an empty page is never stored", 16, [](Engine &e) { CommitPage(e); }, {}, {}, ""},
		{"a logged byte clears the committed flag", 16,
		 [](Engine &e) {
			 LogBytes(e, "a");
			 CommitPage(e);
			 LogBytes(e, "b");
			 CommitPage(e);
		 },
		 {"a", "b"}, {}, ""},
		// Five pages kept to three: the two oldest go, each with the oldest tag.
		{"trimmed to maxkaisoupage with a tag per page", 3,
		 [](Engine &e) {
			 for (const char *t : {"t1", "t2", "t3", "t4", "t5"}) AddTag(e, t);
			 for (const char *p : {"1", "2", "3", "4", "5"}) {
				 LogBytes(e, p);
				 CommitPage(e);
			 }
		 },
		 {"3", "4", "5"}, {"t3", "t4", "t5"}, ""},
		{"below 0 counts as 0", -5,
		 [](Engine &e) {
			 AddTag(e, "t");
			 LogBytes(e, "x");
			 CommitPage(e);
			 LogBytes(e, "y");
		 },
		 {}, {}, "y"},
		{"nothing is logged or committed while off", 16,
		 [](Engine &e) {
			 LogBytes(e, "a");
			 CmdLookbackoff(e);
			 LogBytes(e, "b");
			 CommitPage(e);
		 },
		 {}, {}, "a"},
		{"lookbackflush empties all, then commits", 16,
		 [](Engine &e) {
			 LogBytes(e, "a");
			 CommitPage(e);
			 AddTag(e, "t");
			 LogBytes(e, "b");
			 CmdLookbackflush(e);
			 CommitPage(e);
		 },
		 {}, {}, ""},
		// A loaded slot of four pages with maxkaisoupage 2: the two newest.
		{"a loaded backlog keeps the newest pages", 2,
		 [](Engine &e) {
			 AddTag(e, "old");
			 LogBytes(e, "current");
			 RestoreBacklogPages(e, {"1", "2", "3", "4"});
		 },
		 {"3", "4"}, {}, ""},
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

}  // namespace
}  // namespace velmarin
