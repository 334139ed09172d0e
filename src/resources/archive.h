// resources/archive.h: files found in the engine's archives.
//
// Consumers look for a plain file in the game folder first; only then do they
// ask here. One ArchiveState lives in Engine::archives.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct Engine;

struct ArchiveState {};

// Where a member lies.
struct MemberLocation {
	std::string archivePath;  // host path of the archive file
	uint8_t method = 0;       // 0 stored, 1 picture coding, 2 LZSS coding
	int64_t offset = 0;       // from the end of the leading bytes
	uint32_t compressedSize = 0;
	uint32_t unpackedSize = 0;
};

// Finds a member by the name the script wrote (either separator, any case).
std::optional<MemberLocation> LocateMember(Engine &e, std::string_view nameSjis);

// The member's decoded bytes: stored members as they are, LZSS members
// decoded, picture-coded members as a 24-bit BMP file. Fatal when the member
// cannot be read.
std::vector<uint8_t> ReadMember(Engine &e, const MemberLocation &where, std::string_view nameSjis);

}  // namespace velmarin
