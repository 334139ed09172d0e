// The checker's reading of statements: a label or file missed where an
// operand starts, a condition read too far (taking the command after it for
// part of it) or a statement split at a ':' inside a string would hide real
// problems or invent false ones.
#include <gtest/gtest.h>

#include "app/engine.h"
#include "common/sjis.h"
#include "diagnostics/checker.h"
#include "support/temp_folder.h"

namespace velmarin {
namespace {

using test::InTempFolder;

std::string Kinds(Engine &e, const std::string &body) {
	std::string text = Sj("*define\ndefsub uc\ngame\n*start\n*there\n*uc\n" + body + "\n");
	ScriptText &s = e.script;
	s = ScriptText{};
	s.text = text + '\n';
	s.fileEnds[0] = static_cast<int32_t>(text.size());
	for (int n = 1; n < kFileSlots; ++n) {
		s.fileEnds[n] = static_cast<int32_t>(s.text.size());
		s.text += '\n';
	}
	s.text += '\0';
	s.slotNames[0] = "0.txt";
	BuildLineTable(s);
	std::string out;
	for (const CheckProblem &p : CheckScript(e)) out += (out.empty() ? "" : " ") + p.kind + ":" + ToUtf8(p.name);
	return out;
}

class Checker : public InTempFolder {};

TEST_F(Checker, ReadsStatementsAsTheExecutorMeetsThem) {
	struct Case {
		const char *body;
		const char *problems;
	};
	const Case cases[] = {
		{"goto *there", ""},
		{"goto *missing", "missing-label:missing"},
		{"goto * there", ""},                                      // blanks after the '*'
		{"gosub *THERE", ""},                                      // labels ignore case
		{"mov %1,2*3:goto *nope", "missing-label:nope"},           // '*' of a product is no label
		{"mesbox \"a:b\",\"t\":frob", "unknown-command:frob"},     // ':' inside a literal
		{"mov %1,1 ;goto *nope", ""},                              // a comment
		{"if %1 == 1 goto *nope", "missing-label:nope"},
		{"if %1==1 && lchk *gone mov %2,1", "missing-label:gone"},
		{"notif $1==\"x y\" frob", "unknown-command:frob"},       // blanks inside a literal
		{"if (%1+2)*3>4 goto *there", ""},
		{"labelexist *nowhere", ""},                              // asks, does not jump
		{"tablegoto %1,*there,*nope", "missing-label:nope"},
		{"テキスト*nope\\", ""},                                   // display text is not read
		{"uc 1", ""},
		{"_uc 1", "unknown-command:uc"},                           // '_' takes built-ins only
		{"defvoicevol 10", "define-only:defvoicevol"},
		{"versionstr \"a\",\"b\"", "define-only:versionstr"},      // not a v shorthand
		{"bg \"nofile.bmp\",1", "missing-file:nofile.bmp"},
		{"bg black,1:bg \"#ff0000\",1", ""},
		{"ld c,\":a/2,100,0;pic.bmp\",1", "missing-file:pic.bmp"},
		{"lsp 1,\":s/20,20,0;#ffffff字\",0,0", ""},
		{"play \"*2\"", ""},
		{"mvhello", "missing-file:voice\\hello.mp3"},
		{"*there2 goto *none", "missing-label:none"},              // the rest of a label line
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.body);
		Engine e;
		EXPECT_EQ(Kinds(e, c.body), c.problems);
	}
}

}  // namespace
}  // namespace velmarin
