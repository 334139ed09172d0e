// text/backlog.h: the page log, the backlog and its viewer's settings.
//
// Everything written into the text window is logged, page by page, in the
// PageLog (Engine::text.game.log); committed pages are kept in a bounded
// list the player pages back through (ShowBacklog, reached as the hook of
// app/hooks.h) and scripts read with getlog, getlogtext and gettaglog. The
// viewer's settings (colour, indicators, page sound) come from the define
// section and survive a reset.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "graphics/picture.h"

namespace velmarin {

struct Engine;

inline constexpr int32_t kInitialMaxPages = 16;
// Our choice: a game that names every line (pretextgosub) keeps the newest
// 65536 tags, so the list cannot grow without end.
inline constexpr size_t kMaxTags = 65536;

// Per game: emptied by every engine reset.
struct PageLog {
	std::string currentPage;        // logged since the last commit (no size limit)
	bool committed = false;         // set by a commit, cleared by the next logged byte
	std::deque<std::string> pages;  // oldest first
	std::deque<std::string> tags;   // oldest first
	bool loggingOn = true;          // lookbackon / lookbackoff
	bool backlogActive = false;     // the viewer is on: the window shows its page, not the text layer
	bool operator==(const PageLog &) const = default;
};

// The viewer's indicator pictures, in lookbackbutton's order.
enum BacklogButton : int { kUpOn = 0, kUpOff = 1, kDownOn = 2, kDownOff = 3 };

// Settings: set at (re)initialisation and by the define section.
struct BacklogSettings {
	int32_t maxPages = kInitialMaxPages;          // maxkaisoupage; below 0 counts as 0
	std::array<uint8_t, 3> colour{255, 255, 64};  // R, G, B (lookbackcolor)
	std::array<Picture, 4> buttons;               // lookbackbutton
	bool buttonsGiven = false;                    // lookbackbutton ran
	bool useSprites = false;                      // lookbacksp
	int32_t upSprite = 0, downSprite = 0;
	std::string pageSound;  // lookbackvoice
	bool operator==(const BacklogSettings &) const = default;
};

// Appends logged bytes to the current page (only while logging is on).
void LogBytes(Engine &e, std::string_view bytes);
// Stores the current page as the newest page (not an empty one, not twice)
// and trims the list to maxPages, dropping a tag with every dropped page.
void CommitPage(Engine &e);
// The tag of the line pretextgosub is called for (empty: no name).
void AddTag(Engine &e, std::string_view name);
// Page n: 0 the current page, 1 the newest committed one; "" beyond.
std::string GetPage(const Engine &e, int64_t n);
// Tag n: 1 the newest; "" for 0 and beyond the count.
std::string GetTag(const Engine &e, int64_t n);
// Empties the pages, the tags and the current page.
void ClearBacklog(Engine &e);
// Pages as a save slot's tail gives them: the newest maxPages are kept.
void RestoreBacklogPages(Engine &e, std::deque<std::string> pages);

// Start-up: the four indicator pictures of the viewer, unless lookbackbutton
// loaded them (missing files leave a picture empty).
void LoadDefaultBacklogButtons(Engine &e);
// Writes a page into the backlog layer as the viewer shows it (the cell
// (0, 0) of the window first, a line feed or '\\' to the next line, no wrapping).
void WriteBacklogPage(Engine &e, std::string_view text);
// The viewer: 1 when pages were shown, 0 when there were none or a reset
// was asked for.
int RunBacklogViewer(Engine &e);

void CmdMaxkaisoupage(Engine &e);
void CmdLookbackon(Engine &e);
void CmdLookbackoff(Engine &e);
void CmdLookbackflush(Engine &e);
void CmdLookbackcolor(Engine &e);
void CmdLookbackbutton(Engine &e);
void CmdLookbacksp(Engine &e);
void CmdLookbackvoice(Engine &e);
void CmdGetlog(Engine &e);
void CmdGetlogtext(Engine &e);
void CmdGettaglog(Engine &e);

}  // namespace velmarin
