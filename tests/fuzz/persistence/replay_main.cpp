// Replays a fuzz target's seeds and regressions without libFuzzer: every file
// in the folders (or the files) named on the command line goes through the
// target once. The test run uses it, so a fixed finding stays fixed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
	namespace fs = std::filesystem;
	size_t count = 0;
	for (int i = 1; i < argc; ++i) {
		std::vector<fs::path> files;
		if (fs::is_directory(argv[i])) {
			for (const auto &entry : fs::directory_iterator(argv[i]))
				if (entry.is_regular_file()) files.push_back(entry.path());
		} else {
			files.emplace_back(argv[i]);
		}
		for (const fs::path &f : files) {
			std::ifstream in(f, std::ios::binary);
			std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
			++count;
		}
	}
	std::printf("replayed %zu inputs\n", count);
	return count > 0 ? 0 : 1;
}
