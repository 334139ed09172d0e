// The fatal report names the file and line of a script position: a position
// on the first byte of a file belongs to that file, and a position past the
// last file (its empty slots or the final NUL) is reported at that file's end.
#include <gtest/gtest.h>

#include "script/script_text.h"

namespace velmarin {
namespace {

// Slots 0 ("ab\ncd\n" as 0.txt) and 2 ("ef\n" as 02.txt), slot 1 empty.
ScriptText TwoFiles() {
	ScriptText s;
	s.text = "ab\ncd\n";  // slot 0: offsets 0-5
	s.fileEnds[0] = 6;
	s.text += '\n';       // slot 1 (no file): offset 7 is its line feed
	s.fileEnds[1] = 7;
	s.text += '\n';
	s.text += "ef\n";     // slot 2: offsets 8-10
	s.fileEnds[2] = 11;
	s.text += '\n';
	for (int n = 3; n < kFileSlots; ++n) {
		s.fileEnds[n] = static_cast<int32_t>(s.text.size());
		s.text += '\n';
	}
	s.text += '\0';
	s.slotNames[0] = "0.txt";
	s.slotNames[2] = "02.txt";
	return s;
}

TEST(ReportLocation, NamesTheFileAndLineOfAPosition) {
	ScriptText s = TwoFiles();
	struct Case { int32_t pos; const char *file; int line; const char *context; };
	const Case cases[] = {
		{0, "0.txt", 1, ""},
		{4, "0.txt", 2, "ab\n>c"},
		{8, "02.txt", 1, "\n|\n|\n>"},            // the first byte of slot 2 is slot 2's
		{10, "02.txt", 1, "\n|\n|\n>ef"},
		{7, "01.txt", 1, "\n|cd\n|\n>"},          // an empty slot between files
		{30, "02.txt", 2, "\n|\n|ef\n>"},          // the empty slots after the last file
		{s.Length(), "02.txt", 2, "\n|\n|ef\n>"},  // running off the end
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.pos);
		ScriptLocation loc = LocateForReport(s, c.pos);
		EXPECT_EQ(loc.fileName, c.file);
		EXPECT_EQ(loc.line, c.line);
		EXPECT_EQ(loc.context, c.context);
	}
}

TEST(ReportLocation, ScrambledScriptCountsLinesFromItsStart) {
	ScriptText s;
	s.text = std::string("a\nb\nc\nd\n\n") + '\0';
	s.numberedFiles = false;
	s.scrambledName = "velmscn.dat";
	s.fileEnds.fill(0);
	s.fileEnds[kFileSlots - 1] = 16777215;
	ScriptLocation loc = LocateForReport(s, 6);
	EXPECT_EQ(loc.fileName, "velmscn.dat");
	EXPECT_EQ(loc.line, 4);
	EXPECT_EQ(loc.context, "\n|b\n|c\n>");
}

// The line table must give exactly what a scan of the script gives, at every
// position (a table that is off by one at a file's first byte, or past the
// last file, names the wrong line in every report and trace).
TEST(ReportLocation, LineTableAgreesWithAScanEverywhere) {
	ScriptText scanned = TwoFiles();
	ScriptText indexed = TwoFiles();
	BuildLineTable(indexed);
	ASSERT_FALSE(indexed.lineStarts.empty());
	for (int32_t p = 0; p <= indexed.Length(); ++p) {
		SCOPED_TRACE(p);
		ScriptPlace a = PlaceOf(scanned, p), b = PlaceOf(indexed, p);
		EXPECT_EQ(a.fileName, b.fileName);
		EXPECT_EQ(a.line, b.line);
		EXPECT_EQ(a.lineStart, b.lineStart);
		EXPECT_EQ(LocateForReport(scanned, p).context, LocateForReport(indexed, p).context);
	}
}

}  // namespace
}  // namespace velmarin
