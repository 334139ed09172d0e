// tests/unit/resources/archive_test_util.h: archives laid out byte by byte;
// the scratch game folder and its Engine are tests/support/game_folder.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/game_folder.h"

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

}  // namespace velmarin::test
