// app/app_context.h: the application record and the process flags.
//
// One AppContext lives in Engine::app. It holds what the shell owns: the
// screen size, the flags that the window procedure sets and the executor and
// every wait read, and the settings read from config.txt.
#pragma once
#include <cstdint>
#include <string>

namespace velmarin {

struct AppContext {
	// Settings of the whole run.
	int screenWidth = 640;
	int screenHeight = 480;
	bool cdFadeOff = false;     // config.txt: CD music stops at once instead of fading
	bool debugFlag = false;     // trace.927 exists: the debug functions of the menu
	bool printText = false;     // headless: display text as JSON lines
	std::string versionLine1;   // the About box, replaced by versionstr
	std::string versionLine2;
	bool windowShown = false;
	bool fullScreen = false;    // the window covers the display (the menu's FULL, Alt+Enter)

	// Process flags.
	bool restartRequest = false;  // the menu's reset: an engine reset before the next statement
	bool resetPending = false;    // the system call reset: an engine reset at the next check
	bool reinitRequest = false;   // definereset: the run loop initialises again from step 10
	bool quit = false;            // the player confirmed closing
	bool loadAbort = false;       // a slot was loaded inside a wait: every wait ends; cleared by the next statement

	bool reportingFatal = false;  // a fatal report is being made; a second one only ends the run
	bool environmentRead = false; // the player's environment file was read in this run
};

// Thrown to end the run in an orderly way (end, the confirmed close, a
// start-up check). main catches it, shuts down and exits with the code.
struct ProcessExit {
	int code;
};

}  // namespace velmarin
