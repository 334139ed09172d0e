// resources/archive.h: files found in the engine's archives.
//
// Consumers look for a plain file in the game folder first; only then do they
// ask here. One ArchiveState lives in Engine::archives: the settings that the
// *define section gives (kro, kr2, kr3, krodir, addkrodir, arc), kept for the
// whole run, and the index over every archive, built once at the first game
// start with archive mode on and never rebuilt.
//
// Archive numbers: 0 is arc.kro and 1-9 arc1.kro ... arc9.kro in the archive
// folder (or the game folder), 10 is arc.kro in the additional folder. A name
// in several archives resolves to the lowest number, then to the first entry.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct Engine;

inline constexpr int kAdditionalArchive = 10;
inline constexpr size_t kMaxPluginArchives = 50;
inline constexpr int kIndexBuckets = 256;

// One member in the index.
struct ArchiveEntry {
	std::string name;  // as stored, lower-cased byte by byte
	uint8_t archive = 0;
	uint8_t method = 0;
	int64_t offset = 0;  // data start + the entry's offset: from the end of the leading bytes
	uint32_t compressedSize = 0;
	uint32_t unpackedSize = 0;
	bool readable = true;  // the method is known and the bytes lie inside the file
	bool operator==(const ArchiveEntry &) const = default;
};

struct ArchiveState {
	// Settings of the whole run.
	bool archiveMode = false;
	// Flags, not a count: a definereset runs kr2 again without adding a byte.
	bool kr2 = false;
	bool kr3 = false;
	std::string folder;            // Shift-JIS as the script gave it; empty: the game folder
	std::string additionalFolder;  // empty: none
	std::vector<std::string> pluginArchives;  // "archive|library", lower-cased

	// The index.
	bool indexBuilt = false;
	std::array<std::vector<ArchiveEntry>, kIndexBuckets> index;

	uint32_t extractCount = 0;  // numbers the files of ExtractMember

	uint32_t LeadingBytes() const { return (kr2 ? 1u : 0u) + (kr3 ? 2u : 0u); }
	bool operator==(const ArchiveState &) const = default;
};

// Where a member lies.
struct MemberLocation {
	std::string archivePath;  // host path of the archive file
	std::string gamePath;     // the archive's path in the game folder, as the script forms it
	uint8_t method = 0;       // 0 stored, 1 picture coding, 2 LZSS coding
	int64_t offset = 0;       // from the end of the leading bytes
	uint32_t compressedSize = 0;
	uint32_t unpackedSize = 0;
	uint32_t leadingBytes = 0;  // of that archive file
	bool readable = true;       // false: reading it reports that it cannot be opened
};

// The script-style path of an archive number with the current folders
// ("arc.kro", "data\arc3.kro"); empty for number 10 without an additional folder.
std::string ArchivePath(const ArchiveState &a, int number);

// Indexes every archive; called by EngineReset when archive mode is on, does
// nothing after its first run.
void BuildArchiveIndex(ArchiveState &a);

// Finds a member by the name the script wrote (either separator, any case):
// in the index once it is built, else by reading the archive files.
std::optional<MemberLocation> LocateMember(Engine &e, std::string_view nameSjis);
std::optional<MemberLocation> LocateMember(const ArchiveState &a, std::string_view nameSjis);

// The member's decoded bytes: stored members as they are, LZSS members
// decoded, picture-coded members as a 24-bit BMP file. Fatal when the member
// cannot be read.
std::vector<uint8_t> ReadMember(Engine &e, const MemberLocation &where, std::string_view nameSjis);

// The same with the number of bytes the decoder produced: an LZSS member whose
// stream ends early leaves the rest of its buffer (of the unpacked size, or of
// what the stream could produce at most when that is less) zero.
struct MemberData {
	std::vector<uint8_t> bytes;
	size_t decodedLength = 0;
};
MemberData ReadMemberData(const MemberLocation &where, std::string_view nameSjis);

// A picture member whose name ends in bmp, as a complete BMP file image:
// picture-coded members decoded to a 24-bit BMP, LZSS members decoded; a
// stored member is fatal ("BMPが圧縮されていません").
std::vector<uint8_t> LoadBmpMember(Engine &e, const MemberLocation &where, std::string_view nameSjis);

// Exported to plug-ins: 1 with the archive's host path (at most 259 bytes and
// a zero), the offset of the lookup (without the leading bytes) and the
// unpacked size when found, else 0.
extern "C" int32_t KROGetFile(const char *name, char *archivePath, int32_t *offset, int32_t *unpackedSize);

// Empties the table of arc lines; every re-initialisation does, before the
// *define section registers them again.
void ClearPluginArchives(ArchiveState &a);

void CmdKro(Engine &e);
void CmdKr2(Engine &e);
void CmdKr3(Engine &e);
void CmdKrodir(Engine &e);
void CmdAddkrodir(Engine &e);
void CmdArc(Engine &e);

}  // namespace velmarin
