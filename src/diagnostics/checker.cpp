// diagnostics/checker.cpp: the script checker.
//
// [SECTION] Modes and names
// [SECTION] Files
// [SECTION] The checks
// [SECTION] The run
#include "diagnostics/checker.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "diagnostics/check_scanner.h"
#include "diagnostics/keyword_catalogue.h"
#include "graphics/image_tag.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/archive_format.h"

namespace velmarin {

namespace {

// [SECTION] Modes and names

struct Catalogue {
	// A built-in keyword has to be in `all` even when it is also in `defineOnly`: Statement looks
	// in `all` first and reports a word it doesn't find there as unknown, never reaching the
	// define-only test.
	std::unordered_set<std::string> all, defineOnly;
	Catalogue() {
		for (const char *k : kAllKeywords) all.insert(k);
		for (const char *k : kDefineOnlyKeywords) defineOnly.insert(k);
	}
};

// The sets are built on the first call and shared by every later one.
const Catalogue &Keywords() {
	static const Catalogue c;
	return c;
}

// A label operand: "*name" (blanks after the '*' allowed); the name as written.
bool LabelOperand(const std::string &text, std::string &name) {
	if (text.empty() || text[0] != '*') return false;
	// Scanning stops at the first byte that is not a letter, digit or '_' and ignores what
	// follows, so "* foo,1" gives "foo". A '*' with no name after it is no label.
	size_t i = 1;
	while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
	size_t from = i;
	while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
	if (i == from) return false;
	name = text.substr(from, i - from);
	return true;
}

// A lone string literal: the whole operand is "...".
bool LoneLiteral(const std::string &text, std::string &value) {
	// The length test keeps a single '"' from counting as both the opening and the closing quote.
	if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
	value = text.substr(1, text.size() - 2);
	// A quote inside means a joined expression: "a"+"b" also starts and ends with a quote, but its
	// value is not known from the text alone.
	return value.find('"') == std::string::npos;
}

// Which statements run in define mode: from *define to the first `game`
// after it, and every label block that a define-mode statement names,
// transitively.
std::vector<bool> DefineMode(const ScannedScript &sc) {
	std::vector<bool> define(sc.statements.size(), false);
	// emplace keeps the first row of a name defined twice, the same definition that Labels treats
	// as the valid one.
	std::unordered_map<std::string, size_t> labelRow;
	for (size_t i = 0; i < sc.labels.size(); ++i) labelRow.emplace(sc.labels[i].name, i);
	// A block runs from its label to the next label in script order, whatever that label is; the
	// last block runs to the script's end.
	auto blockStatements = [&](size_t row, std::vector<size_t> &out) {
		int32_t from = sc.labels[row].pos;
		int32_t to = row + 1 < sc.labels.size() ? sc.labels[row + 1].pos : INT32_MAX;
		for (size_t i = 0; i < sc.statements.size(); ++i)
			if (sc.statements[i].pos > from && sc.statements[i].pos < to) out.push_back(i);
	};
	std::vector<size_t> work;
	auto it = labelRow.find("define");
	if (it == labelRow.end()) return define;
	// Seeds the work list with the statements after *define, crossing any labels on the way, up to
	// and including `game`. Without a `game`, everything to the script's end counts as define
	// mode.
	for (size_t i = 0; i < sc.statements.size(); ++i) {
		if (sc.statements[i].pos < sc.labels[it->second].pos) continue;
		work.push_back(i);
		if (sc.statements[i].token == "game") break;
	}
	// Each block is queued at most once and a marked statement is skipped, so blocks that name
	// each other in a circle still end the loop.
	std::set<size_t> blocksDone;
	while (!work.empty()) {
		size_t i = work.back();
		work.pop_back();
		if (define[i]) continue;
		define[i] = true;
		for (const ScannedOperand &op : sc.statements[i].operands) {
			std::string name;
			if (!LabelOperand(op.text, name)) continue;
			// A name with no label is passed over here; CheckLabel reports it later.
			auto row = labelRow.find(LowerAscii(name));
			if (row != labelRow.end() && blocksDone.insert(row->second).second) blockStatements(row->second, work);
		}
	}
	return define;
}

// [SECTION] Files

enum class FileKind { None, Picture, Sound, Movie };

// Keywords outside the table give None, and Statement then leaves their literals alone. Sound and
// Movie are handled alike in FilesOf; only Picture changes how the literal is read.
FileKind FileKindOf(const std::string &keyword) {
	static const std::unordered_map<std::string, FileKind> kinds = [] {
		std::unordered_map<std::string, FileKind> m;
		for (const char *k : {"bg", "ld", "lsp", "lsph", "btndef", "setcursor", "abssetcursor", "lookbackbutton",
		                      "mousecursor", "setwindow", "setwindow2", "setwindow3", "effect", "windoweffect",
		                      "bw2a", "bw2a2", "bw2a3", "bmpcut", "chainbmp", "convgif", "grptest", "panoramatest"})
			m.emplace(k, FileKind::Picture);
		for (const char *k : {"play", "playonce", "wave", "waveloop", "mp3", "mp3loop", "mp3save", "bgm", "bgmonce",
		                      "bgmsave", "loopbgm", "dwave", "dwaveloop", "dwaveload", "clickvoice", "selectvoice",
		                      "menuselectvoice", "lookbackvoice"})
			m.emplace(k, FileKind::Sound);
		for (const char *k : {"movie", "mpegplay", "mpegplay2", "avi"}) m.emplace(k, FileKind::Movie);
		return m;
	}();
	auto it = kinds.find(keyword);
	return it == kinds.end() ? FileKind::None : it->second;
}

// The file a literal names, or nothing when it names none.
std::vector<std::string> FilesOf(FileKind kind, const std::string &literal) {
	std::string lower = LowerAscii(literal);
	// These literals are settings or references rather than files, so checking them would report
	// missing files that no run asks for.
	if (literal.empty() || literal[0] == '#' || literal[0] == '*' || lower == "black" || lower == "white" ||
	    lower == "stop" || lower == "clear" || lower == "off")
		return {};
	// Sound and movie literals are the file name itself, while a picture literal may carry a tag
	// in front of the name and has to be parsed first.
	if (kind != FileKind::Picture) return {literal};
	try {
		ImageTag tag = ParseImageTag(literal, 0);
		if (tag.stringSprite || tag.emptyPicture) return {};
		// One picture literal can give two names, the image and its mask, and each is looked up
		// and reported separately.
		std::vector<std::string> files;
		if (!tag.fileName.empty()) files.push_back(tag.fileName);
		if (tag.hasMask && !tag.maskName.empty()) files.push_back(tag.maskName);
		return files;
	} catch (const FatalError &) {
		return {};  // a malformed tag is the run's error, not a missing file
	}
}

// The archives a run could read: arc.kro ... in the game folder or in a
// literal krodir/addkrodir folder, and second-format archives a literal `arc` names.
struct FileFinder {
	ArchiveState kro;
	std::unordered_set<std::string> secondFormat;  // members, normalised

	explicit FileFinder(const ScannedScript &sc, const std::vector<bool> &define) {
		// Only define-mode statements configure the archives. A folder given twice keeps the last
		// literal; one built from an expression is ignored, as its value is unknown here.
		for (size_t i = 0; i < sc.statements.size(); ++i) {
			if (!define[i]) continue;
			const ScannedStatement &st = sc.statements[i];
			std::string value;
			bool literal = !st.operands.empty() && LoneLiteral(st.operands[0].text, value);
			if (st.token == "kr2") kro.kr2 = true;
			else if (st.token == "kr3") kro.kr3 = true;
			else if (st.token == "krodir" && literal) kro.folder = value;
			else if (st.token == "addkrodir" && literal) kro.additionalFolder = value;
			else if (st.token == "arc" && literal) ReadSecondFormat(value);
		}
		// Indexing comes after the loop because the folders and the kr2/kr3 switches may be set by
		// any define-mode statement, and the index is built from the finished state.
		BuildArchiveIndex(kro);
	}

	// The entry has the form "archive|plug-in": "data.una|Velmunarc.dll" splits at index 8 into
	// the archive and a plug-in name compared without case. Another plug-in, or an archive that
	// can't be opened or has no readable header, adds no members and raises no problem itself.
	void ReadSecondFormat(const std::string &entry) {
		size_t bar = entry.find('|');
		if (bar == std::string::npos || LowerAscii(entry.substr(bar + 1)) != "velmunarc.dll") return;
		std::optional<std::string> host = platform::ResolveGameFile(entry.substr(0, bar));
		InputFile f;
		if (!host || !f.Open(*host)) return;
		ArchiveHeader h;
		if (!ReadArchiveHeader(f, 0, h)) return;
		UnaEntry u;
		// Entries are read one after another, so reading stops at the first that fails; the names
		// gathered before it stay usable.
		for (uint32_t i = 0; i < h.count && ReadUnaEntry(f, u); ++i) secondFormat.insert(NormaliseRequest(u.name));
	}

	// Names are normalised the same way here and when the set is filled; changing only one side
	// would make archived files look missing.
	bool Has(const std::string &name) {
		if (platform::ResolveGameFile(name)) return true;
		if (LocateMember(kro, name)) return true;
		return secondFormat.count(NormaliseRequest(name)) != 0;
	}
};

// [SECTION] The checks

struct Checker {
	explicit Checker(Engine &engine) : e(engine) {}
	Engine &e;
	ScannedScript sc;
	std::vector<bool> define;
	// Maps a lower-case name to its row in sc.labels, so it is valid only while that vector stays
	// unchanged.
	std::unordered_map<std::string, size_t> firstLabel;
	std::unordered_set<std::string> userCommands;
	std::vector<CheckProblem> problems;

	// `pos` is a byte offset into the script; PlaceOf turns it into the file and line to show, and
	// the offset itself is kept for the final sort.
	void Add(const char *kind, int32_t pos, const std::string &name, std::string text, const std::string &command = {}) {
		CheckProblem p;
		ScriptPlace place = PlaceOf(e.script, pos);
		p.kind = kind;
		p.file = place.fileName;
		p.line = place.line;
		p.name = name;
		p.text = std::move(text);
		p.command = command;
		p.pos = pos;
		problems.push_back(std::move(p));
	}

	void Labels() {
		for (const ScannedLabel &l : sc.labels) {
			// The pointer difference is the label's row. With *a at rows 0, 3 and 5, the second
			// and third each give a problem, and both point back to row 0.
			auto [it, fresh] = firstLabel.emplace(l.name, &l - sc.labels.data());
			if (fresh) continue;
			const ScannedLabel &first = sc.labels[it->second];
			ScriptPlace at = PlaceOf(e.script, first.pos);
			Add("duplicate-label", l.pos, l.written,
			    SjFormat("ラベル*%sの多重定義です。（最初の定義 %s:%d）", l.written.c_str(), at.fileName.c_str(), at.line));
			// Relies on Add having just appended this label's problem as the last element.
			problems.back().firstFile = at.fileName;
			problems.back().firstLine = at.line;
		}
	}

	void CheckLabel(const ScannedStatement &st, const ScannedOperand &op, const std::string &name) {
		if (firstLabel.count(LowerAscii(name))) return;
		// Points at the name rather than the operand's start: in "*  end" the name is found at 3,
		// past the '*' and both blanks.
		Add("missing-label", op.pos + static_cast<int32_t>(op.text.find(name)), name,
		    SjFormat("ラベル*%sは存在しません", name.c_str()), st.token);
	}

	void CheckFile(const ScannedStatement &st, int32_t pos, const std::string &name, FileFinder &files) {
		if (files.Has(name)) return;
		Add("missing-file", pos, name, SjFormat("ファイル%sを開けません。", name.c_str()), st.token);
	}

	void Statement(size_t i, FileFinder &files) {
		const ScannedStatement &st = sc.statements[i];
		const Catalogue &k = Keywords();
		// A leading '_' asks for the built-in command even where a defsub has taken its name, so
		// such a token is never matched against userCommands.
		bool builtInOnly = !st.token.empty() && st.token[0] == '_';
		std::string name = builtInOnly ? st.token.substr(1) : st.token;
		bool user = !builtInOnly && userCommands.count(name);
		if (!user) {
			if (!k.all.count(name)) {
				// The voice shorthands, as the dispatcher takes them.
				std::string voice;
				// Reached only for words outside the catalogue, so a real keyword starting with
				// 'v' is not taken for a voice. "v12" becomes voice\12.wav, "dv12" the same file,
				// and "mv12" becomes voice\12.mp3.
				if (name[0] == 'v') voice = "voice\\" + name.substr(1) + ".wav";
				else if (name.compare(0, 2, "dv") == 0) voice = "voice\\" + name.substr(2) + ".wav";
				else if (name.compare(0, 2, "mv") == 0) voice = "voice\\" + name.substr(2) + ".mp3";
				if (!voice.empty()) CheckFile(st, st.pos, voice, files);
				else Add("unknown-command", st.pos, name, SjFormat("不正な命令\"%s\"です。", name.c_str()));
				// The operands of an unknown word or a voice shorthand are not examined, since
				// nothing says how they would be read.
				return;
			}
			if (k.defineOnly.count(name) && !define[i]) {
				Add("define-only", st.pos, name, SjFormat("%sは*defineブロックでしか使えません。", name.c_str()));
				return;
			}
		}
		// labelexist may name a label that does not exist, so its operands are exempt unless the
		// label came from an lchk condition. User commands have their label operands checked too.
		for (const ScannedOperand &op : st.operands) {
			std::string label;
			if ((op.label || name != "labelexist") && LabelOperand(op.text, label)) CheckLabel(st, op, label);
		}
		// defsub names its label without a '*', so the loop above does not recognise it and it is
		// looked up here.
		if (define[i] && name == "defsub" && !st.operands.empty() && !firstLabel.count(LowerAscii(st.operands[0].text))) {
			const ScannedOperand &op = st.operands[0];
			Add("missing-label", op.pos, op.text, SjFormat("ラベル*%sは存在しません", op.text.c_str()), st.token);
		}
		// A user command may reuse a built-in name such as bg; its literals then mean whatever the
		// script makes of them and are not taken as files.
		FileKind kind = user ? FileKind::None : FileKindOf(name);
		if (kind == FileKind::None) return;
		for (const ScannedOperand &op : st.operands) {
			std::string literal;
			if (!LoneLiteral(op.text, literal)) continue;
			// The 1 steps over the opening quote: with the operand at 40 and the file name 3 bytes
			// into the literal, the problem is placed at 44.
			for (const std::string &file : FilesOf(kind, literal))
				CheckFile(st, op.pos + 1 + static_cast<int32_t>(literal.find(file)), file, files);
		}
	}

	// The order matters: DefineMode needs the scan, Labels fills the table that the label checks
	// read, and FileFinder needs the define flags to pick its archive settings.
	void Run() {
		sc = ScanScript(e.script);
		define = DefineMode(sc);
		Labels();
		// Gathered before any statement is checked, so a command used earlier in the text than its
		// defsub is still known.
		for (size_t i = 0; i < sc.statements.size(); ++i)
			if (define[i] && sc.statements[i].token == "defsub" && !sc.statements[i].operands.empty())
				userCommands.insert(LowerAscii(sc.statements[i].operands[0].text));
		FileFinder files(sc, define);
		for (size_t i = 0; i < sc.statements.size(); ++i) Statement(i, files);
		// Duplicate labels were added ahead of all statement problems, so sorting by offset merges
		// the two groups. Being stable, it keeps problems at the same offset in the order they
		// were found.
		std::stable_sort(problems.begin(), problems.end(),
		                 [](const CheckProblem &a, const CheckProblem &b) { return a.pos < b.pos; });
	}
};

// [SECTION] The run

void Write(const CheckProblem &p, bool json) {
	std::string readable = ToUtf8(p.file) + ":" + std::to_string(p.line) + ": " + ToUtf8(p.text) + "\n";
	std::fputs(readable.c_str(), json ? stderr : stdout);
	if (!json) return;
	// The values go out as ready JSON, which is why strings pass through JsonString while the line
	// number is plain digits.
	std::vector<std::pair<std::string, std::string>> fields{
		{"kind", platform::JsonString(p.kind)}, {"file", platform::JsonString(p.file)},
		{"line", std::to_string(p.line)},       {"name", platform::JsonString(p.name)},
		{"text", platform::JsonString(p.text)}};
	// `command` and the first_ fields appear only when set, so a reader of the JSON must treat
	// them as optional.
	if (!p.command.empty()) fields.emplace_back("command", platform::JsonString(p.command));
	if (!p.firstFile.empty()) {
		fields.emplace_back("first_file", platform::JsonString(p.firstFile));
		fields.emplace_back("first_line", std::to_string(p.firstLine));
	}
	platform::EmitJsonRaw("check", fields);
}

}  // namespace

std::vector<CheckProblem> CheckScript(Engine &e) {
	Checker c(e);
	c.Run();
	// A member is not moved implicitly on return; without std::move the whole list would be
	// copied.
	return std::move(c.problems);
}

int RunCheck(Engine &e, const std::string &gameFolder, bool json) {
	std::string error;
	// Comes first because GameHasScript and LoadScript take no folder and work from the one
	// entered here. A folder that can't be entered also gives exit code 2.
	if (!platform::EnterGameFolder(gameFolder, error)) {
		platform::StartupError(error);
		return 2;
	}
	if (!GameHasScript()) {
		platform::StartupError("the game folder \"" + gameFolder + "\" holds no script");
		return 2;
	}
	LoadScript(e);
	std::vector<CheckProblem> problems = CheckScript(e);
	for (const CheckProblem &p : problems) Write(p, json);
	std::string summary = problems.empty() ? ToUtf8(Sj("問題は見つかりませんでした。"))
	                                       : std::to_string(problems.size()) + ToUtf8(Sj("件の問題が見つかりました。"));
	std::fputs((summary + "\n").c_str(), json ? stderr : stdout);
	// The count is sent even when it is 0, so a JSON reader can tell a finished check without
	// problems from one that stopped early with code 2.
	if (json) platform::EmitJsonRaw("check-summary", {{"problems", std::to_string(problems.size())}});
	return problems.empty() ? 0 : 1;
}

}  // namespace velmarin
