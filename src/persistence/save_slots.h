// persistence/save_slots.h: save points, saving and loading slots.
//
// The executor takes a save point at every statement that starts on an empty
// page while the save-point flag is set; a save writes the state as it was
// there (the StateImage), the page log and the resume position; a load
// parses the whole slot first and changes nothing when it is damaged.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "app/engine.h"

namespace velmarin {

struct KeywordEntry;

// How a save point before the keyword may defer its capture (executor.h).
CaptureDeferral KeywordCaptureDeferral(const KeywordEntry *keyword);
// Whether a save point before a statement of that kind defers now.
bool CaptureDefersNow(const Engine &e, CaptureDeferral kind);

// The executor's check at the start of every statement outside *define:
// the flag set and the page empty.
inline bool SavePointDue(const Engine &e) {
	return e.persist.game.savePointFlag && e.text.window.game.column == 0 && e.text.window.game.line == 0;
}
// Takes the save point at the current position. `deferred`: the statement
// about to run touches only variables, the call stack and the position.
void TakeSavePoint(Engine &e, bool deferred);
// The deferred case alone, inline for the statement loop.
inline void TakeDeferredSavePoint(Engine &e) {
	SavePointSnapshot &snap = e.persist.snapshot;
	snap.position = e.script.pos;
	snap.tailAppended = false;
	snap.taken = true;
	snap.pending = true;
}

// Saves slot n (with `name` appended when given, savegame2): true when the
// whole slot is written; the old slot stays otherwise.
bool SaveSlot(Engine &e, int32_t n, const std::string *name = nullptr);
enum class LoadResult { Missing, Damaged, Loaded };
LoadResult LoadSlot(Engine &e, int32_t n);

// Parses a slot's bytes against the running script (its border, arrays and
// text) without changing anything: false when the slot is damaged.
bool SlotIsWhole(const Engine &e, std::string_view bytes);

// The slot's path as the engine forms it ("save3.dat", "sv\save3.dat").
std::string SlotPath(Engine &e, int32_t n, const char *extension);

// The fatal report's save of slot 999 (errorsave), at most once per report
// and never before the run's first save point.
void ErrorSave(Engine &e);

}  // namespace velmarin
