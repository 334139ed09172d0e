// tests/fuzz/harness.cpp: the shared part of the fuzz targets.
#include "harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "app/engine.h"
#include "app/shell.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace velmarin::fuzz {

// Holds the registered targets and what they share: a scratch folder, file writing, input
// splitting and a headless engine run. Targets register during static initialisation, so the list
// is a local static, built at first use whatever the order of the initialisers. A target that runs
// the engine calls EnterFreshFolder first, then WriteBytes with relative names, then RunGameHere,
// which plays the current folder.
std::vector<Target> &Targets() {
	static std::vector<Target> targets;
	return targets;
}

void CheckFailed(const char *file, int line, const char *what) {
	std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
	std::abort();
}

namespace {

struct Scratch {
	fs::path root;
	pid_t owner = 0;
	Scratch() {
		const char *base = std::getenv("TMPDIR");
		std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmarin-fuzz-XXXXXX";
		std::vector<char> buf(pattern.begin(), pattern.end());
		buf.push_back('\0');
		if (!::mkdtemp(buf.data())) {
			std::perror("velmarin fuzz: mkdtemp");
			std::abort();
		}
		root = buf.data();
		owner = ::getpid();
	}
	~Scratch() {
		// A forked child that exits normally runs this destructor too; only the process that made
		// the folder may delete it.
		if (::getpid() != owner) return;
		std::error_code ec;
		fs::current_path(root.parent_path(), ec);
		fs::remove_all(root, ec);
	}
};

}  // namespace

const fs::path &ScratchRoot() {
	static Scratch scratch;
	return scratch.root;
}

fs::path EnterFreshFolder(const std::string &relative) {
	fs::path p = ScratchRoot() / relative;
	std::error_code ec;
	// Step out to the root first, as the current folder may be the one about to be deleted.
	fs::current_path(ScratchRoot());
	fs::remove_all(p, ec);
	fs::create_directories(p);
	fs::current_path(p);
	return p;
}

std::vector<std::string> ListTree(const fs::path &folder) {
	std::vector<std::string> out;
	std::error_code ec;
	for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
	     it.increment(ec))
		out.push_back(fs::relative(it->path(), folder).string());
	std::sort(out.begin(), out.end());
	return out;
}

void WriteBytes(const fs::path &path, std::string_view bytes) {
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	if (!out) {
		std::fprintf(stderr, "velmarin fuzz: cannot write %s\n", path.c_str());
		std::abort();
	}
}

// Splits from the left and leaves the rest whole: "a,b,c" at commas with maxParts 2 gives "a" and
// "b,c". Empty parts are kept, there is at least one part, and the views point into the input's
// bytes.
std::vector<std::string_view> SplitInput(std::string_view input, std::string_view separator, size_t maxParts) {
	std::vector<std::string_view> parts;
	while (parts.size() + 1 < maxParts) {
		size_t at = input.find(separator);
		if (at == std::string_view::npos) break;
		parts.push_back(input.substr(0, at));
		input.remove_prefix(at + separator.size());
	}
	parts.push_back(input);
	return parts;
}

int RunGameHere(uint32_t engineMs) {
	// The platform starts once per process, at the first run; later runs reuse it with these same
	// options.
	static bool started = [] {
		platform::Options o;
		o.headless = true;
		o.autoClickMs = 1;
		std::string error;
		if (!platform::Start(o, error)) {
			std::fprintf(stderr, "velmarin fuzz: %s\n", error.c_str());
			std::abort();
		}
		return true;
	}();
	(void)started;
	// Nothing of an earlier run may reach this one.
	platform::Message m;
	while (platform::TakeMessage(m)) {
	}
	RunRequest request;
	request.gameFolder = ".";
	const char *font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
	if (::access(font, R_OK) == 0) request.fontFile = font;
	auto e = std::make_unique<Engine>();
	platform::SetEngineTimeLimit(engineMs);
	int code = RunEngine(*e, request);
	platform::SetEngineTimeLimit(0);
	return code;
}

}  // namespace velmarin::fuzz
