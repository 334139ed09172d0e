// tests/fuzz/harness.h: what every fuzz target shares.
//
// A target is one small file that feeds its input to one reader of outside
// input through the engine's own entry point:
//
//   VELMARIN_FUZZ_TARGET(lzss) {
//       ... use data, size ...
//       return 0;
//   }
//
// The same file builds two ways: with clang as a libFuzzer program of its own
// (VELMARIN_FUZZ=ON, harness_main.cpp), and with the ordinary compiler into
// fuzz_replay, the unit test that runs every input kept under
// tests/fuzz/regressions/<target>/ through the same function. A new target is
// a new fuzz_<name>.cpp and a line in tests/fuzz/targets.
//
// A fatal report (FatalError) is a normal result for bad input; a crash, a
// sanitizer report, a hang or a failed FUZZ_CHECK is a finding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin::fuzz {

using FuzzFunction = int (*)(const uint8_t *data, size_t size);

struct Target {
	const char *name;
	FuzzFunction run;
};
std::vector<Target> &Targets();

struct Registration {
	Registration(const char *name, FuzzFunction run) { Targets().push_back({name, run}); }
};

// An invariant the target checks on the reader's result; a failure aborts
// (libFuzzer keeps the input as a crash).
[[noreturn]] void CheckFailed(const char *file, int line, const char *what);
#define FUZZ_CHECK(cond) \
	do { \
		if (!(cond)) ::velmarin::fuzz::CheckFailed(__FILE__, __LINE__, #cond); \
	} while (0)

// This process's private folder (made at first use, removed at exit). Every
// file a target writes or lets the engine write lies below it.
const std::filesystem::path &ScratchRoot();
// An empty folder below the scratch root (emptied when it exists), made the
// current folder: the game folder of the engine's file lookups.
std::filesystem::path EnterFreshFolder(const std::string &relative);
// Every path below `folder`, relative, sorted (to see what a run created).
std::vector<std::string> ListTree(const std::filesystem::path &folder);

void WriteBytes(const std::filesystem::path &path, std::string_view bytes);
inline std::string_view AsText(const uint8_t *data, size_t size) {
	return std::string_view(reinterpret_cast<const char *>(data), size);
}

// Splits the input at every occurrence of `separator`, at most `maxParts` parts.
std::vector<std::string_view> SplitInput(std::string_view input, std::string_view separator, size_t maxParts);

// Runs the game in the current folder in this process with the headless
// back end: click waits answered after 1 ms, a limit of `engineMs` of engine
// time (each statement costs 10 us of it), every face drawn with one font
// file. Returns RunEngine's exit code (1 a fatal report, 3 the time limit).
int RunGameHere(uint32_t engineMs);

}  // namespace velmarin::fuzz

#define VELMARIN_FUZZ_TARGET(name) \
	static int FuzzTarget_##name(const uint8_t *data, size_t size); \
	static ::velmarin::fuzz::Registration gFuzzRegistration_##name(#name, FuzzTarget_##name); \
	static int FuzzTarget_##name(const uint8_t *data, size_t size)
