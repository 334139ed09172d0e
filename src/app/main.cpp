// app/main.cpp: the command line.
//
//   velmarin [options] [GAME_DIR]
// GAME_DIR (default: the current folder) becomes the working folder. Paths of
// options are relative to the folder the command was started in.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/engine.h"
#include "app/shell.h"
#include "diagnostics/checker.h"
#include "platform/platform.h"
#include "platform/window_fit.h"

namespace {

// Turns the command line into two records, the platform's Options and the engine's RunRequest, and
// then runs either the checker or the game. The loop in main fills both records and leaves at the
// first mistake through BadUsage; ParseMs and Absolute convert the values on the way. Rules that
// involve two options are tested after the loop, because the options may come in any order. The
// platform must start before the Engine is built, and it is stopped once the run has returned its
// exit code.
const char kUsage[] =
	"Usage: velmarin [options] [GAME_DIR]\n"
	"Plays the game in GAME_DIR (default: the current folder).\n"
	"\n"
	"Options:\n"
	"  --headless          run without a window or sound device, on a virtual clock;\n"
	"                      message boxes and errors are written to stdout as JSON lines\n"
	"  --events FILE       scripted input for a headless run, one event a line:\n"
	"                      click, rclick, key NAME, keydown NAME, keyup NAME, move X Y,\n"
	"                      wheel N, wait MS, answer yes|no|ok|cancel, type TEXT,\n"
	"                      screenshot FILE.png, command N, quit, debugstep on|off,\n"
	"                      debugclose, step, pad BUTTON, padaxis AXIS VALUE\n"
	"                      Events are taken in order at the engine's looks at its\n"
	"                      message queue (in waits, transitions and the pacing of\n"
	"                      text); the first look comes when the game first waits,\n"
	"                      after the start-up (at least 505 ms of engine time).\n"
	"                      wait MS: the next event is due MS ms after the delivery\n"
	"                      of the event before it (or after the first look).\n"
	"                      click, rclick and key wait until the engine waits for\n"
	"                      input; after a wait they also hurry paced text.\n"
	"  --auto-click MS     answer every wait for a click after MS ms of engine time\n"
	"  --timeout MS        stop after MS ms of engine time (exit code 3), also a script\n"
	"                      that never waits; headless, also after MS ms of real time\n"
	"                      while engine time stands still\n"
	"  --screenshot FILE   write what the window shows as a PNG file at exit\n"
	"  --print-text        headless: write each display-text statement as a JSON line\n"
	"  --print-menu        write the window menu as a JSON line at the end of `game`\n"
	"                      and whenever one of its marks moves\n"
	"  --trace             write every command the script runs, with its file and\n"
	"                      line, and every variable it reads as JSON lines on stdout\n"
	"  --no-statement-cache  read every command statement from the script text each\n"
	"                      time it runs (no decoded forms; for tests and bug reports)\n"
	"  --check             check the script without playing it: labels jumped to\n"
	"                      that do not exist or are defined twice, unknown commands,\n"
	"                      define-only commands in the game, missing files; with\n"
	"                      --headless as JSON lines. Exit 0 none found, 1 some\n"
	"  --font FILE         draw every face of the script with this font file\n"
	"  --scale N           open the window at N times the screen size (default: the\n"
	"                      largest whole factor that fits 80% of the desktop, or the\n"
	"                      size the window was left at last time)\n"
	"  --window WxH        open the window with a client area of W x H points\n"
	"  --filter sharp|smooth  how the picture is scaled at other than whole factors:\n"
	"                      sharp keeps whole factors (with black borders), smooth\n"
	"                      fills the window (default: smooth, and nearest pixels at\n"
	"                      whole factors); F9 switches while playing\n"
	"  --integer-scale     the same as --filter sharp\n"
	"  --audio-out FILE    headless: write every frame of sound played to FILE as a\n"
	"                      WAV file (44,100 Hz, 16-bit stereo PCM)\n"
	"  --print-sound       headless: write each sound started, loaded or stopped by a\n"
	"                      command as a JSON line\n"
	"  --data-dir DIR      write saves, global files and every file the game writes\n"
	"                      in DIR (default: the game folder if it can be written,\n"
	"                      else $XDG_DATA_HOME/velmarin/GAME/ or\n"
	"                      ~/.local/share/velmarin/GAME/); reads look there first\n"
	"  --help              show this text\n"
	"  --version           show the version\n"
	"\n"
	"Keys while playing: F9 switches the scaling filter; F12 or Print Screen saves\n"
	"a screenshot in $XDG_PICTURES_DIR/velmarin/ (~/Pictures/velmarin/). While the\n"
	"game itself reads the function keys (a button wait after getfunction), F9 and\n"
	"F12 are the game's.\n"
	"\n"
	"Exit codes: 0 the game ended, 1 a fatal script error, 2 a bad command line or\n"
	"a start-up failure, 3 the time limit was reached.\n";

// Succeeds only when the number reaches the end of the text and fits 32 bits; on failure `out`
// keeps its old value. It reads plain whole numbers, so --scale uses it too.
bool ParseMs(const char *text, uint32_t &out) {
	char *end = nullptr;
	unsigned long v = std::strtoul(text, &end, 10);
	// The test of *text is needed because strtoul on an empty text returns 0 with `end` at the
	// terminator, which would pass as a number. "250ms" fails since `end` stops at the m. With a
	// 64-bit long, 4294967296 is parsed and then refused by the range test.
	if (!*text || *end || v > 0xFFFFFFFFul) return false;
	out = static_cast<uint32_t>(v);
	return true;
}

// Returns the exit code for a bad command line, so that main can report and leave in one return
// statement. The message goes to stderr, which keeps it out of the JSON lines on stdout.
int BadUsage(const std::string &why) {
	std::fprintf(stderr, "velmarin: %s\nTry 'velmarin --help'.\n", why.c_str());
	return 2;
}

// Resolves against the working folder of the moment, so it has to run before the game folder
// becomes the working folder. The path is tidied as text only and need not exist: from /home/u,
// "../x.png" becomes "/home/x.png".
std::string Absolute(const char *path) { return std::filesystem::absolute(path).lexically_normal().string(); }

}  // namespace

int main(int argc, char **argv) {
	velmarin::platform::Options options;
	velmarin::RunRequest request;
	std::string folder;
	bool check = false;
	for (int i = 1; i < argc; ++i) {
		const char *a = argv[i];
		// Advances the loop's own `i`, captured by reference, so the value is not read again as an
		// option or a folder. It returns null when nothing follows, and takes whatever does
		// follow, even a text that begins with a dash.
		auto value = [&](const char *name) -> const char * {
			if (i + 1 >= argc) return nullptr;
			(void)name;
			return argv[++i];
		};
		if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
			// Acts at once: arguments after it are not looked at, while a mistake before it has
			// already ended the run with 2.
			std::fputs(kUsage, stdout);
			return 0;
		} else if (!std::strcmp(a, "--version")) {
			std::puts("velmarin 0.1");
			return 0;
		} else if (!std::strcmp(a, "--headless")) {
			options.headless = true;
		} else if (!std::strcmp(a, "--check")) {
			check = true;
		} else if (!std::strcmp(a, "--trace")) {
			request.trace = true;
		} else if (!std::strcmp(a, "--no-statement-cache")) {
			request.noStatementCache = true;
		} else if (!std::strcmp(a, "--print-text")) {
			// Both records carry this flag, since the platform sees only Options and RunEngine is
			// given only the request.
			options.printText = true;
			request.printText = true;
		} else if (!std::strcmp(a, "--print-menu")) {
			options.printMenu = true;
		} else if (!std::strcmp(a, "--font")) {
			const char *v = value(a);
			if (!v) return BadUsage("--font needs a font file");
			request.fontFile = Absolute(v);
		} else if (!std::strcmp(a, "--audio-out")) {
			const char *v = value(a);
			if (!v) return BadUsage("--audio-out needs a file name");
			options.audioOutFile = Absolute(v);
		} else if (!std::strcmp(a, "--print-sound")) {
			options.printSound = true;
		} else if (!std::strcmp(a, "--data-dir")) {
			const char *v = value(a);
			if (!v) return BadUsage("--data-dir needs a folder");
			request.dataDir = Absolute(v);
		} else if (!std::strcmp(a, "--integer-scale")) {
			options.integerScale = true;
		} else if (!std::strcmp(a, "--scale")) {
			const char *v = value(a);
			uint32_t n = 0;
			// The null test comes first because ParseMs reads the text. Zero is refused here,
			// which lets the later test against --window take a nonzero scale as "given". "1.5"
			// fails in ParseMs at the point.
			if (!v || !ParseMs(v, n) || n < 1 || n > 16) return BadUsage("--scale needs a whole factor from 1 to 16");
			options.scale = static_cast<int>(n);
		} else if (!std::strcmp(a, "--window")) {
			const char *v = value(a);
			// A missing value and a malformed one both end as nullopt, so one message serves for
			// the two.
			std::optional<velmarin::platform::Size> size = v ? velmarin::platform::ParseSize(v) : std::nullopt;
			if (!size) return BadUsage("--window needs a size such as 1280x960");
			options.windowW = size->w;
			options.windowH = size->h;
		} else if (!std::strcmp(a, "--filter")) {
			const char *v = value(a);
			std::optional<velmarin::platform::ScaleFilter> f = v ? velmarin::platform::ParseFilter(v) : std::nullopt;
			if (!f) return BadUsage("--filter takes sharp or smooth");
			options.filter = static_cast<int>(*f);
		} else if (!std::strcmp(a, "--events") || !std::strcmp(a, "--screenshot")) {
			// The two options share this branch, and a[2], the first letter after the dashes,
			// picks the field: 'e' for --events, otherwise --screenshot.
			const char *v = value(a);
			if (!v) return BadUsage(std::string(a) + " needs a file name");
			(a[2] == 'e' ? options.eventsFile : options.screenshotFile) = Absolute(v);
		} else if (!std::strcmp(a, "--auto-click") || !std::strcmp(a, "--timeout")) {
			// Here a[2] is 'a' for --auto-click and 't' for --timeout. Another option added to
			// this branch needs a letter of its own or a different test.
			const char *v = value(a);
			uint32_t ms = 0;
			if (!v || !ParseMs(v, ms)) return BadUsage(std::string(a) + " needs a number of milliseconds");
			(a[2] == 'a' ? options.autoClickMs : options.timeoutMs) = ms;
		} else if (a[0] == '-' && a[1] != '\0') {
			// Comes after every known name has failed to match. A lone "-" does not get here; it
			// is taken as a folder name.
			return BadUsage(std::string("unknown option ") + a);
		} else if (folder.empty()) {
			// An empty argument leaves `folder` empty, so it counts as not given and "." is used.
			folder = a;
		} else {
			return BadUsage("more than one game folder given");
		}
	}
	// Tested after the loop because --headless may stand after --audio-out.
	if (!options.audioOutFile.empty() && !options.headless) return BadUsage("--audio-out needs --headless");
	if (folder.empty()) folder = ".";
	if (options.scale && options.windowW) return BadUsage("--scale and --window cannot both be given");
	request.gameFolder = folder;
	request.usage = kUsage;
	// The request keeps the folder as typed; this full path goes on naming the same folder when
	// the working folder changes.
	options.gameFolder = Absolute(folder.c_str());

	std::string error;
	if (check) {
		// The checker runs no statement and opens no window: every run option
		// but --headless is accepted and ignored.
		velmarin::platform::Options quiet;
		// Only the platform is forced to be headless. The player's own --headless stays in
		// `options` and is passed to RunCheck, where it selects JSON lines.
		quiet.headless = true;
		if (!velmarin::platform::Start(quiet, error)) {
			velmarin::platform::StartupError(error);
			return 2;
		}
		auto engine = std::make_unique<velmarin::Engine>();
		int code = velmarin::RunCheck(*engine, folder, options.headless);
		velmarin::platform::Stop();
		return code;
	}
	if (!velmarin::platform::Start(options, error)) {
		velmarin::platform::StartupError(error);
		return 2;
	}
	// The Engine holds the records of all subsystems by value, so it is built on the heap rather
	// than in main's stack frame.
	auto engine = std::make_unique<velmarin::Engine>();
	int code = velmarin::RunEngine(*engine, request);
	// Runs while the Engine still exists, because `engine` is released only when main returns.
	// Destructors of the engine's records therefore run after the platform has stopped and must
	// not count on it.
	velmarin::platform::Stop();
	return code;
}
