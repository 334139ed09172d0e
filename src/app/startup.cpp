// app/startup.cpp: the process from start to end: the start-up checks, the
// initialisation steps, the run loop and the shutdown.
//
// [SECTION] Initialisation
// [SECTION] Run loop and shutdown
// [SECTION] Commands
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "app/engine.h"
#include "app/shell.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

namespace {
Engine *gRunning = nullptr;
}
Engine *RunningEngine() { return gRunning; }
void SetRunningEngine(Engine *e) { gRunning = e; }

// [SECTION] Initialisation

namespace {

// config.txt: only a line beginning with "cdfadeoff" means anything.
void ReadConfig(AppContext &app) {
	auto path = platform::ResolveGameFile("config.txt");
	if (!path) return;
	FILE *f = std::fopen(path->c_str(), "r");
	if (!f) return;
	char line[256];
	while (std::fgets(line, sizeof line, f))
		if (std::strncmp(line, "cdfadeoff", 9) == 0) app.cdFadeOff = true;
	std::fclose(f);
}

}  // namespace

void Reinitialise(Engine &e) {
	// Steps 10 to 30; the steps of subsystems still to come join in their place.
	SetKinsokuDefaults(e.text.window);           // 10
	e.exec.userCommands.clear();                 // 11
	ClearDeclarations(e.vars);                   // 12, 21
	SetInitialTextWindow(e);                     // 13
	ResetEffectSettings(e.effects);              // 13
	SeedRandom(e.random, platform::NowMs());     // 14
	LoadScript(e);                               // 16
	SetDefaultStandingPositions(e);              // 17
	CreateScreenPictures(e);                     // 18, 21
	ClearLocals(e.vars);                         // 19
	ClearGlobals(e.vars);                        // 20: until gloval.sav is read here
	ResetEffectTable(e.effects);                 // 21
	SeedShakeRandom(e.effects, platform::NowMs());
	BuildLabelIndex(e.script);                   // 25
	e.app.reinitRequest = false;                 // 24
	RunStatements(e, true);                      // 26
	e.app.environmentRead = true;                // 29
	platform::ShowMainWindow();                  // 30
	e.app.windowShown = true;
	PaintWindow(e, PixelRect{0, 0, e.app.screenWidth - 1, e.app.screenHeight - 1});
	platform::SleepMs(500);
	platform::StartTimer(30);
}

// [SECTION] Run loop and shutdown

namespace {

[[noreturn]] void RunLoop(Engine &e) {
	for (;;) {
		EngineReset(e);
		platform::SleepMs(5);
		RunStatements(e, false);
		if (e.app.reinitRequest) Reinitialise(e);
	}
}

void Shutdown(Engine &e) {
	platform::StopTimer();
	CloseCsvFileAtShutdown(e);
	// The global files are written here once they exist, and only when the
	// environment file was read in this run, so an early end cannot reset the
	// player's settings.
	(void)e;
}

int StartAndRun(Engine &e, const RunRequest &request) {
	std::string error;
	if (!platform::EnterGameFolder(request.gameFolder, error)) {
		platform::StartupError(error);
		return 2;
	}
	if (!GameHasScript()) {
		platform::StartupError("the game folder \"" + request.gameFolder +
		                       "\" holds no script (no 0.txt ... 99.txt, 00.txt ... 09.txt, velmscn.zat or velmscn.dat)");
		return 2;
	}
	if (!platform::LockGameFolder()) {
		platform::MessageBox(platform::BoxKind::Ok, "mesbox", Sj("起動エラー"), Sj("同時に二つ実行しないでください"));
		return 2;
	}
	if (!platform::MakeTempFolder(error)) {
		platform::StartupError(error);
		return 2;
	}
	e.app.printText = request.printText;
	e.fonts.pinnedFile = request.fontFile;
	e.app.versionLine1 = "Velmarin Version 2.72";
	e.app.versionLine2 = Sj("Linux 版 velmarin");
	SeedRandom(e.random, platform::NowMs());  // 4
	platform::CreateMainWindow(e.app.screenWidth, e.app.screenHeight);
	ReadConfig(e.app);
	e.app.debugFlag = platform::ResolveGameFile("trace.927").has_value();
	Reinitialise(e);
	RunLoop(e);
}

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
	} catch (const std::bad_alloc &) {
		// Our choice: memory running out (or a size past what a container can
		// hold) is a fatal report at the statement that asked, not an abort.
		code = ReportOutOfMemory(e);
	} catch (const std::length_error &) {
		code = ReportOutOfMemory(e);
	} catch (const std::exception &x) {
		std::fprintf(stderr, "velmarin: internal error: %s\n", x.what());
		code = 1;
	}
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
	// Layer plug-ins are finalised here once they exist.
	(void)e;
	throw ProcessExit{0};
}

namespace {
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
	e.app.versionLine1 = Cut255(std::move(first));
	e.app.versionLine2 = Cut255(std::move(second));
}

void CmdMinimizewindow(Engine &e) {
	(void)e;
	platform::MinimizeMainWindow();
}

}  // namespace velmarin
