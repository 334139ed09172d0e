// The statement runner: the input is the body of *start after a fixed
// *define section, run by the whole engine in this process (headless, clicks
// answered after 1 ms, at most 300 ms of engine time, that is at most 30000
// statements). A fatal report, the end or the time limit are normal results;
// a crash, a sanitizer report or a hang is a finding, and so is a file
// created outside the game folder.
#include <string>

#include "game_files.h"
#include "harness.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(statements) {
	std::string_view body = fuzz::AsText(data, size);
	// The game folder lies two levels below the scratch root, so a write that
	// climbs out of it still lands where the check below sees it.
	fuzz::EnterFreshFolder("up1/up2/game");
	fuzz::WriteGameFiles();
	std::string script = "*define\ngame\n*start\n";
	script.append(body);
	script += "\nend\n";
	fuzz::WriteBytes("0.txt", script);
	int code = fuzz::RunGameHere(300);
	FUZZ_CHECK(code == 0 || code == 1 || code == 3);
	for (const std::string &path : fuzz::ListTree(fuzz::ScratchRoot())) {
		bool inside = path == "up1" || path == "up1/up2" || path.rfind("up1/up2/game", 0) == 0;
		if (!inside) std::fprintf(stderr, "created outside the game folder: %s\n", path.c_str());
		FUZZ_CHECK(inside);
	}
	return 0;
}
