// The CSV reader of csvread: the input is the file, read by a fixed script
// until csveof says the end. The first byte chooses the file's form (plain or
// scrambled) and the kinds of the fields each csvread takes.
#include <string>

#include "harness.h"
#include "script/script_text.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(csv) {
	if (size < 1) return 0;
	bool scrambled = data[0] & 1;
	static const char *const kReads[] = {"$1", "%1", "$1,%1,$2", "%1,$2,%3,$4", "$1,$2,$3,$4,$5,$6", "?0[1],$1"};
	const char *reads = kReads[(data[0] >> 1) % (sizeof kReads / sizeof kReads[0])];
	std::string file(reinterpret_cast<const char *>(data + 1), size - 1);
	if (scrambled)
		for (char &c : file) c = static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleKeyDat);
	fuzz::EnterFreshFolder("game");
	fuzz::WriteBytes(scrambled ? "in.dat" : "in.csv", file);
	std::string script = "*define\nnumalias n,3\ngame\n*start\ndim ?0[3]\n";
	script += scrambled ? "csvopen \"in.dat\",\"rc\"\n" : "csvopen \"in.csv\",\"r\"\n";
	script += "*next\ncsveof %9\nif %9 == 1 goto *done\ncsvread ";
	script += reads;
	script += "\ngoto *next\n*done\ncsvclose\nend\n";
	fuzz::WriteBytes("0.txt", script);
	int code = fuzz::RunGameHere(1000);
	FUZZ_CHECK(code == 0 || code == 1 || code == 3);
	return 0;
}
