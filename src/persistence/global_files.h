// persistence/global_files.h: gloval.sav, envdata, kidoku.dat and the two
// name logs: read at their steps of every run's start, written by GlobalSave
// (long waits, definereset, every exit).
#pragma once
#include <string>
#include <string_view>

namespace velmarin {

struct Engine;

inline constexpr int32_t kAutoModeZeroStored = 99999;  // envdata's form of an automatic-mode time 0

// Writes every global file that is on and changed.
void GlobalSave(Engine &e);
// Start, before the script: the save directory from envdata.
void ReadSaveDirectory(Engine &e);
// Start, once the border is known: locals cleared, globals from gloval.sav.
void LoadGlobals(Engine &e);
// After the define section: each log that is on is read.
void LoadNameLogs(Engine &e);
// After the define section: envdata's settings applied through the window
// commands they stand for.
void ApplyEnvironment(Engine &e);

// The file bytes, for the tests and the writers.
std::string SerialiseGlobals(const Engine &e);
std::string SerialiseEnvironment(const Engine &e);

// The readers alone, on a file's bytes (false: damaged, read as far as it goes).
bool ReadGlobalsFrom(Engine &e, std::string_view bytes);
bool EnvironmentIsWhole(std::string_view bytes);

// The warning for a damaged global file that was read as far as it goes.
void WarnDamaged(std::string_view formedPath);

}  // namespace velmarin
