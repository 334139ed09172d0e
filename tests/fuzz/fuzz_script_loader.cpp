// The script loader: numbered files or one of the two scrambled files, the
// header line, the label index, label lookups and the report locations.
// Input: a mode byte (0 numbered files, 1 velmscn.zat, 2 velmscn.dat), then
// the files. Numbered files are separated by "@@@@", each starting with a
// byte that names it (0-99: N.txt, 100-109: 0N.txt). A scrambled file is
// written scrambled, so the input is its plain text.
#include <memory>
#include <string>

#include "app/engine.h"
#include "common/fatal.h"
#include "harness.h"
#include "script/script_text.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(script_loader) {
	if (size < 1) return 0;
	std::string_view body = fuzz::AsText(data + 1, size - 1);
	fuzz::EnterFreshFolder("game");
	int mode = data[0] % 3;
	if (mode == 0) {
		for (std::string_view part : fuzz::SplitInput(body, "@@@@", 16)) {
			if (part.empty()) continue;
			int slot = static_cast<uint8_t>(part[0]) % 110;
			std::string name = slot < 100 ? std::to_string(slot) + ".txt" : "0" + std::to_string(slot - 100) + ".txt";
			fuzz::WriteBytes(name, part.substr(1));
		}
	} else {
		uint8_t key = mode == 1 ? kScrambleKeyZat : kScrambleKeyDat;
		std::string scrambled(body);
		for (char &c : scrambled) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
		fuzz::WriteBytes(mode == 1 ? "velmscn.zat" : "velmscn.dat", scrambled);
	}
	if (!GameHasScript()) return 0;
	auto e = std::make_unique<Engine>();
	ScriptText &s = e->script;
	try {
		LoadScript(*e);
	} catch (const FatalError &) {
		return 0;
	}
	FUZZ_CHECK(s.Length() >= 0 && s.text[s.Length()] == '\0');
	FUZZ_CHECK(s.Length() == 0 || s.text[s.Length() - 1] == '\n');
	FUZZ_CHECK(e->app.screenWidth > 0 && e->app.screenHeight > 0);
	try {
		BuildLabelIndex(s);
	} catch (const FatalError &) {
		return 0;
	}
	FUZZ_CHECK(s.labels.size() <= size_t(kMaxLabels));
	for (size_t i = 0; i < s.labels.size() && i < 64; ++i) {
		const LabelEntry &l = s.labels[i];
		FUZZ_CHECK(l.position >= 0 && l.position <= s.Length());
		FUZZ_CHECK(FindLabel(s, l.name) >= 0);
		GotoLabel(s, l.name);
		LocateForReport(s, l.position);
	}
	// Report locations anywhere in the script, the end included.
	for (int32_t p : {int32_t{0}, s.Length() / 2, s.Length()}) LocateForReport(s, p);
	return 0;
}
