// tests/games/case_table.cpp: reading, writing out and blessing table rows.
#include "case_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace velmarin::test {
namespace {

// Parses a text table into rows, unpacks a row into a folder of files, and replaces one row's
// expected line in place. Parsing records the index of each expected line. The replacing step
// parses the table under a lock, rereads its raw lines and overwrites the line at that index, so
// comments and other rows keep their text.
std::vector<std::string> TableLines(const fs::path &table, bool &ok) {
	std::ifstream in(table, std::ios::binary);
	ok = static_cast<bool>(in);
	std::vector<std::string> lines;
	std::string line;
	while (std::getline(in, line)) lines.push_back(line);
	return lines;
}

bool StartsWith(const std::string &s, const char *prefix) { return s.rfind(prefix, 0) == 0; }

// The line must start with "args:". With nothing but blanks after it the result is empty, which
// lets a row clear the table's default options.
std::string ArgsOf(const std::string &line) {
	std::string v = line.substr(5);  // after "args:"
	size_t first = v.find_first_not_of(' ');
	return first == std::string::npos ? "" : v.substr(first);
}

}  // namespace

// Appends to rows, so names already there count as duplicates, and rows parsed before a failure
// stay in it.
bool ReadCaseTable(const fs::path &table, std::vector<CaseRow> &rows, std::string &why) {
	bool ok = false;
	std::vector<std::string> lines = TableLines(table, ok);
	if (!ok) return why = "cannot read " + table.string(), false;
	auto fail = [&](size_t i, const std::string &what) {
		why = table.string() + ":" + std::to_string(i + 1) + ": " + what;
		return false;
	};
	std::string defaultArgs;
	for (size_t i = 0; i < lines.size(); ++i) {
		const std::string &l = lines[i];
		if (l.empty() || StartsWith(l, "#")) continue;
		if (StartsWith(l, "args:")) {
			defaultArgs = ArgsOf(l);
			continue;
		}
		if (!StartsWith(l, "== ")) return fail(i, "expected a row (\"== NAME\"), a comment or \"args:\"");
		CaseRow row;
		row.name = l.substr(3);
		if (row.name.empty() || row.name.find_first_of(" /\t") != std::string::npos)
			return fail(i, "a row name is one word without '/'");
		for (const CaseRow &r : rows)
			if (r.name == row.name) return fail(i, "a second row named " + row.name);
		row.args = defaultArgs;
		if (i + 1 < lines.size() && StartsWith(lines[i + 1], "args:")) row.args = ArgsOf(lines[++i]);
		auto isExpected = [](const std::string &line) { return line == "->" || StartsWith(line, "-> "); };
		// Blank lines and lines starting with "#" are script text here. For "== a" at index 1,
		// "game" at 2 and "-> {}" at 3, the loop stops with i at 3, and the outer loop resumes at
		// 4.
		for (++i; i < lines.size() && !isExpected(lines[i]); ++i) {
			if (StartsWith(lines[i], "== ")) return fail(i, "row " + row.name + " has no \"-> \" line");
			row.script += lines[i] + "\n";
		}
		if (i == lines.size()) return fail(i - 1, "row " + row.name + " has no \"-> \" line");
		if (row.script.empty()) return fail(i, "row " + row.name + " has no script");
		// Both "->" and "-> " give an empty expected line.
		row.expected = lines[i].size() > 3 ? lines[i].substr(3) : "";
		row.expectedLine = i;
		rows.push_back(std::move(row));
	}
	return true;
}

void WriteRowAsCase(const CaseRow &row, const fs::path &folder) {
	fs::create_directories(folder);
	std::ofstream(folder / "script.txt", std::ios::binary) << row.script;
	std::ofstream(folder / "args", std::ios::binary) << row.args << "\n";
	std::ofstream(folder / "expected.jsonl", std::ios::binary) << row.expected << "\n";
	std::ofstream(folder / "exit", std::ios::binary) << "1\n";
}

bool BlessRow(const fs::path &table, const std::string &rowName, const std::string &line, const fs::path &lockFile,
              std::string &why) {
	// The lock is a separate file because the rename below replaces the table, and a lock held on
	// the table would stay with the old file.
	int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
	if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
		if (lock >= 0) ::close(lock);
		return why = "cannot lock " + lockFile.string(), false;
	}
	std::vector<CaseRow> rows;
	bool ok = ReadCaseTable(table, rows, why);
	size_t at = 0;
	bool found = false;
	for (const CaseRow &r : rows)
		if (r.name == rowName) at = r.expectedLine, found = true;
	// A parse failure keeps the reason ReadCaseTable gave.
	if (ok && !found) ok = false, why = table.string() + " has no row " + rowName;
	if (ok) {
		std::vector<std::string> lines = TableLines(table, ok);
		lines[at] = "-> " + line;
		// The temporary file sits beside the table, so the rename replaces it in one step and
		// readers see either the old table or the new one.
		fs::path temp = table.string() + ".bless";
		{
			std::ofstream out(temp, std::ios::binary);
			for (const std::string &l : lines) out << l << "\n";
			// Flushing first makes a failed buffered write show in the stream state before the
			// table is replaced.
			out.flush();
			ok = static_cast<bool>(out);
		}
		std::error_code ec;
		if (ok) fs::rename(temp, table, ec);
		if (!ok || ec) ok = false, why = "cannot write " + table.string();
	}
	::flock(lock, LOCK_UN);
	::close(lock);
	return ok;
}

}  // namespace velmarin::test
