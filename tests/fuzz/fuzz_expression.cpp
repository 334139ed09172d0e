// The expression and operand readers on one statement. Input: one byte that
// chooses the reader, then the operand text (a line feed and the NUL end are
// added, as the script loader ends every script).
#include <memory>

#include "app/engine.h"
#include "common/fatal.h"
#include "harness.h"
#include "script/operands.h"
#include "script/script_text.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(expression) {
	if (size < 1) return 0;
	auto e = std::make_unique<Engine>();
	ScriptText &s = e->script;
	s.text.assign(reinterpret_cast<const char *>(data + 1), size - 1);
	s.text += '\n';
	s.text += '\0';
	s.labels.push_back({0, "start"});
	s.labelRow["start"] = 0;
	// ?1[3][4] for the array readers, a string to index.
	ArrayDef a;
	a.number = 1;
	a.bounds = {3, 4};
	a.elements.assign(20, 7);
	e->vars.arrays.push_back(a);
	e->vars.string[1] = "abc";
	e->vars.numeric[2] = 4095;
	std::string scratch;
	try {
		switch (data[0] % 8) {
		case 0: ReadExpression(*e); break;
		case 1: ReadStringExpr(*e, scratch); break;
		case 2: ReadNumericTerm(*e); break;
		case 3: ReadLabelName(*e); break;
		case 4: {
			Token t;
			ReadToken(s, t);
			FUZZ_CHECK(t.length <= kMaxTokenLength);
			ExpectComma(s);
			ReadExpression(*e);
			ExpectComma(s);
			ReadStringExpr(*e);
			break;
		}
		case 5:
			if (ReadNumericVarRef(*e) < 0) ReadStringVarRef(*e);
			break;
		case 6: ParseColour(std::string_view(s.text).substr(0, 6)); break;
		case 7: ReadStringOperand(*e, scratch); break;
		}
	} catch (const FatalError &) {
	}
	FUZZ_CHECK(s.pos >= 0 && s.pos <= s.Length());
	return 0;
}
