// app/startup.cpp: the process from start to end: the start-up checks, the
// initialisation steps, the run loop and the shutdown.
//
// [SECTION] Start-up
// [SECTION] Run loop
// [SECTION] Commands
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "app/engine.h"
#include "app/hooks.h"
#include "app/lifecycle.h"
#include "app/shell.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/picture_plugins.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

namespace {
// Non-null only while RunEngine is at work: set on entry, cleared as its last step, so
// RunningEngine() still answers during Shutdown.
Engine *gRunning = nullptr;
}
Engine *RunningEngine() { return gRunning; }
void SetRunningEngine(Engine *e) { gRunning = e; }

// [SECTION] Start-up

namespace {

// config.txt: only a line beginning with "cdfadeoff" means anything.
void ReadConfig(AppContext &app) {
	auto path = platform::ResolveGameFile("config.txt");
	if (!path) return;
	std::optional<std::string> text = platform::ReadWholeFile(*path);
	if (!text) return;
	for (size_t at = 0; at < text->size();) {
		// Compares nine bytes at each line start, so "cdfadeoff=0" sets the flag too, while "
		// cdfadeoff" with a leading space does not. A last line without a newline is still
		// compared.
		if (text->compare(at, 9, "cdfadeoff") == 0) app.cdFadeOff = true;
		size_t end = text->find('\n', at);
		if (end == std::string::npos) break;
		at = end + 1;
	}
}

}  // namespace


// [SECTION] Run loop

namespace {

// Left only by an exception, such as the ProcessExit thrown by CmdEnd, which RunEngine turns into
// the exit code.
[[noreturn]] void RunLoop(Engine &e) {
	for (;;) {
		EngineReset(e);
		platform::SleepMs(5);
		RunStatements(e, false);
		// Looked at only once RunStatements has returned; the next pass then starts with
		// EngineReset.
		if (e.app.reinitRequest) Reinitialise(e);
	}
}


// Returns only for a start-up failure, with 2; once RunLoop is entered, the way out is an
// exception.
int StartAndRun(Engine &e, const RunRequest &request) {
	std::string error;
	if (!platform::EnterGameFolder(request.gameFolder, error)) {
		platform::StartupError(error);
		return 2;
	}
	if (!GameHasScript()) {
		platform::StartupError("the game folder \"" + request.gameFolder +
		                       "\" holds no script (no 0.txt ... 99.txt, 00.txt ... 09.txt, velmscn.zat or velmscn.dat)");
		// Started by a person in the wrong folder: what the program takes.
		if (request.usage && !platform::IsHeadless()) std::fputs(request.usage, stderr);
		return 2;
	}
	if (!platform::LockGameFolder()) {
		platform::MessageBox(platform::BoxKind::Ok, "mesbox", Sj("起動エラー"), Sj("同時に二つ実行しないでください"));
		return 2;
	}
	if (!platform::ChooseSaveRoot(request.dataDir, error)) {
		platform::StartupError(error);
		return 2;
	}
	// Needs the save root, so it follows ChooseSaveRoot.
	platform::RemoveLeftoverTemporaries(platform::SaveRoot());
	if (!platform::MakeTempFolder(error)) {
		platform::StartupError(error);
		return 2;
	}
	e.app.printText = request.printText;
	e.debug.traceJson = request.trace;
	e.exec.decodeStatements = !request.noStatementCache;
	UpdateTracing(e);
	e.fonts.pinnedFile = request.fontFile;
	e.app.versionLine1 = "Velmarin Version 2.72";
	e.app.versionLine2 = Sj("Linux 版 velmarin");
	SeedRandom(e.random, platform::NowMs());  // 4
	platform::CreateMainWindow(e.app.screenWidth, e.app.screenHeight);
	ReadConfig(e.app);
	// Only the presence of the file counts; its content is not read here.
	e.app.debugFlag = platform::ResolveGameFile("trace.927").has_value();
	Reinitialise(e);
	RunLoop(e);
}

// Runs inside RunEngine's handlers, so a second failure while reporting is swallowed: escaping, it
// would skip Shutdown and the temp folder's removal.
int ReportOutOfMemory(Engine &e) {
	try {
		ShowFatalReport(e, Sj("エラー"), Sj("メモリが足りません。"));
	} catch (...) {
	}
	return 1;
}

}  // namespace

int RunEngine(Engine &e, const RunRequest &request) {
	SetRunningEngine(&e);
	int code = 0;
	try {
		code = StartAndRun(e, request);
	} catch (const FatalError &f) {
		code = 1;
		try {
			ShowFatalReport(e, f.title, f.message);
		} catch (...) {
		}
	} catch (const ProcessExit &x) {
		code = x.code;
	} catch (const platform::TimeoutExit &) {
		std::fprintf(stderr, "velmarin: stopped at the time limit\n");
		code = 3;
	} catch (const platform::SignalExit &x) {
		std::fprintf(stderr, "velmarin: stopped by signal %d (%s)\n", x.signal, sigabbrev_np(x.signal));
		// Signal 15 gives exit code 143. CmdEnd finalises the layer plug-ins before it throws; a
		// signal arrives without that step, so it is done here.
		code = 128 + x.signal;
		try {
			FinaliseLayerPlugins(e);
		} catch (...) {
		}
	} catch (const std::bad_alloc &) {
		// Our choice: memory running out (or a size past what a container can
		// hold) is a fatal report at the statement that asked, not an abort.
		code = ReportOutOfMemory(e);
	} catch (const std::length_error &) {
		// This handler and the one for bad_alloc must stay above std::exception, their base class,
		// which would otherwise catch both.
		code = ReportOutOfMemory(e);
	} catch (const std::exception &x) {
		std::fprintf(stderr, "velmarin: internal error: %s\n", x.what());
		code = 1;
	}
	// Reached for every code set above, including a start-up failure that returned before
	// Reinitialise, so Shutdown has to accept an engine that was never initialised.
	try {
		Shutdown(e);
	} catch (...) {
	}
	platform::RemoveTempFolder();
	SetRunningEngine(nullptr);
	return code;
}

// [SECTION] Commands

void CmdCaption(Engine &e) { platform::SetWindowTitle(ReadStringExpr(e)); }

void CmdEnd(Engine &e) {
	FinaliseLayerPlugins(e);
	throw ProcessExit{0};
}

namespace {
// Cuts to at most 255 bytes without splitting a two-byte character: with 254 single bytes followed
// by a lead byte, the next step would reach 256, so 254 bytes are kept.
std::string Cut255(std::string s) {
	if (s.size() <= 255) return s;
	size_t n = 0;
	while (n < s.size()) {
		size_t step = IsSjisLead(static_cast<uint8_t>(s[n])) ? 2 : 1;
		if (n + step > 255) break;
		n += step;
	}
	s.resize(n);
	return s;
}
}  // namespace

void CmdVersionstr(Engine &e) {
	std::string first = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string second = ReadStringExpr(e);
	// Stored only after both operands are read, so an error thrown in the second leaves both old
	// lines in place.
	e.app.versionLine1 = Cut255(std::move(first));
	e.app.versionLine2 = Cut255(std::move(second));
}

void CmdMinimizewindow(Engine &e) {
	(void)e;
	platform::MinimizeMainWindow();
}

}  // namespace velmarin
