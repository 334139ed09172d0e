// tests/support/temp_folder.h: a test that runs in a fresh folder of its own,
// which is the engine's game folder (the working folder) while the test runs,
// and whole files in it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velmarin::test {

// Writes a whole file, making the folders on its path.
inline void WriteFile(const std::filesystem::path &path, const std::string &bytes) {
	if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path &path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

class InTempFolder : public ::testing::Test {
protected:
	void SetUp() override {
		old_ = std::filesystem::current_path();
		char pattern[] = "/tmp/velmarin-test-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		dir_ = pattern;
		std::filesystem::current_path(dir_);
	}
	void TearDown() override {
		std::filesystem::current_path(old_);
		std::filesystem::remove_all(dir_);
	}
	std::filesystem::path old_, dir_;
};

}  // namespace velmarin::test
