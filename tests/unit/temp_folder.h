// tests/unit/temp_folder.h: a test that runs in a fresh folder of its own,
// which is the engine's game folder while the test runs.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace velmarin::test {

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
