// Nested operands in a damaged script: each reader stops at its nesting limit
// with its own syntax error instead of overflowing the stack (a crash), and
// parentheses are matched in one pass. Lines of the script have no length
// limit, so a line of 60,000 '(' reaches these readers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "script/operands.h"

namespace velmarin {
namespace {

std::unique_ptr<Engine> EngineWithScript(const std::string &text) {
	auto e = std::make_unique<Engine>();
	e->script.text = text + '\n' + '\0';
	e->script.pos = 0;
	return e;
}

std::string Repeat(const std::string &s, int n) {
	std::string out;
	for (int i = 0; i < n; ++i) out += s;
	return out;
}

struct DeepCase {
	const char *what;
	std::string operand;
	bool numeric;
	const char *title;
	const char *message;
};

TEST(ReaderNesting, TooDeepIsTheReadersSyntaxError) {
	const DeepCase cases[] = {
		{"variable of a variable", Repeat("%", 200000) + "0", true, "構文エラー", "数字がくるべきところに数字がありません。"},
		{"array index", Repeat("?0[", 50000) + "0" + Repeat("]", 50000), true, "構文エラー",
		 "数字がくるべきところに数字がありません。"},
		{"parentheses", Repeat("(", 200000) + "1" + Repeat(")", 200000), true, "エラー", "式が間違っています"},
		{"60000 parentheses", Repeat("(", 60000) + "1" + Repeat(")", 60000), true, "エラー", "式が間違っています"},
		{"file condition", Repeat("(", 100000) + "\"a\"", false, "エラー",
		 "ファイル文字列指定は(\"ファイル名\")という形式です。"},
	};
	for (const DeepCase &c : cases) {
		SCOPED_TRACE(c.what);
		auto e = EngineWithScript(c.operand);
		ArrayDef a;
		a.number = 0;
		a.bounds = {10};
		a.elements.assign(11, 0);
		e->vars.arrays.push_back(a);
		try {
			if (c.numeric) ReadExpression(*e);
			else ReadStringExpr(*e);
			ADD_FAILURE() << "no fatal error";
		} catch (const FatalError &f) {
			EXPECT_EQ(ToUtf8(f.title), c.title);
			EXPECT_EQ(ToUtf8(f.message), c.message);
		}
		// The levels held when the error was raised are given back.
		EXPECT_EQ(e->exec.readerNesting, 0);
	}
}

TEST(ReaderNesting, NestingWithinTheLimitReadsAsBefore) {
	auto e = EngineWithScript(Repeat("%", 200) + "0");
	e->vars.numeric[0] = 0;
	EXPECT_EQ(ReadExpression(*e), 0);

	// (((1+1)*2)*2)... 200 deep, then a second group beside it.
	std::string expr = Repeat("(", 200) + "1+1" + Repeat(")*1", 200) + "+(2*(3-1))*5";
	e = EngineWithScript(expr);
	EXPECT_EQ(ReadExpression(*e), 2 + 20);

	// Precedence inside and outside groups, and a group the script ended inside.
	e = EngineWithScript("2*(3+4)-10/(1+1)");
	EXPECT_EQ(ReadExpression(*e), 9);
	e = EngineWithScript("2*-3+(5--3)");  // kept: a sign is "0 -", so 2*-3 is -3 and 5--3 is 2
	EXPECT_EQ(ReadExpression(*e), -3 + 2);
	e = std::make_unique<Engine>();
	e->script.text = std::string("3*(1+2") + '\0';
	EXPECT_EQ(ReadExpression(*e), 9);

	auto arrays = EngineWithScript(Repeat("?0[", 200) + "0" + Repeat("]", 200));
	ArrayDef a;
	a.number = 0;
	a.bounds = {10};
	a.elements.assign(11, 0);
	arrays->vars.arrays.push_back(a);
	EXPECT_EQ(ReadExpression(*arrays), 0);
	EXPECT_EQ(arrays->exec.readerNesting, 0);
}

}  // namespace
}  // namespace velmarin
