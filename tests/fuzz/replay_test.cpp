// tests/fuzz/replay_test.cpp: every input kept under tests/fuzz/regressions/
// <target>/ (each a crash, hang or sanitizer report a fuzzer once found, or
// an input worth keeping) run through its target's function in the ordinary
// build. One test per target, registered at start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "harness.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRegressions = FUZZ_REGRESSIONS;

std::vector<uint8_t> ReadInput(const fs::path &p) {
	std::ifstream in(p, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Replay : public ::testing::Test {
public:
	explicit Replay(velmarin::fuzz::Target target) : target_(target) {}
	void TestBody() override {
		fs::path folder = kRegressions / target_.name;
		if (!fs::is_directory(folder)) GTEST_SKIP() << "no inputs kept for " << target_.name;
		std::vector<fs::path> inputs;
		for (const auto &entry : fs::directory_iterator(folder))
			if (entry.is_regular_file() && entry.path().filename() != "README") inputs.push_back(entry.path());
		std::sort(inputs.begin(), inputs.end());
		for (const fs::path &p : inputs) {
			SCOPED_TRACE(p.string());
			std::vector<uint8_t> bytes = ReadInput(p);
			auto start = std::chrono::steady_clock::now();
			fs::path here = fs::current_path();
			EXPECT_EQ(target_.run(bytes.data(), bytes.size()), 0);
			fs::current_path(here);
			// The fuzzers' -timeout is 2 s with sanitizers; a kept hang must stay mended.
			EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
		}
	}

private:
	velmarin::fuzz::Target target_;
};

TEST(FuzzRegressions, EveryFolderNamesATarget) {
	std::set<std::string> names;
	for (const auto &t : velmarin::fuzz::Targets()) names.insert(t.name);
	for (const auto &entry : fs::directory_iterator(kRegressions))
		if (entry.is_directory()) {
			EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
		}
}

}  // namespace

int main(int argc, char **argv) {
	::testing::InitGoogleTest(&argc, argv);
	for (const velmarin::fuzz::Target &t : velmarin::fuzz::Targets()) {
		::testing::RegisterTest("FuzzReplay", t.name, nullptr, nullptr, __FILE__, __LINE__,
		                        [t]() -> ::testing::Test * { return new Replay(t); });
	}
	return RUN_ALL_TESTS();
}
