// Decoded statements: which statements get a decoded form, and that a run
// from the forms reads nothing from the text (the text, changed under them,
// is not seen). The end-to-end cases run every case with and without them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/engine.h"
#include "script/executor.h"
#include "script/statement_cache.h"

namespace velmarin {
namespace {

std::unique_ptr<Engine> GameWithScript(const std::string &text) {
	auto e = std::make_unique<Engine>();
	e->script.text = text + '\n' + '\0';
	BuildLabelIndex(e->script);
	GotoLabel(e->script, "start");
	return e;
}

void RunToEnd(Engine &e) {
	try {
		RunStatements(e, false);
	} catch (const ProcessExit &) {
	}
}

// The decoded form made for the statement that starts with `statement`
// (a leading line feed, not part of it, makes the match unique).
const DecodedStatement *FormOf(Engine &e, const std::string &statement) {
	size_t at = e.script.text.find(statement);
	if (at != std::string::npos && statement[0] == '\n') ++at;
	auto it = e.exec.statementCache.forms.find(static_cast<int32_t>(at));
	return it == e.exec.statementCache.forms.end() ? nullptr : it->second.get();
}

TEST(StatementCache, LoopStatementsGetDecodedForms) {
	auto e = GameWithScript(
		"*start\nfor %0=1 to 3\nmov %1,%0*2+1 : add %2,%1 : sub %3,1 : mul %4,2 : div %5,3 : mod %6,5\n"
		"inc %7 : dec %8 : itoa $1,%0 : atoi %9,$1 : len %10,$1 : mid $2,$1,0,1 : cmp %11,$1,\"2\"\n"
		"if %0 == 2 && $1 != \"x\" gosub *sub\nnotif %0 < 2 goto *next\n*next\nmov3 %20,1,2,3\nnext\nend\n"
		"*sub\nreturn\n");
	RunToEnd(*e);
	for (const char *statement : {"for ", "mov %1", "add ", "sub ", "mul ", "div ", "mod ", "inc ", "dec ", "itoa ",
	                              "atoi ", "len ", "mid ", "cmp ", "if ", "notif ", "gosub ", "goto ", "mov3 ",
	                              "\nnext", "return"})
		EXPECT_NE(FormOf(*e, statement), nullptr) << statement;
	EXPECT_EQ(e->vars.numeric[2], 3 + 5 + 7);  // %1 = 2i + 1 for i = 1, 2, 3
	EXPECT_EQ(e->vars.numeric[7], 3);
}

TEST(StatementCache, ASecondRunReadsNothingFromTheText) {
	// After a first run has made the forms, the add's operand is changed in
	// the text: the forms still add 5, the text readers add 9.
	for (bool decoded : {true, false}) {
		auto e = GameWithScript("*start\nfor %0=1 to 3\nadd %1,5\nnext\nend\n");
		e->exec.decodeStatements = decoded;
		RunToEnd(*e);
		EXPECT_EQ(e->vars.numeric[1], 15);
		e->script.text[e->script.text.find("5\n")] = '9';
		e->vars.numeric[1] = 0;
		GotoLabel(e->script, "start");
		RunToEnd(*e);
		EXPECT_EQ(e->vars.numeric[1], decoded ? 15 : 27) << decoded;
	}
}

TEST(StatementCache, OffReadsEveryStatementFromTheText) {
	auto e = GameWithScript("*start\nfor %0=1 to 3\nadd %1,5\nnext\nend\n");
	e->exec.decodeStatements = false;
	RunToEnd(*e);
	EXPECT_TRUE(e->exec.statementCache.forms.empty());
	EXPECT_EQ(e->vars.numeric[1], 15);
}

}  // namespace
}  // namespace velmarin
