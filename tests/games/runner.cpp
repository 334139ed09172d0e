// The end-to-end runner: plays one case folder with the headless engine and
// checks what it printed, its exit code, the files it left and its screenshots.
//
//   game_runner CASE_DIR VELMARIN WORK_DIR
//   game_runner --row TABLE ROW VELMARIN WORK_DIR    a row of a case table
//                                                  (see case_table.h)
//
// A case folder holds:
//   script.txt        the script in UTF-8, written to the game folder as CP932 0.txt
//   N.txt, 0N.txt     further numbered script files, UTF-8, written as CP932
//   velmscn.zat.txt, velmscn.dat.txt
//                     a script written as the scrambled single file
//   files/            copied into the game folder as it is (archives, pictures)
//   mtimes            lines "NAME YYYY-MM-DD HH:MM": the modification time given
//                     to a file of the game folder after the copy (the engine
//                     runs with TZ=UTC0, so it reads these times back as written)
//   events            the --events file
//   args              one line of further options (--print-text, --timeout 500, ...);
//                     GAME stands for the game folder (GAME/sub for a folder in it)
//   expected.jsonl    the exact lines the engine must print (the game folder's
//                     path written as GAME)
//   exit              the expected exit code (default 0)
//   expected-files/   files the game folder must hold afterwards, byte for byte
//   NAME.png          screenshots the events or --screenshot write as NAME.png
//                     (in the run folder), compared pixel for pixel
// A run whose error output holds a sanitizer report fails whatever its exit
// code (a report after a fatal error would otherwise pass as the expected 1).
// VELMARIN_CASE_OPTIONS (words split at blanks) adds options to every run:
// the differential cases (label nocache) run every case again with
// --no-statement-cache against the same expected output; such runs never bless.
// With VELMARIN_BLESS=1 the runner rewrites expected.jsonl, exit and the PNGs
// from what the engine did, after a deliberate change (never from a run with
// a sanitizer report).
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "case_table.h"
#include "common/sjis.h"

namespace fs = std::filesystem;

extern char **environ;

namespace {

std::string ReadFile(const fs::path &p) {
	std::ifstream in(p, std::ios::binary);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

void WriteFile(const fs::path &p, const std::string &data) {
	std::ofstream out(p, std::ios::binary);
	out << data;
}

std::vector<std::string> Lines(const std::string &text) {
	std::vector<std::string> lines;
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line)) lines.push_back(line);
	return lines;
}

// The times of the mtimes file, in UTC; false (with a message) on a bad line.
bool SetModificationTimes(const fs::path &list, const fs::path &game) {
	for (const std::string &line : Lines(ReadFile(list))) {
		if (line.empty() || line[0] == '#') continue;
		char name[256];
		struct tm tm {};
		if (std::sscanf(line.c_str(), "%255s %d-%d-%d %d:%d", name, &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
		                &tm.tm_min) != 6) {
			std::cerr << "mtimes: cannot read \"" << line << "\"\n";
			return false;
		}
		tm.tm_year -= 1900;
		tm.tm_mon -= 1;
		struct timespec times[2];
		times[0].tv_sec = times[1].tv_sec = timegm(&tm);
		times[0].tv_nsec = times[1].tv_nsec = 0;
		if (utimensat(AT_FDCWD, (game / name).c_str(), times, 0) != 0) {
			std::cerr << "mtimes: cannot set the time of " << name << "\n";
			return false;
		}
	}
	return true;
}

// UTF-8 to CP932 for a script; a character with no CP932 form is an error in the case.
bool ToScript(const std::string &utf8, std::string &out) {
	out = velmarin::Sj(utf8);
	return velmarin::ToUtf8(out) == utf8;
}

bool IsScriptName(const std::string &name) {
	if (name == "script.txt") return true;
	if (name == "velmscn.zat.txt" || name == "velmscn.dat.txt") return true;
	size_t dot = name.find(".txt");
	if (dot == std::string::npos || dot + 4 != name.size() || dot == 0 || dot > 2) return false;
	for (size_t i = 0; i < dot; ++i)
		if (name[i] < '0' || name[i] > '9') return false;
	return true;
}

struct Image {
	int width = 0, height = 0;
	std::vector<uint8_t> rgb;
};

bool ReadPng(const fs::path &p, Image &img) {
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, p.c_str())) return false;
	image.format = PNG_FORMAT_RGB;
	img.width = image.width;
	img.height = image.height;
	img.rgb.resize(PNG_IMAGE_SIZE(image));
	bool ok = png_image_finish_read(&image, nullptr, img.rgb.data(), 0, nullptr) != 0;
	png_image_free(&image);
	return ok;
}

bool ComparePng(const fs::path &expected, const fs::path &actual, std::string &why) {
	Image a, b;
	if (!ReadPng(expected, a)) return why = "cannot read " + expected.string(), false;
	if (!ReadPng(actual, b)) return why = "the run wrote no readable " + actual.filename().string(), false;
	if (a.width != b.width || a.height != b.height) {
		why = actual.filename().string() + ": size " + std::to_string(b.width) + "x" + std::to_string(b.height) +
		      ", expected " + std::to_string(a.width) + "x" + std::to_string(a.height);
		return false;
	}
	for (int y = 0; y < a.height; ++y) {
		for (int x = 0; x < a.width; ++x) {
			size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
			if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
				char buf[200];
				std::snprintf(buf, sizeof buf, "%s: first wrong pixel at (%d,%d): #%02x%02x%02x, expected #%02x%02x%02x",
				              actual.filename().c_str(), x, y, b.rgb[i], b.rgb[i + 1], b.rgb[i + 2], a.rgb[i],
				              a.rgb[i + 1], a.rgb[i + 2]);
				why = buf;
				return false;
			}
		}
	}
	return true;
}

int Run(const std::vector<std::string> &args, const fs::path &cwd, const fs::path &outFile, const fs::path &errFile) {
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	std::vector<char *> argv;
	for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
	argv.push_back(nullptr);
	fs::path here = fs::current_path();
	fs::current_path(cwd);
	pid_t pid;
	int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
	fs::current_path(here);
	posix_spawn_file_actions_destroy(&actions);
	if (rc != 0) return -1;
	int status = 0;
	waitpid(pid, &status, 0);
	if (WIFEXITED(status)) return WEXITSTATUS(status);
	return 128 + WTERMSIG(status);
}

// The first line of a sanitizer report in the engine's error output, or "".
std::string SanitizerReport(const std::string &err) {
	static const char *const kMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"};
	for (const char *mark : kMarks) {
		size_t at = err.find(mark);
		if (at == std::string::npos) continue;
		size_t begin = err.rfind('\n', at);
		begin = begin == std::string::npos ? 0 : begin + 1;
		return err.substr(begin, err.find('\n', at) - begin);
	}
	return "";
}

}  // namespace

int main(int argc, char **argv) {
	// Slot dates are shown in local time: every run reads them in UTC.
	setenv("TZ", "UTC0", 1);
	bool rowMode = argc == 6 && std::string(argv[1]) == "--row";
	if (argc != 4 && !rowMode) {
		std::cerr << "usage: game_runner CASE_DIR VELMARIN WORK_DIR\n"
		             "       game_runner --row TABLE ROW VELMARIN WORK_DIR\n";
		return 2;
	}
	int at = rowMode ? 4 : 2;
	std::string exe = fs::absolute(argv[at]).string();
	fs::path work = fs::absolute(argv[at + 1]);
	bool bless = std::getenv("VELMARIN_BLESS") && std::string(std::getenv("VELMARIN_BLESS")) == "1";
	const char *caseOptions = std::getenv("VELMARIN_CASE_OPTIONS");
	if (caseOptions && *caseOptions) bless = false;

	std::error_code ec;
	fs::remove_all(work, ec);
	fs::path caseDir = fs::absolute(argv[1]);
	fs::path table;
	std::string rowName, rowWhere;
	if (rowMode) {
		// The row becomes a case folder in the work folder and runs like one.
		table = fs::absolute(argv[2]);
		rowName = argv[3];
		std::vector<velmarin::test::CaseRow> rows;
		std::string why;
		if (!velmarin::test::ReadCaseTable(table, rows, why)) return std::cout << why << "\n", 1;
		const velmarin::test::CaseRow *row = nullptr;
		for (const auto &r : rows)
			if (r.name == rowName) row = &r;
		if (!row) return std::cout << table.string() << " has no row " << rowName << "\n", 1;
		rowWhere = table.string() + ":" + std::to_string(row->expectedLine + 1);
		caseDir = work / "case";
		velmarin::test::WriteRowAsCase(*row, caseDir);
	}
	fs::path game = work / "game", run = work / "run";
	fs::create_directories(game);
	fs::create_directories(run);
	if (fs::exists(caseDir / "files")) fs::copy(caseDir / "files", game, fs::copy_options::recursive);
	if (fs::exists(caseDir / "mtimes") && !SetModificationTimes(caseDir / "mtimes", game)) return 1;
	for (const auto &entry : fs::directory_iterator(caseDir)) {
		std::string name = entry.path().filename().string();
		if (!entry.is_regular_file() || !IsScriptName(name)) continue;
		std::string script;
		if (!ToScript(ReadFile(entry.path()), script)) {
			std::cerr << name << " holds a character with no CP932 form\n";
			return 1;
		}
		if (name == "script.txt") {
			WriteFile(game / "0.txt", script);
		} else if (name.rfind("velmscn.", 0) == 0) {
			uint8_t key = name == "velmscn.zat.txt" ? 0x2B : 0x84;
			for (char &c : script) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
			WriteFile(game / name.substr(0, name.size() - 4), script);
		} else {
			WriteFile(game / name, script);
		}
	}

	std::vector<std::string> args{exe, "--headless"};
	if (caseOptions) {
		std::istringstream in(caseOptions);
		for (std::string word; in >> word;) args.push_back(word);
	}
	if (fs::exists(caseDir / "events")) {
		args.push_back("--events");
		args.push_back((caseDir / "events").string());
	}
	bool hasTimeout = false;
	if (fs::exists(caseDir / "args")) {
		std::istringstream in(ReadFile(caseDir / "args"));
		std::string word;
		while (in >> word) {
			if (word == "--timeout") hasTimeout = true;
			if (word == "GAME" || word.rfind("GAME/", 0) == 0) word = game.string() + word.substr(4);  // the game folder
			args.push_back(word);
		}
	}
	if (!hasTimeout) {
		args.push_back("--timeout");
		args.push_back("600000");
	}
	bool folderGiven = false;
	for (const std::string &a : args) folderGiven |= a.rfind(game.string(), 0) == 0;
	if (!folderGiven) args.push_back(game.string());

	int code = Run(args, run, work / "stdout", work / "stderr");
	std::string out = ReadFile(work / "stdout");
	// The game folder's path differs from machine to machine: it reads GAME.
	for (size_t at; (at = out.find(game.string())) != std::string::npos;) out.replace(at, game.string().size(), "GAME");
	std::string err = ReadFile(work / "stderr");
	int expectedCode = fs::exists(caseDir / "exit") ? std::atoi(ReadFile(caseDir / "exit").c_str()) : 0;

	std::string report = SanitizerReport(err);
	if (!report.empty()) {
		std::cout << "sanitizer report (exit code " << code << "): " << report << "\n--- stderr\n" << err;
		return 1;
	}

	if (bless && rowMode) {
		std::vector<std::string> got = Lines(out);
		if (code != 1 || got.size() != 1 || got[0].rfind("{\"type\":\"fatal\"", 0) != 0) {
			std::cout << "row " << rowName << " (" << rowWhere << ") no longer ends on one fatal line (exit " << code
			          << ", " << got.size() << " lines): make it a case folder\n";
			return 1;
		}
		std::string why;
		if (!velmarin::test::BlessRow(table, rowName, got[0], work.parent_path() / ".bless.lock", why))
			return std::cout << why << "\n", 1;
		std::cout << "blessed row " << rowName << " of " << table << "\n";
		return 0;
	}
	if (bless) {
		WriteFile(caseDir / "expected.jsonl", out);
		if (code != 0) WriteFile(caseDir / "exit", std::to_string(code) + "\n");
		else fs::remove(caseDir / "exit", ec);
		for (const auto &entry : fs::directory_iterator(run))
			if (entry.path().extension() == ".png") fs::copy_file(entry.path(), caseDir / entry.path().filename(), fs::copy_options::overwrite_existing);
		std::cout << "blessed " << caseDir << "\n";
		return 0;
	}

	bool ok = true;
	std::vector<std::string> want = Lines(ReadFile(caseDir / "expected.jsonl")), got = Lines(out);
	if (want != got) {
		ok = false;
		std::cout << "output differs.\n--- expected\n";
		for (const auto &l : want) std::cout << l << "\n";
		std::cout << "--- actual\n";
		for (const auto &l : got) std::cout << l << "\n";
	}
	if (code != expectedCode) {
		ok = false;
		std::cout << "exit code " << code << ", expected " << expectedCode << "\n";
	}
	for (const auto &entry : fs::directory_iterator(caseDir)) {
		if (entry.path().extension() != ".png") continue;
		std::string why;
		if (!ComparePng(entry.path(), run / entry.path().filename(), why)) {
			ok = false;
			std::cout << why << " (both images are in " << run.string() << ")\n";
			fs::copy_file(entry.path(), run / ("expected-" + entry.path().filename().string()), fs::copy_options::overwrite_existing, ec);
		}
	}
	if (fs::exists(caseDir / "expected-files")) {
		for (const auto &entry : fs::recursive_directory_iterator(caseDir / "expected-files")) {
			if (!entry.is_regular_file()) continue;
			fs::path rel = fs::relative(entry.path(), caseDir / "expected-files");
			if (!fs::exists(game / rel)) {
				ok = false;
				std::cout << "the game folder holds no " << rel.string() << "\n";
			} else if (ReadFile(game / rel) != ReadFile(entry.path())) {
				ok = false;
				std::cout << rel.string() << " differs from the expected file\n";
			}
		}
	}
	if (!ok && rowMode) std::cout << "(row " << rowName << ", expected line at " << rowWhere << ")\n";
	if (!ok && !err.empty()) std::cout << "--- stderr\n" << err;
	return ok ? 0 : 1;
}
