// tests/unit/resources/archive_test_util.h: archives laid out byte by byte,
// a scratch game folder, and running archive commands on an Engine.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "script/keywords.h"

namespace velmarin::test {

inline std::string Be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
inline std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

inline constexpr uint32_t kSameSize = 0xFFFFFFFF;

struct HandMember {
	std::string name;  // Shift-JIS
	uint8_t method = 0;
	std::string data;
	uint32_t unpacked = kSameSize;
	uint32_t offsetShift = 0;  // added to the offset field (members past the end)
};

// The engine's format: leading bytes, count, data start, then per entry the
// name, a zero, the method, offset, compressed and unpacked size (big-endian).
inline std::string KroBytes(const std::vector<HandMember> &members, const std::string &leading = "") {
	uint32_t dataStart = 6;
	for (const HandMember &m : members) dataStart += static_cast<uint32_t>(m.name.size()) + 1 + 13;
	std::string out = leading + Be16(static_cast<uint32_t>(members.size())) + Be32(dataStart);
	uint32_t offset = 0;
	std::string data;
	for (const HandMember &m : members) {
		out += m.name + '\0' + static_cast<char>(m.method) + Be32(offset + m.offsetShift) +
		       Be32(static_cast<uint32_t>(m.data.size())) +
		       Be32(m.unpacked == kSameSize ? static_cast<uint32_t>(m.data.size()) : m.unpacked);
		offset += static_cast<uint32_t>(m.data.size());
		data += m.data;
	}
	return out + data;
}

// The second format: count, data start, then name, zero, offset, size.
inline std::string UnaBytes(const std::vector<HandMember> &members) {
	uint32_t dataStart = 6;
	for (const HandMember &m : members) dataStart += static_cast<uint32_t>(m.name.size()) + 1 + 8;
	std::string out = Be16(static_cast<uint32_t>(members.size())) + Be32(dataStart);
	uint32_t offset = 0;
	std::string data;
	for (const HandMember &m : members) {
		out += m.name + '\0' + Be32(offset + m.offsetShift) + Be32(static_cast<uint32_t>(m.data.size()));
		offset += static_cast<uint32_t>(m.data.size());
		data += m.data;
	}
	return out + data;
}

inline void WriteFile(const std::string &path, const std::string &bytes) {
	std::filesystem::path p(path);
	if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
	std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test runs in a fresh game folder as the working folder.
class GameFolderTest : public ::testing::Test {
protected:
	void SetUp() override {
		char pattern[] = "/tmp/velmarin-arc-test-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		folder = pattern;
		previous = std::filesystem::current_path();
		std::filesystem::current_path(folder);
		std::string error;
		if (platform::TempFolder().empty()) {
			ASSERT_TRUE(platform::MakeTempFolder(error)) << error;
		}
		SetRunningEngine(&e);
	}
	void TearDown() override {
		SetRunningEngine(nullptr);
		std::filesystem::current_path(previous);
		std::filesystem::remove_all(folder);
	}

	// Runs one command with its operands (UTF-8, converted to Shift-JIS).
	void Run(const char *keyword, const std::string &operandsUtf8 = "", bool inDefine = true) {
		const KeywordEntry *k = FindKeyword(keyword, inDefine);
		ASSERT_NE(k, nullptr) << keyword;
		e.script.text = Sj(operandsUtf8) + "\n";
		e.script.text.push_back('\0');
		e.script.pos = 0;
		k->handler(e);
	}

	// The fatal message (UTF-8) that `f` reports, or "(none)".
	static std::string FatalOf(const std::function<void()> &f) {
		try {
			f();
		} catch (const FatalError &err) {
			return ToUtf8(err.message);
		}
		return "(none)";
	}

	Engine e;
	std::string folder;
	std::filesystem::path previous;
};

}  // namespace velmarin::test
