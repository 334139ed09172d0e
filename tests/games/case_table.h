// tests/games/case_table.h: end-to-end cases kept as rows of a table, for the
// many cases whose whole run is one fatal report (exit 1).
//
// A table is a file `<area>/fatal.cases`; each row is a case named
// game/<area>/<row name> in ctest, run exactly as a case folder would be:
//
//   # comment lines (only outside a row's script)
//   args: --print-text --auto-click 1      the options of every row below
//   == atoi-needs-variable                 a row: its name,
//   *define                                its script (UTF-8, every line up to "->"),
//   game
//   *start
//   atoi $0,"5"
//   -> {"type":"fatal",...}                and the one line the engine must print
//
// Inside a row an "args: ..." line right after the "==" line gives that row its
// own options ("args:" alone: none). A row's expected exit code is 1.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace velmarin::test {

struct CaseRow {
	std::string name;
	std::string args;      // one line of options
	std::string script;    // UTF-8, every line ended by '\n'
	std::string expected;  // the one JSON line, without its '\n'
	size_t expectedLine = 0;  // 0-based line of "-> " in the table
};

// Reads every row; false with a reason naming the table and line on a malformed table.
bool ReadCaseTable(const std::filesystem::path &table, std::vector<CaseRow> &rows, std::string &why);

// Writes the row as a case folder (script.txt, args, expected.jsonl, exit).
void WriteRowAsCase(const CaseRow &row, const std::filesystem::path &folder);

// After a deliberate change: replaces the row's expected line with `line`
// (written whole, under a lock file beside the runs so rows bless in parallel).
bool BlessRow(const std::filesystem::path &table, const std::string &rowName, const std::string &line,
              const std::filesystem::path &lockFile, std::string &why);

}  // namespace velmarin::test
