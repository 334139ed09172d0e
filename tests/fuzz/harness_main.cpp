// tests/fuzz/harness_main.cpp: libFuzzer's entry points for a program built
// from one fuzz target file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	if (velmarin::fuzz::Targets().size() != 1) {
		std::fprintf(stderr, "velmarin fuzz: a fuzz program holds exactly one target\n");
		std::abort();
	}
	// The engine writes its JSON lines (fatal reports, boxes) to stdout; the
	// fuzzer reports on stderr.
	int null = ::open("/dev/null", O_WRONLY);
	if (null >= 0) ::dup2(null, 1);
	velmarin::fuzz::ScratchRoot();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	// Targets enter game folders of their own; libFuzzer reads and writes
	// its corpus by paths relative to where it started.
	static const std::filesystem::path start = std::filesystem::current_path();
	int result = velmarin::fuzz::Targets().front().run(data, size);
	std::filesystem::current_path(start);
	return result;
}
