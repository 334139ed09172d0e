// velmarin-arc list and extract on any archive. Input: a mode byte (0-3: the
// engine's format with --kr2/--kr3, 4: --format una), then the archive. The
// members are extracted into a folder of their own: whatever names the
// archive holds (.., absolute paths, very long names, Shift-JIS with '\'
// trail bytes), nothing may be created outside it.
#include <string>
#include <vector>

#include "arc_tool.h"
#include "archive_bounds.h"
#include "harness.h"

using namespace velmarin;

namespace {
int Run(std::vector<std::string> args) {
	std::vector<char *> argv;
	for (std::string &a : args) argv.push_back(a.data());
	argv.push_back(nullptr);
	return ArcToolMain(static_cast<int>(args.size()), argv.data());
}
}  // namespace

VELMARIN_FUZZ_TARGET(arc_tool) {
	if (size < 1) return 0;
	int mode = data[0] % 5;
	std::vector<std::string> options;
	if (mode & 1 && mode < 4) options.push_back("--kr2");
	if (mode & 2 && mode < 4) options.push_back("--kr3");
	if (mode == 4) options = {"--format", "una"};
	options.push_back("-q");
	// The archive and the output folder lie two levels down, so that a member
	// that climbs out of the output folder still lands where we look.
	fuzz::EnterFreshFolder("tool/a/b");
	fuzz::WriteBytes("in.arc", fuzz::AsText(data + 1, size - 1));
	if (fuzz::HoldsLargePicture("in.arc", mode < 4, (mode & 1) + (mode & 2))) return 0;

	std::vector<std::string> list = {"velmarin-arc", "list"};
	list.insert(list.end(), options.begin(), options.end());
	list.push_back("in.arc");
	int listed = Run(list);
	std::vector<std::string> extract = {"velmarin-arc", "extract"};
	extract.insert(extract.end(), options.begin(), options.end());
	extract.push_back("in.arc");
	extract.push_back("out");
	int extracted = Run(extract);
	FUZZ_CHECK(listed == 0 || listed == 1);
	FUZZ_CHECK(extracted == 0 || extracted == 1);
	for (const std::string &path : fuzz::ListTree(fuzz::ScratchRoot() / "tool")) {
		bool inside = path == "a" || path == "a/b" || path == "a/b/in.arc" || path == "a/b/out" ||
		              path.rfind("a/b/out/", 0) == 0;
		if (!inside) std::fprintf(stderr, "created outside the output folder: %s\n", path.c_str());
		FUZZ_CHECK(inside);
	}
	return 0;
}
