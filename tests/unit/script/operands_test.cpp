// Operand readers that no end-to-end case reaches directly: colours, the
// row-major place of an array element, and reading literals without copying.
// Counting allocations means replacing operator new; g++ then warns at
// every inlined delete, wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/engine.h"
#include "common/fatal.h"
#include "script/executor.h"
#include "script/operands.h"

namespace {
std::atomic<long> gAllocations{0};
}

void *operator new(std::size_t n) {
	++gAllocations;
	if (void *p = std::malloc(n ? n : 1)) return p;
	throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace velmarin {
namespace {

std::unique_ptr<Engine> EngineWithScript(const std::string &text) {
	auto e = std::make_unique<Engine>();
	e->script.text = text + '\n' + '\0';
	e->script.pos = 0;
	return e;
}

TEST(Operands, ParseColourReadsSixHexDigits) {
	EXPECT_EQ(ParseColour("75fe1b"), 0x75FE1B);
	EXPECT_EQ(ParseColour("FFFFFFzz"), 0xFFFFFF);  // bytes after the sixth are not looked at
	EXPECT_THROW(ParseColour("12345g"), FatalError);
	EXPECT_THROW(ParseColour("123"), FatalError);
}

TEST(Operands, ArrayOffsetIsIndexTimesLaterDimensions) {
	auto e = EngineWithScript("1[1][2]");
	ArrayDef a;
	a.number = 1;
	a.bounds = {2, 3};
	a.elements.assign(12, 0);
	e->vars.arrays.push_back(a);
	ArrayElementRef ref = ReadArrayRef(*e);
	EXPECT_EQ(ref.offset, 1u * 4 + 2);
	e->script.text = std::string("1[2]\n") + '\0';
	e->script.pos = 0;
	ArrayElementRef row = ReadArrayRef(*e, true);
	EXPECT_EQ(row.offset, 2u * 4);  // the row form starts the row of the last dimension
}

TEST(Operands, APlainLiteralIsReadWithoutAllocating) {
	auto e = EngineWithScript("\"a literal operand\", 12345, \"x\"");
	std::string scratch;
	long before = gAllocations.load();
	std::string_view v = ReadStringExpr(*e, scratch);
	ExpectComma(e->script);
	int32_t n = ReadExpression(*e);
	ExpectComma(e->script);
	std::string_view w = ReadStringOperand(*e, scratch);
	long after = gAllocations.load();
	EXPECT_EQ(v, "a literal operand");
	EXPECT_EQ(n, 12345);
	EXPECT_EQ(w, "x");
	EXPECT_EQ(after - before, 0);
}

// Runs a loop of command statements to its `end` and counts allocations.
long AllocationsForLoop(int iterations, bool decoded) {
	auto e = EngineWithScript("*start\nfor %0=1 to " + std::to_string(iterations) +
	                          "\nmov %1,%0 : add %2,%1\nif %2 > 100 mov %2,0\ngoto *a_rather_long_label_name\n"
	                          "*a_rather_long_label_name\ngosub *sub\nmov $1,\"a literal\" : _mov %3,?0[1]\nnext\nend\n"
	                          "*sub\nreturn\n");
	ArrayDef a;
	a.number = 0;
	a.bounds = {3};
	a.elements.assign(4, 0);
	e->vars.arrays.push_back(a);
	e->exec.decodeStatements = decoded;
	BuildLabelIndex(e->script);
	GotoLabel(e->script, "start");
	long before = gAllocations.load();
	try {
		RunStatements(*e, false);
	} catch (const ProcessExit &) {
	}
	return gAllocations.load() - before;
}

// Read from the text and run from their decoded forms. A statement's form is
// made (allocated) when it first runs, so both loops run every statement:
// from 14 iterations on the sum passes 100 and the if's mov runs too.
TEST(Statements, CommandStatementsDoNotAllocate) {
	for (bool decoded : {false, true}) {
		AllocationsForLoop(1, decoded);  // the keyword table and the label log fill once
		long few = AllocationsForLoop(20, decoded);
		long many = AllocationsForLoop(1000, decoded);
		EXPECT_EQ(few, many) << (decoded ? "decoded" : "text");
	}
}

}  // namespace
}  // namespace velmarin
