// The keyword table: a keyword registered under a misspelt name, twice, or
// with the wrong scope would make scripts fail only in the one mode.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "unit/script/keyword_list.h"
#include "script/keywords.h"

namespace velmarin {
namespace {

TEST(Keywords, EveryRegisteredKeywordIsKnownOnceWithItsScope) {
	std::set<std::string> all(std::begin(test::kAllKeywords), std::end(test::kAllKeywords));
	std::set<std::string> defineOnly(std::begin(test::kDefineOnlyKeywords), std::end(test::kDefineOnlyKeywords));
	std::set<std::string> seen;
	for (auto table : AllKeywordTables()) {
		for (const KeywordEntry &k : table) {
			SCOPED_TRACE(k.name);
			EXPECT_TRUE(all.count(k.name)) << "not a keyword of the engine";
			EXPECT_TRUE(seen.insert(k.name).second) << "registered twice";
			bool expectDefineOnly = defineOnly.count(k.name) != 0;
			EXPECT_EQ(k.scope == KeywordScope::DefineOnly, expectDefineOnly);
			EXPECT_NE(k.handler, nullptr);
		}
	}
}

TEST(Keywords, DefineOnlyKeywordsAreFoundOnlyInDefineMode) {
	for (auto table : AllKeywordTables()) {
		for (const KeywordEntry &k : table) {
			SCOPED_TRACE(k.name);
			EXPECT_EQ(FindKeyword(k.name, true), &k);
			EXPECT_EQ(FindKeyword(k.name, false), k.scope == KeywordScope::DefineOnly ? nullptr : &k);
		}
	}
	EXPECT_EQ(FindKeyword("mesbox2", true), nullptr);
}

}  // namespace
}  // namespace velmarin
