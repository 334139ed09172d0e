// script/file_commands.cpp: files and labels, and the one CSV file.
//
// [SECTION] Finding and reading files
// [SECTION] File and label commands
// [SECTION] CSV
#include "script/file_commands.h"

#include <filesystem>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "resources/member_stream.h"
#include "script/command_targets.h"
#include "script/operands.h"
#include "script/strings.h"

namespace velmarin {

// [SECTION] Finding and reading files


namespace {


std::optional<std::string> PlainFile(std::string_view nameSjis) {
	std::optional<std::string> path = platform::ResolveGameFile(nameSjis);
	std::error_code ec;
	if (path && std::filesystem::is_regular_file(*path, ec)) return path;
	return std::nullopt;
}

// A plain file's bytes, else (in archive mode) the member's, read into
// memory, else a member of the archives that `arc` names, extracted to a
// uniquely named temporary file; nothing when none exists.
std::optional<std::string> ReadGameFile(Engine &e, const std::string &nameSjis) {
	if (std::optional<std::string> path = PlainFile(nameSjis)) return platform::ReadWholeFile(*path);
	if (e.archives.archiveMode) {
		if (std::optional<MemberLocation> where = LocateMember(e, nameSjis)) {
			std::vector<uint8_t> bytes = ReadMember(e, *where, nameSjis);
			return std::string(bytes.begin(), bytes.end());
		}
	}
	if (e.archives.pluginArchives.empty()) return std::nullopt;
	std::optional<ExtractedFile> file = ExtractMember(e, nameSjis);
	if (!file) return std::nullopt;
	return platform::ReadWholeFile(file->hostPath);  // the file goes when `file` does
}

}  // namespace

// [SECTION] File and label commands

void CmdFileexist(Engine &e) {
	int32_t var = NumericTarget(e, "fileexistの第一引数は数字変数です。", "エラー");
	ExpectComma(e.script);
	std::string name = ReadStringExpr(e);
	bool found = PlainFile(name) || (e.archives.archiveMode && LocateMember(e, name));
	NumericVar(e.vars, var) = found ? 1 : 0;
}

void CmdLabelexist(Engine &e) {
	int32_t var = NumericTarget(e, "labelexistの第一引数は数字変数です。", "エラー");
	ExpectComma(e.script);
	std::string label = ReadLabelName(e);
	NumericVar(e.vars, var) = LabelExists(e.script, label) ? 1 : 0;
}

void CmdReadfile(Engine &e) {
	int32_t var = StringTarget(e, "readfileの第一引数は文字変数です。");
	ExpectComma(e.script);
	std::string name = ReadStringExpr(e);
	std::optional<std::string> bytes = ReadGameFile(e, name);
	if (!bytes) return;  // no such file: the variable keeps its value
	// Strings are text: the value ends at the first NUL byte.
	size_t nul = bytes->find('\0');
	if (nul != std::string::npos) bytes->resize(nul);
	StringVar(e.vars, var) = std::move(*bytes);
}

void CmdFilecreate(Engine &e) {
	std::string name = ReadStringExpr(e);
	RefuseNameOutsideGame(name);
	// Our choice: a file that cannot be created is a fatal error.
	if (!platform::WriteWholeFile(platform::GamePathForWrite(name), {})) ReportFatal(Sj("エラー"), SjFormat("ファイル%sを作成できません。", name.c_str()));
}

void CmdFileremove(Engine &e) {
	std::string name = ReadStringExpr(e);
	RefuseNameOutsideGame(name);
	if (std::optional<std::string> path = PlainFile(name)) platform::RemoveFile(*path);
}

// [SECTION] CSV

namespace {

// Ends the CSV file; for a written file, whether it replaced its target.
bool FinishCsv(CsvFile &csv) {
	bool ok = true;
	if (csv.out) {
		ok = !csv.writeFailed && std::fflush(csv.out) == 0 && !std::ferror(csv.out);
		ok = std::fclose(csv.out) == 0 && ok;
		if (ok) ok = platform::ReplaceWithFile(csv.tempPath, csv.targetPath);
		else platform::DiscardFileBeside(csv.tempPath);
	}
	csv = CsvFile{};
	return ok;
}

[[noreturn]] void NotOpen() { ReportFatalU8("エラー", "csvファイルを開いていません。"); }

void Scramble(std::string &bytes) {
	for (char &c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleKeyDat);
}

bool NextByte(CsvFile &csv, uint8_t &b) {
	if (!csv.readMode || csv.readPos >= csv.data.size()) {
		csv.atEnd = true;
		return false;
	}
	b = static_cast<uint8_t>(csv.data[csv.readPos++]);
	return true;
}

// The next field: up to ',' or a line feed (both consumed) or the end of the
// file. Carriage returns are dropped, and for a number also tabs and spaces.
std::string ReadField(CsvFile &csv, bool number) {
	std::string field;
	uint8_t b;
	while (NextByte(csv, b)) {
		if (b == ',' || b == '\n') break;
		if (b == '\r' || (number && (b == ' ' || b == '\t'))) continue;
		field += static_cast<char>(b);
		if (IsSjisLead(b) && NextByte(csv, b)) field += static_cast<char>(b);
	}
	return field;
}

// One csvwrite item as text.
std::string WriteItem(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	uint8_t b = s.Peek();
	if (b == '%' || b == '+' || b == '-' || (b >= '0' && b <= '9')) return std::to_string(ReadExpression(e));
	if (b == '"' || b == '$') return ReadStringExpr(e);
	Token name;
	ReadToken(s, name);
	if (!name.Empty()) {
		if (const std::string *text = e.vars.stringAliases.Find(name.View())) return *text;
		if (const int32_t *value = e.vars.numericAliases.Find(name.View())) return std::to_string(*value);
	}
	ReportFatalU8("エラー", "csvwriteの指定が間違っています。");
}

// Items separated by commas, until no comma follows.
template <typename Item>
void ForEachItem(Engine &e, Item item) {
	item();
	for (;;) {
		SkipBlanks(e.script);
		if (e.script.Peek() != ',') return;
		ExpectComma(e.script);
		item();
	}
}

}  // namespace

void CloseCsvFile(Engine &e) {
	std::string name = e.csv.name;
	// Our choice: a written file that cannot be completed is a fatal error.
	if (!FinishCsv(e.csv)) ReportFatal(Sj("エラー"), SjFormat("csvファイル%sを書き込めません。", name.c_str()));
}

void CloseCsvFileAtShutdown(Engine &e) {
	std::string name = e.csv.name;
	if (!FinishCsv(e.csv))
		std::fprintf(stderr, "velmarin: the CSV file %s could not be written\n", ToUtf8(name).c_str());
}

void CmdCsvopen(Engine &e) {
	if (e.csv.open) ReportFatalU8("エラー", "CSVファイルを二つ同時に開こうとしました。");
	std::string name = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string mode = LowerAscii(ReadStringExpr(e));
	CsvFile csv;
	csv.name = name;
	csv.scrambled = mode == "rc" || mode == "wc";
	if (mode == "r" || mode == "rc") {
		// Mended: a member of an archive is read into memory, not extracted to
		// a temporary file that another reader may overwrite.
		std::optional<std::string> bytes = ReadGameFile(e, name);
		if (!bytes) ReportFatalU8("エラー", "csvファイルが開けません。");
		csv.readMode = true;
		csv.data = std::move(*bytes);
		if (csv.scrambled) Scramble(csv.data);
	} else if (mode == "w" || mode == "wc") {
		RefuseNameOutsideGame(name);
		csv.targetPath = platform::GamePathForWrite(name);
		csv.out = platform::CreateFileBeside(csv.targetPath, csv.tempPath);
		if (!csv.out) ReportFatalU8("エラー", "csvファイルが開けません。");
		csv.firstRecord = true;
	} else {
		// Our choice: a mode other than r, rc, w and wc opens nothing.
		ReportFatalU8("エラー", "csvファイルが開けません。");
	}
	csv.open = true;
	e.csv = std::move(csv);
}

void CmdCsvclose(Engine &e) { CloseCsvFile(e); }

void CmdCsvread(Engine &e) {
	if (!e.csv.open) NotOpen();
	ForEachItem(e, [&] {
		SkipBlanks(e.script);
		uint8_t mark = e.script.Peek();
		if (mark == '$') {
			int32_t var = ReadStringVarRef(e);
			StringVar(e.vars, var) = ReadField(e.csv, false);
		} else if (mark == '%') {
			int32_t var = ReadNumericVarRef(e);
			NumericVar(e.vars, var) = ParseLeadingDecimal(ReadField(e.csv, true));
		} else {
			ReportFatalU8("エラー", "csvreadの指定が間違っています。");
		}
	});
	e.calls.resultValue = 0;
	ApplyLimits(e.vars);
}

void CmdCsveof(Engine &e) {
	int32_t var = NumericTarget(e, "csveofの第一引数は数字変数です。");
	// Our choice: asking with no CSV file open is a fatal error.
	if (!e.csv.open) NotOpen();
	SetNumericLimited(e.vars, var, e.csv.atEnd ? 1 : 0);
}

void CmdCsvwrite(Engine &e) {
	if (!e.csv.open) NotOpen();
	std::string record = e.csv.firstRecord ? "" : "\r\n";
	e.csv.firstRecord = false;
	bool first = true;
	// Kept: no quoting or escaping; a text holding ',' reads back as two fields.
	ForEachItem(e, [&] {
		if (!first) record += ',';
		first = false;
		record += WriteItem(e);
	});
	if (!e.csv.out) return;  // opened for reading: nothing is written
	if (e.csv.scrambled) Scramble(record);
	if (std::fwrite(record.data(), 1, record.size(), e.csv.out) != record.size()) e.csv.writeFailed = true;
}

}  // namespace velmarin
