// script/script_text.cpp: loading the script, the header directives, the
// label index, jumps and the location of a fatal report.
//
// [SECTION] Name logs
// [SECTION] Loading
// [SECTION] Labels
// [SECTION] Fatal-report location
#include "script/script_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] Name logs

namespace {

// A name converted for a lookup, kept on the stack for the usual short names.
class KeyBuffer {
public:
	std::string_view View() const { return long_.empty() ? std::string_view(short_, size_) : std::string_view(long_); }
	void Assign(std::string_view s) {
		size_ = s.size();
		if (size_ <= sizeof short_) {
			std::copy(s.begin(), s.end(), short_);
			long_.clear();
		} else {
			long_.assign(s);
		}
	}
	char *Data() { return long_.empty() ? short_ : long_.data(); }

private:
	char short_[256];
	size_t size_ = 0;
	std::string long_;
};

// Upper case, stepping over two-byte characters, with '/' as '\\'.
void NameLogKey(std::string_view name, KeyBuffer &key) {
	key.Assign(name);
	char *k = key.Data();
	for (size_t i = 0; i < name.size(); ++i) {
		auto b = static_cast<uint8_t>(k[i]);
		if (IsSjisLead(b)) { ++i; continue; }
		if (b >= 'a' && b <= 'z') k[i] = static_cast<char>(b - 32);
		else if (b == '/') k[i] = '\\';
	}
}

void LowerKey(std::string_view name, KeyBuffer &key) {
	key.Assign(name);
	char *k = key.Data();
	for (size_t i = 0; i < name.size(); ++i) {
		auto b = static_cast<uint8_t>(k[i]);
		if (IsSjisLead(b)) { ++i; continue; }
		if (b >= 'A' && b <= 'Z') k[i] = static_cast<char>(b + 32);
	}
}

}  // namespace

void NameLogAdd(NameLog &log, std::string_view name) {
	KeyBuffer key;
	NameLogKey(name, key);
	if (log.index.find(key.View()) != log.index.end()) return;
	log.index.emplace(std::string(key.View()), static_cast<int>(log.names.size()));
	log.names.emplace_back(key.View());
}

bool NameLogContains(const NameLog &log, std::string_view name) {
	KeyBuffer key;
	NameLogKey(name, key);
	return log.index.find(key.View()) != log.index.end();
}

// [SECTION] Loading

namespace {

// The file's bytes into `out`; false when it cannot be read whole.
bool ReadScriptFile(const std::string &hostPath, std::string &out) {
	std::optional<std::string> bytes = platform::ReadWholeFile(hostPath);
	if (!bytes) return false;
	out = std::move(*bytes);
	return true;
}

// Text mode as the engine reads numbered files: CR LF becomes LF and a byte
// 0x1A ends the text.
void AppendTextMode(std::string &out, const std::string &raw) {
	for (size_t i = 0; i < raw.size(); ++i) {
		char c = raw[i];
		if (c == '\x1A') break;
		if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
		out += c;
	}
}

std::optional<std::string> FindScriptFile(const char *name) { return platform::ResolveGameFile(name); }

// The decimal number of a header directive: blanks, a sign, digits; 0 without digits.
int HeaderNumber(const std::string &text, size_t at) {
	size_t i = at;
	while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
	bool negative = false;
	if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
	long long v = 0;
	while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 100000) v = v * 10 + (text[i++] - '0');
	return static_cast<int>(negative ? -v : v);
}

void ApplyHeader(Engine &e) {
	const std::string &t = e.script.text;
	auto startsWith = [&](size_t at, const char *s) { return t.compare(at, std::char_traits<char>::length(s), s) == 0; };
	int w = e.app.screenWidth, h = e.app.screenHeight;
	if (startsWith(0, ";mode800")) w = 800, h = 600;
	else if (startsWith(0, ";mode400")) w = 400, h = 300;
	else if (startsWith(0, ";mode320")) w = 320, h = 240;
	if (w != e.app.screenWidth || h != e.app.screenHeight) {
		e.app.screenWidth = w;
		e.app.screenHeight = h;
		platform::ResizeMainWindow(w, h);
	}
	int border = -1;
	if (startsWith(0, ";value")) border = HeaderNumber(t, 6);
	else if (e.app.screenWidth != 640 && t.size() > 14 && startsWith(8, ",value")) border = HeaderNumber(t, 14);
	// Our choice: a border outside 0..4096 is held at the nearest end.
	if (border >= 0 || startsWith(0, ";value")) e.vars.globalBorder = std::clamp(border, 0, kVariableCount);
}

}  // namespace

bool GameHasScript() {
	for (int n = 0; n < kFileSlots; ++n) {
		char name[16];
		std::snprintf(name, sizeof name, "%d.txt", n);
		if (FindScriptFile(name)) return true;
		if (n < 10) {
			std::snprintf(name, sizeof name, "0%d.txt", n);
			if (FindScriptFile(name)) return true;
		}
	}
	return FindScriptFile("velmscn.zat") || FindScriptFile("velmscn.dat");
}

void LoadScript(Engine &e) {
	ScriptText &s = e.script;
	s.text.clear();
	s.labels.clear();
	s.labelRow.clear();
	s.slotNames.fill(std::string());
	s.scrambledName.clear();
	s.pos = 0;
	e.exec.dispatchMemo.fill(DispatchMemo{});  // positions of the old script mean nothing now

	bool haveZero = FindScriptFile("0.txt") || FindScriptFile("00.txt");
	const char *scrambled = nullptr;
	uint8_t key = 0;
	if (!haveZero && FindScriptFile("velmscn.zat")) scrambled = "velmscn.zat", key = kScrambleKeyZat;
	else if (!haveZero && FindScriptFile("velmscn.dat")) scrambled = "velmscn.dat", key = kScrambleKeyDat;

	if (scrambled) {
		std::string raw;
		ReadScriptFile(*FindScriptFile(scrambled), raw);  // unreadable: an empty script
		for (char &c : raw) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
		s.text = std::move(raw);
		s.text += '\n';
		s.fileEnds.fill(0);
		s.fileEnds[kFileSlots - 1] = 16777215;
		s.numberedFiles = false;
		s.scrambledName = scrambled;
	} else {
		for (int n = 0; n < kFileSlots; ++n) {
			char name[16];
			std::snprintf(name, sizeof name, "%d.txt", n);
			std::string raw;
			bool read = false;
			if (auto path = FindScriptFile(name)) read = ReadScriptFile(*path, raw);
			if (!read && n < 10) {
				std::snprintf(name, sizeof name, "0%d.txt", n);
				if (auto path = FindScriptFile(name)) read = ReadScriptFile(*path, raw);
			}
			if (read) {
				s.slotNames[n] = name;
				AppendTextMode(s.text, raw);
			}
			s.fileEnds[n] = static_cast<int32_t>(s.text.size());
			s.text += '\n';
		}
		s.numberedFiles = true;
	}
	s.text += '\0';
	BuildLineTable(s);
	ApplyHeader(e);
}

// [SECTION] Labels

void BuildLabelIndex(ScriptText &s) {
	// Scans with scriptPos itself, so an error reports the line it found.
	s.labels.clear();
	s.labelRow.clear();
	int32_t &p = s.pos;
	p = 0;
	const int32_t end = s.Length();
	Token token;
	while (p < end) {
		uint8_t b = s.Byte(p);
		if (b == ' ' || b == '\t' || b == '\n') {
			++p;
			continue;
		}
		if (b == '*') {
			++p;
			// The name is read as ReadLabelName reads it, after any blanks.
			while (IsBlank(s.Byte(p))) ++p;
			ReadTokenAt(s, p, token);
			std::string name(token.View());
			if (s.labelRow.count(name))
				ReportFatal(Sj("エラー"), SjFormat("ラベル*%sの多重定義です。", name.c_str()));
			if (static_cast<int>(s.labels.size()) >= kMaxLabels)
				ReportFatal(Sj("エラー"), Sj("ラベルが5000を超えました。"));  // kept: the text says 5000
			while (IsBlank(s.Byte(p))) ++p;
			if (s.Byte(p) == '\n') ++p;
			s.labelRow.emplace(name, static_cast<int>(s.labels.size()));
			s.labels.push_back(LabelEntry{p, std::move(name)});
			continue;
		}
		while (p < end && s.Byte(p) != '\n') ++p;
	}
}

int FindLabel(const ScriptText &s, std::string_view name) {
	KeyBuffer key;
	LowerKey(name, key);
	auto it = s.labelRow.find(key.View());
	return it == s.labelRow.end() ? -1 : it->second;
}

bool LabelExists(const ScriptText &s, std::string_view name) { return FindLabel(s, name) >= 0; }

void GotoLabel(ScriptText &s, std::string_view name) {
	int row = FindLabel(s, name);
	if (row < 0)
		ReportFatal(Sj("ラベルエラー"), SjFormat("ラベル*%sは存在しません", std::string(name).c_str()));
	s.pos = s.labels[row].position;
	NameLogAdd(s.labelLog, s.labels[row].name);
}

std::string_view ReadLabelName(Engine &e, std::string &scratch) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	uint8_t b = s.Peek();
	if (b == '*') {
		++s.pos;
		Token token;
		SkipBlanks(s);
		int32_t start = s.pos;
		ReadTokenAt(s, s.pos, token);
		std::string_view name(s.At(start), s.pos - start);
		SkipBlanks(s);
		return name;
	}
	if (b == '$' || b == '"') {
		std::string_view value = ReadStringExpr(e, scratch);
		if (value.empty() || value[0] != '*')
			ReportFatalU8("実行時エラー",
			              "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。");
		return value.substr(1);
	}
	ReportFatalU8("構文エラー", "ラベル名が来るべきところにラベル名が来ませんでした。");
}

std::string ReadLabelName(Engine &e) {
	std::string scratch;
	return std::string(ReadLabelName(e, scratch));
}

// [SECTION] Fatal-report location

namespace {

int32_t LastExistingSlot(const ScriptText &s) {
	for (int n = kFileSlots - 1; n >= 0; --n)
		if (!s.slotNames[n].empty()) return n;
	return -1;
}

// The context: from the third-last line feed before `p` (or the start) up to
// p - 1, with '|' after each line feed copied and '>' after the last one.
std::string Context(const ScriptText &s, int32_t p) {
	constexpr int32_t kMaxContext = 4000;  // our bound: three very long lines are cut at the front
	int32_t feeds[3] = {-1, -1, -1};
	int found = 0;
	for (int32_t i = p - 1; i >= 0 && found < 3; --i)
		if (s.Byte(i) == '\n') feeds[found++] = i;
	int32_t start = found == 3 ? feeds[2] : 0;
	if (p - start > kMaxContext) start = p - kMaxContext;
	std::string out;
	out.reserve(p - start + 4);
	for (int32_t i = start; i < p; ++i) {
		out += static_cast<char>(s.Byte(i));
		if (s.Byte(i) == '\n') out += (i == feeds[0]) ? '>' : '|';
	}
	return out;
}

// Line feeds in [from, to): the line starts in (from, to].
int CountLineFeeds(const ScriptText &s, int32_t from, int32_t to) {
	if (s.lineStarts.empty()) {
		int n = 0;
		for (int32_t i = from; i < to; ++i) n += s.Byte(i) == '\n';
		return n;
	}
	auto first = std::upper_bound(s.lineStarts.begin(), s.lineStarts.end(), from);
	auto last = std::upper_bound(first, s.lineStarts.end(), to);
	return static_cast<int>(last - first);
}

int32_t LineStartBefore(const ScriptText &s, int32_t p) {
	if (s.lineStarts.empty()) {
		while (p > 0 && s.Byte(p - 1) != '\n') --p;
		return p;
	}
	auto it = std::upper_bound(s.lineStarts.begin(), s.lineStarts.end(), p);
	return it == s.lineStarts.begin() ? 0 : *(it - 1);
}

}  // namespace

void BuildLineTable(ScriptText &s) {
	s.lineStarts.clear();
	for (int32_t i = 0; i < s.Length(); ++i)
		if (s.Byte(i) == '\n') s.lineStarts.push_back(i + 1);
}

ScriptPlace PlaceOf(const ScriptText &s, int32_t p) {
	ScriptPlace place;
	p = std::clamp<int32_t>(p, 0, std::max<int32_t>(s.Length(), 0));
	place.at = p;
	if (s.text.empty()) return place;
	place.lineStart = LineStartBefore(s, p);
	if (!s.numberedFiles) {
		// Mended: the scrambled script is one file; its lines count from its start.
		place.fileName = s.scrambledName;
		place.line = CountLineFeeds(s, 0, p) + 1;
		return place;
	}
	int f = 0;
	while (f < kFileSlots - 1 && s.fileEnds[f] < p) ++f;
	int last = LastExistingSlot(s);
	if (last >= 0 && (f > last || p >= s.Length())) {
		// Past the last file (the empty slots after it, or the final NUL): the
		// end of the last file that exists.
		f = last;
		p = place.at = s.fileEnds[last];
	}
	int32_t fileStart = f == 0 ? 0 : s.fileEnds[f - 1] + 1;
	place.slot = f;
	place.line = CountLineFeeds(s, fileStart, p) + 1;
	if (!s.slotNames[f].empty()) place.fileName = s.slotNames[f];
	else place.fileName = SjFormat("0%d.txt", f);
	return place;
}

ScriptLocation LocateForReport(const ScriptText &s, int32_t p) {
	ScriptLocation loc;
	if (s.text.empty()) return loc;
	ScriptPlace place = PlaceOf(s, p);
	loc.fileName = place.fileName;
	loc.line = place.line;
	loc.context = Context(s, place.at);
	return loc;
}

}  // namespace velmarin
