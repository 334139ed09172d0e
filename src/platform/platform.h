// platform/platform.h: the engine's whole view of the host.
//
// The engine never calls SDL, POSIX time or sleeps itself; it calls these
// functions. Two back ends stand behind them, chosen once at start:
//   - the SDL2 window back end (a real window, mouse and keyboard, boxes);
//   - the headless back end (a virtual clock, input from an events file,
//     boxes written as JSON lines on stdout).
// Files, folders, the single-instance lock and libraries are the same POSIX
// code for both. Texts cross this interface as Shift-JIS bytes; the platform
// converts them to UTF-8 for the host.
#pragma once
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

namespace velmarin::platform {

// [SECTION] Start and options

struct Options {
	bool headless = false;
	std::string eventsFile;      // host path; scripted input for the headless back end
	uint32_t autoClickMs = 0;    // 0: off; else each wait for input is answered after this long
	uint32_t timeoutMs = 0;      // 0: none; else the run stops with exit code 3
	std::string screenshotFile;  // host path written at exit; empty: none
	bool printText = false;      // headless: every display-text statement as a JSON line
	bool printMenu = false;      // the window menu as a JSON line at game and when a mark moves
	bool integerScale = false;   // window: scale the picture by whole factors only (as filter "sharp")
	int scale = 0;               // window: the start factor asked for; 0: chosen to fit the desktop
	int windowW = 0, windowH = 0;  // window: the start client size asked for; 0: none
	int filter = 0;                // window: 0 auto, 1 sharp, 2 smooth (ScaleFilter)
	std::string gameFolder;        // host path (absolute): the window's size is remembered per game
	std::string audioOutFile;    // headless: host path of the WAV file of every frame played
	bool printSound = false;     // headless: every sound a command starts or stops as a JSON line
};

// Chooses and starts the back end. Returns false with a reason (UTF-8) when
// the host cannot give what was asked (no display, unreadable events file).
bool Start(const Options &options, std::string &error);
// Ends the back end; writes the exit screenshot when one was asked for.
void Stop();
bool IsHeadless();
const Options &CurrentOptions();

// Thrown by the clock and the message pump when the --timeout has passed.
struct TimeoutExit {};
// Thrown by the message pump (and every few thousand statements) once
// SIGINT, SIGTERM or SIGHUP asked a windowed run to end (EndRunOnSignals):
// the same shutdown as `end`, then exit code 128 + signal.
struct SignalExit {
	int signal;
};

// [SECTION] Clock

// Milliseconds of engine time; wraps after 49 days like the host's clock.
uint32_t NowMs();
// Sleeps (headless: moves the virtual clock on at once).
void SleepMs(uint32_t ms);

// True on the thread that started the process (the engine's thread).
bool OnMainThread();

namespace detail {
inline std::atomic<uint64_t> statementCount{0};
inline constexpr uint64_t kLimitCheckStatements = 4096;  // a power of two
inline bool timeLimitSet = false;                         // a --timeout was given
inline volatile sig_atomic_t endingSignal = 0;  // a signal asked the run to end
// Throws TimeoutExit when the --timeout has passed, SignalExit once a signal asked to end.
void CheckTimeLimit();
}
// Called once per executed statement. The headless clock advances 10 us for
// each, so a script that polls the timer without waiting still sees time pass.
// Every few thousand statements the --timeout is looked at, so a script that
// never waits stops at it too.
inline void CountStatement() {
	uint64_t n = detail::statementCount.load(std::memory_order_relaxed) + 1;
	detail::statementCount.store(n, std::memory_order_relaxed);
	if ((n & (detail::kLimitCheckStatements - 1)) == 0 && (detail::timeLimitSet || detail::endingSignal))
		detail::CheckTimeLimit();
}

// From now on SIGINT, SIGTERM and SIGHUP end the run through its shutdown
// (SignalExit at the next look at the window's messages, or once an open
// message box is closed) rather than the process at once, as a window
// closed by the player would, without the question. A second such signal
// still ends the process at once (the temporary folder removed).
void EndRunOnSignals();
// Throws SignalExit, once, when a signal asked the run to end.
void CheckEndingSignal();

// Headless: the run stops (TimeoutExit) after this much more engine time; 0
// lifts the limit. --timeout sets it at start; a program that runs the engine
// several times in one process (the fuzzers, the soak) sets it for each run.
void SetEngineTimeLimit(uint32_t ms);

// Local date and time (headless: a fixed moment, 2001-02-03 04:05:06, a Saturday).
struct LocalTime {
	int year, month, day, hour, minute, second, weekday;  // weekday 0 = Sunday
};
LocalTime Now();

// [SECTION] Audio output

// One output: 44,100 frames a second, 16-bit stereo. The engine's mixer
// fills it through a render function: in a window SDL's audio thread calls
// it; headless (and in a window without a sound device) the platform calls
// it on the engine clock, where frame n is engine time n/44,100 s.
inline constexpr int kAudioRate = 44100;
using AudioRenderFn = void (*)(int16_t *out, int frames, void *user);
// Starts the output. False with a reason when the window has no sound
// device; the render function then runs on the engine clock all the same.
bool OpenAudio(AudioRenderFn render, void *user, std::string &reason);
// Renders the last frames on the engine clock, completes --audio-out, stops.
void CloseAudio();
// On the engine clock: renders every frame up to now (called at every sleep
// and before the engine changes what plays). Nothing while a device plays.
void AudioCatchUp();
// True when the output runs on the engine clock (headless or no device).
bool AudioOnEngineClock();

// [SECTION] Window messages

enum class MsgType : uint8_t {
	KeyDown,      // param: virtual-key code
	KeyUp,        // param: virtual-key code
	Char,         // param: character code ('\r' for Enter, ' ' for Space)
	LButtonDown,  // x, y: client position
	LButtonUp,
	RButtonDown,
	RButtonUp,
	MouseMove,
	MouseWheel,   // param: signed wheel delta (120 per notch)
	Command,      // param: window-menu command number
	Close,        // the player asks to close the window
	Timer,        // param: timer id; only when nothing else waits
	Paint,        // the window must be redrawn; only when nothing else waits
	DebugWindow,  // param: kDebugWindow...; x, y: a click's position in the tool window
	TextInput,    // param: one typed Shift-JIS character (b1 << 8 | b2, or one byte); only while text input is on
	Restored,     // the window came back from being minimised
};

// What a DebugWindow message reports.
inline constexpr int32_t kDebugWindowClosed = 0, kDebugWindowStepOn = 1, kDebugWindowStepOff = 2,
                         kDebugWindowClick = 3;

struct Message {
	MsgType type;
	int32_t param = 0;
	int32_t x = 0;
	int32_t y = 0;
};

// Virtual-key codes the engine tests.
inline constexpr int kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11,
                     kVkMenu = 0x12, kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21,
                     kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26,
                     kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E,
                     kVkF1 = 0x70, kVkF10 = 0x79, kVkBack = 0x08;
// The left mouse button, held from its button-down until its button-up is handled.
inline constexpr int kVkLButton = 0x01;

// Takes at most one message: the host's own events first, then posted
// messages; a due timer or a pending paint only when nothing else waits.
bool TakeMessage(Message &out);
// Adds a message to the end of the queue (a posted command or mouse move).
void PostMessage(const Message &message);
// Removes the first queued message of that type, if any (the click trap takes
// a waiting left-button release this way).
// With pullHost false only the queue is looked at (the click trap's cheap
// look between statements).
bool RemoveMessage(MsgType type, bool pullHost = true);
// Whether the key is held now (GetAsyncKeyState).
bool KeyIsDown(int vk);
// Timer 1 of the main window; its Timer messages come every periodMs.
void StartTimer(uint32_t periodMs);
void StopTimer();
// The engine tells the platform when it waits for the player's input. Scripted
// clicks and keys are delivered only then, and --auto-click counts from it.
// The engine paces display text (a click hurries it). Headless, this is a wait
// for input that takes only a scripted input event a `wait` has put at a time
// (one with a `wait` between it and the input event before it), and that
// --auto-click does not answer.
void SetPacingText(bool pacing);
// `autoClickAnswers`: --auto-click may answer it (click and page waits, not
// selections and button waits).
void SetAwaitingInput(bool awaiting, bool autoClickAnswers = true);
// What SetAwaitingInput last set, so a wait inside another one (the backlog
// viewer in a click wait) can put the outer one's state back when it ends.
struct AwaitingState {
	bool awaiting = false;
	bool autoClickAnswers = true;
};
AwaitingState CurrentAwaiting();
// While a click trap is armed, scripted clicks and keys are delivered at the
// next look at the queue, one after another, also when nothing waits.
void SetInputArmed(bool armed);
// The input just handled did not answer the running wait (a click that only
// stopped skip or automatic mode): the wait may take the next scripted input
// and --auto-click counts again from now.
void InputNotTaken();

// The mouse pointer in the screen's logical coordinates (the letterbox scale
// undone). Headless: the virtual pointer.
struct Point {
	int x = 0, y = 0;
};
Point MousePosition();
// Moves the pointer to the logical pixel (its centre, so it reads back
// exactly). Headless: moves the virtual pointer and queues a mouse move.
void WarpMouse(int x, int y);

// The mouse cursor over the window: a picture (rows from the top, 4 bytes a
// pixel, straight alpha) with its hot spot, scaled by the window's whole
// scale factor; false when the host cannot make it. Headless: kept, not shown.
bool SetCustomCursor(const uint8_t *rgba, int width, int height, int hotX, int hotY);
// The system's arrow again.
void SetArrowCursor();

// [SECTION] Main window

// Creates the window hidden, with a client area of the screen size.
void CreateMainWindow(int width, int height);
// Gives the window a new client size (the screen size of the script header).
void ResizeMainWindow(int width, int height);
void ShowMainWindow();
void MinimizeMainWindow();
void SetWindowTitle(std::string_view titleSjis);
// Full screen is the desktop's own mode with the picture scaled into it
// (letterboxed); the display mode is never changed. Headless: nothing.
void SetFullScreen(bool on);

// A picture as the engine keeps it: blue-green-red bytes, rows bottom-up.
struct FrameView {
	const uint8_t *pixels;
	int width, height;
	int stride;  // bytes from one stored row to the next
};
struct Rect {
	int left, top, right, bottom;  // right and bottom exclusive
};
// Copies the rectangle of the frame into what the window shows and shows it.
void Present(const FrameView &frame, Rect rect);
// Writes what the window shows now as a PNG. Returns false when it cannot.
bool WriteScreenshot(const std::string &hostPath);
// While a wait reads the function keys for the script (a button wait with
// the function keys on), F9 and F12 are the script's; else the window takes
// them as its filter and screenshot keys.
void SetScriptReadsFunctionKeys(bool reads);
bool ScriptReadsFunctionKeys();

// [SECTION] The window menu's pictures

// The engine draws its window menu; the back end shows the pictures.
// The strip is the menu bar, 20 pixels high and as wide as the screen: in a
// window it sits above the picture (the window is W x (H+20), and client y
// is window y - 20, so the strip's clicks come at y -20 to -1); in full
// screen it covers the top 20 pixels. nullptr: no strip. Headless: nothing.
inline constexpr int kMenuStripHeight = 20;
void SetMenuStrip(const FrameView *strip, bool fullScreenOverlay);
// Pull-downs and dialogs drawn over the picture at client positions (y may
// be negative in the strip of a window); an empty list removes them.
struct Overlay {
	FrameView frame;
	int x, y;
};
void SetOverlays(const std::vector<Overlay> &overlays);

// [SECTION] Text input

// While an edit line has the focus the host's input method types into it:
// TextInput messages carry the characters (a character with no Shift-JIS
// form is '?'; U+301C, which input methods type for ～, is 0x8160), and the
// composition not yet committed is readable. `caret` is the caret's client
// rectangle (the input method's window goes there). Headless: nothing.
void StartTextInput(Rect caret);
void StopTextInput();
std::string TextComposition();  // Shift-JIS
// The clipboard's text in Shift-JIS ("" when none).
std::string ClipboardText();

// [SECTION] The tool window

// A second, small window under the main one (the debug window): `below` is
// the distance from the main window's top to its top. Headless: none. Its
// close box and clicks come as DebugWindow messages; keys typed into it
// never reach the game.
void OpenToolWindow(std::string_view titleSjis, int width, int height, int below);
bool ToolWindowOpen();
void PresentToolWindow(const FrameView &frame);
void CloseToolWindow();

// [SECTION] Dialogs

enum class BoxKind { Ok, YesNo, OkCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };
// A modal box over the main window. `jsonType` names it on the headless
// output ("mesbox", "yesnobox", "okcancelbox", "fatal").
BoxAnswer MessageBox(BoxKind kind, std::string_view jsonType, std::string_view titleSjis,
                     std::string_view textSjis);
// The system menu's save/load dialog (an empty list; OK and Cancel only close
// it): headless a {"type":"dialog","name":"saveload",...} line, closed as OK at
// once; in a window a message box with the dialog's caption and the text.
void ShowSaveLoadDialog(std::string_view titleSjis, std::string_view buttonSjis, std::string_view textSjis);
// The input dialog's press: OK (with the edit line typed, or as it stands),
// the close box, or (headless) no scripted reply left.
enum class DialogPress { Ok, Cancel, NoneLeft };
struct DialogReply {
	DialogPress press = DialogPress::Ok;
	bool typed = false;     // textSjis replaces the edit line
	std::string textSjis;
};
// Headless: the next press in an input dialog showing `editLineSjis`, from
// the first `type`, `answer ok` or `answer cancel` left in the events file.
// (In a window the engine draws the dialog and reads messages.)
DialogReply AskInputDialog(std::string_view titleSjis, std::string_view promptSjis,
                           std::string_view editLineSjis);

// Headless: true while the reply an input dialog (or, typedOnly, a slider
// dialog) would take comes after timeline events still to come; the dialog
// shows meanwhile. False in a window.
bool DialogReplyWaits(bool typedOnly);

// Headless: the next `type` text left (Shift-JIS), for a text field that
// gets the focus or a slider dialog; nothing in a window.
std::optional<std::string> NextTypedText();

// The step box ("OK" only). In a window it is modal and closed when this
// returns; headless it writes a mesbox line and stays open until a scripted
// `step` closes it, while the engine goes on pumping messages.
void ShowStepBox(std::string_view titleSjis, std::string_view textSjis);
bool StepBoxOpen();
// A start-up failure: stderr (and an "error" JSON line when headless).
void StartupError(std::string_view messageUtf8);
// Headless: one JSON line {"type":type, <fields...>} with Shift-JIS values.
void EmitJson(std::string_view type, const std::vector<std::pair<std::string, std::string>> &fields);
// The same with values already in JSON (numbers, true/false, JsonString(...)).
void EmitJsonRaw(std::string_view type, const std::vector<std::pair<std::string, std::string>> &fields);
// A Shift-JIS text as a JSON string (quoted, UTF-8).
std::string JsonString(std::string_view sjis);

// Headless: one JSON line {"type":type, <fields...>} whose values are JSON
// text already (numbers, arrays; strings made with JsonString). Nothing in a window.
void EmitAutomationJson(std::string_view type, const std::vector<std::pair<std::string, std::string>> &rawFields);
// The same with values that are JSON already (numbers, true/false) where
// `raw` is set; the other values are Shift-JIS strings.
struct JsonField {
	std::string key, value;
	bool raw = false;
};
void EmitJsonFields(std::string_view type, const std::vector<JsonField> &fields);

// [SECTION] Process services (the same for both back ends)

// Makes the game folder (a host path) the working folder.
bool EnterGameFolder(const std::string &hostPath, std::string &error);
// Holds a lock on the game folder for the life of the process; false when
// another run of the same game holds it.
bool LockGameFolder();
// The run's private temporary folder (created at start, removed at exit).
const std::string &TempFolder();
bool MakeTempFolder(std::string &error);
void RemoveTempFolder();

// Finds the file a script names: in the save root first (when that is not
// the game folder), then in the game folder; '\' and '/' alike, case ignored
// per path component. Returns the host path, or nothing when absent.
std::optional<std::string> ResolveGameFile(std::string_view nameSjis);
// The host path at which to create the named file, in the save root:
// existing components are matched as above, the rest converted as written.
// Every file the engine or a script writes gets its path here.
std::string GamePathForWrite(std::string_view nameSjis);
// Names in a folder, sorted (host names, UTF-8).
std::vector<std::string> ListFolder(const std::string &hostPath);
// The machine's CD drives (device paths such as /dev/sr0), sorted.
std::vector<std::string> CdDrives();

// Plain files by host path: platform/host_files.h (WriteWholeFile writes a
// file for the player whole or not at all).

// [SECTION] The save root and files written for the player

// Chooses where the engine writes (after EnterGameFolder): `dataDirHost`
// (--data-dir) when given; else the game folder when a file can be created
// in it; else $XDG_DATA_HOME/velmarin/<game>/ (~/.local/share/... when unset
// or not absolute), made 0700 at the first write and named once on stderr.
bool ChooseSaveRoot(const std::string &dataDirHost, std::string &error);
// The save root as a host path ending in '/'; empty: the game folder.
const std::string &SaveRoot();
// Makes the folders above `hostPath`; false when one cannot be made.
bool EnsureFolderFor(const std::string &hostPath);
// Removes the temporaries a killed write left in the folder ("" the game folder).
void RemoveLeftoverTemporaries(const std::string &hostFolder);
// The whole file, when it exists, is a regular file and holds at most maxBytes.
bool ReadFileWhole(const std::string &hostPath, size_t maxBytes, std::string &out);
// The file's last modification in local time (real file times, headless too).
bool FileTime(const std::string &hostPath, LocalTime &out);
// A warning about a file: headless a {"type":"warning","file":F,"text":T}
// line, else a line on stderr.
void Warning(std::string_view fileSjis, std::string_view textSjis);

// The folder of the player's own settings, $XDG_CONFIG_HOME/velmarin/ or
// ~/.config/velmarin/ (host path ending in '/'); empty when neither is known.
std::string UserConfigFolder();

// The General MIDI sound font: $VELMARIN_SOUNDFONT, else Debian's
// fluid-soundfont-gm (/usr/share/sounds/sf2/default-GM.sf2). Empty when none exists.
std::string MidiSoundFont();

// Dynamic libraries (native shared objects).
void *OpenLibrary(const std::string &hostPath);
void *LibrarySymbol(void *library, const char *name);
// The loader's message about the last OpenLibrary that failed.
std::string LibraryError();
// True when the symbol's address lies in the library itself (not in one of
// its dependencies or the executable).
bool SymbolDefinedIn(void *library, const void *symbol);
// The handle of the program itself (dlopen(NULL)), given to plug-ins.
void *ProgramHandle();

// [SECTION] Other programs (never through a shell)

// Opens a file or address with the desktop's program for it (xdg-open); the
// engine does not wait. Headless: a {"type":"shell","target":...} line.
void OpenWithDesktop(std::string_view targetSjis);
// Starts a program from a Windows command line (split by SplitCommandLine;
// a program named as a game file is run from the game folder, else found on
// the PATH). Returns an id for ProgramIsRunning, or 0 when nothing runs: it
// could not start, or headless, where a {"type":"winexec","command":...}
// line is written and nothing starts.
int StartProgram(std::string_view commandLineSjis);
// Whether the program started with that id is still running.
bool ProgramIsRunning(int id);
// Splits a command line by the Windows rules: blanks separate arguments,
// double quotes group, 2n backslashes before a quote give n and the quote
// groups, 2n+1 give n and a literal quote, "" inside quotes is a quote; the
// program name takes no backslash escapes. Two-byte characters are kept
// whole (a trail byte is never a backslash). Pieces stay Shift-JIS.
std::vector<std::string> SplitCommandLine(std::string_view sjis);

}  // namespace velmarin::platform
