// resources/archive_format.h: the two archive file formats, read and written.
//
// The engine's archives (arc.kro, arc1.kro ... arc9.kro): optional leading
// bytes whose content is ignored (1 for kr2, 2 for kr3, 3 for both), then,
// big-endian, a 16-bit entry count, a 32-bit data start counted from the end
// of the leading bytes, the entries (a zero-terminated Shift-JIS name, a
// method byte, a 32-bit offset from the data start, the compressed and the
// unpacked size) and the member bytes.
//
// The second format (read for `arc` entries naming velmunarc.dll) has no
// leading bytes and no method: count, data start, then entries of a name, a
// 32-bit offset and a 32-bit size; members are stored as they are.
//
// Part of velmarin_resources_format, which the archive tool and the unit
// tests link alone: plain files by host path, no engine state.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

namespace velmarin {

inline constexpr size_t kMaxMemberName = 255;  // longer stored names never match
inline constexpr uint8_t kMethodStored = 0;
inline constexpr uint8_t kMethodSpb = 1;
inline constexpr uint8_t kMethodLzss = 2;

inline bool IsKnownMethod(uint8_t method) { return method <= kMethodLzss; }

// [SECTION] Reading

// A file read through a buffer, with 64-bit positions.
struct InputFile {
	platform::HostFile file;
	uint64_t size = 0;
	uint64_t bufferStart = 0;  // file position of buffer[0]
	size_t bufferPos = 0;
	size_t bufferLength = 0;
	std::vector<uint8_t> buffer;

	InputFile() = default;
	InputFile(const InputFile &) = delete;
	InputFile &operator=(const InputFile &) = delete;
	InputFile(InputFile &&other) noexcept;
	InputFile &operator=(InputFile &&other) noexcept;
	~InputFile() { Close(); }

	bool Open(const std::string &hostPath);
	void Close();
	bool IsOpen() const { return file.IsOpen(); }
	uint64_t Tell() const { return bufferStart + bufferPos; }
	bool Seek(uint64_t position);
	// False at the end of the file.
	bool ReadByte(uint8_t &b) {
		if (bufferPos == bufferLength && !Fill()) return false;
		b = buffer[bufferPos++];
		return true;
	}
	// Reads exactly n bytes, or returns false.
	bool Read(void *out, size_t n);
	bool ReadU16(uint16_t &v);
	bool ReadU32(uint32_t &v);

private:
	bool Fill();
};

// Reads a zero-terminated name. A name longer than kMaxMemberName is read to
// its end but only its first bytes are kept and `tooLong` is set. False when
// the file ends before the zero byte.
bool ReadMemberName(InputFile &f, std::string &name, bool &tooLong);

struct ArchiveHeader {
	uint16_t count = 0;
	uint32_t dataStart = 0;
};

struct KroEntry {
	std::string name;  // as stored
	bool nameTooLong = false;
	uint8_t method = 0;
	uint32_t offset = 0;  // from the data start
	uint32_t compressedSize = 0;
	uint32_t unpackedSize = 0;
};

// Both formats: positions the file after the leading bytes and reads the
// count and the data start. False when the file ends inside them.
bool ReadArchiveHeader(InputFile &f, uint32_t leadingBytes, ArchiveHeader &out);
// False when the file ends inside the entry.
bool ReadKroEntry(InputFile &f, KroEntry &out);

struct UnaEntry {
	std::string name;
	bool nameTooLong = false;
	uint32_t offset = 0;
	uint32_t size = 0;
};
bool ReadUnaEntry(InputFile &f, UnaEntry &out);

// Whether the member's bytes lie inside the file: leading bytes + data start
// + offset + compressed size at most the file size.
bool MemberInsideFile(uint64_t fileSize, uint32_t leadingBytes, uint64_t offsetFromData, uint32_t length);

// [SECTION] Names

// A requested name as the lookup compares it: '/' becomes '\' and 'A'-'Z'
// become 'a'-'z', byte by byte (also the second byte of a two-byte character).
std::string NormaliseRequest(std::string_view name);
// A stored name as the index keeps it: lower-cased byte by byte; '/' stays.
std::string LowerBytes(std::string_view name);
// The index bucket of a lower-cased name: the sum of i * byte (signed) modulo 256.
uint8_t NameBucket(std::string_view lowered);
// The part after the last '\' or '/' that is not the second byte of a
// two-byte character (the whole name when there is none).
std::string_view BaseName(std::string_view name);

// [SECTION] Writing

enum class ArchiveFormat { Kro, Una };

struct ArchiveWriteEntry {
	std::string name;  // Shift-JIS, '\' between folders
	uint8_t method = kMethodStored;
	uint32_t offset = 0;
	uint32_t compressedSize = 0;
	uint32_t unpackedSize = 0;
};

// Writes an archive member by member: the names are known first, so the
// header's size is; the header is written last, when every size is known.
struct ArchiveWriter {
	ArchiveFormat format = ArchiveFormat::Kro;
	uint32_t leadingBytes = 0;
	platform::HostFile file;
	std::vector<ArchiveWriteEntry> entries;
	uint64_t dataStart = 0;
	uint64_t dataLength = 0;
	std::string error;  // UTF-8, set when a call returns false

	ArchiveWriter() = default;
	ArchiveWriter(const ArchiveWriter &) = delete;
	ArchiveWriter &operator=(const ArchiveWriter &) = delete;
	~ArchiveWriter();

	bool Begin(const std::string &hostPath, ArchiveFormat format, uint32_t leadingBytes,
	           const std::vector<std::string> &names);
	// Members are added in the order of the names given to Begin.
	bool Add(size_t index, uint8_t method, std::span<const uint8_t> data, uint32_t unpackedSize);
	bool Finish();
};

// The whole archive in memory (for tests and small tools).
std::vector<uint8_t> BuildArchiveBytes(ArchiveFormat format, uint32_t leadingBytes,
                                       const std::vector<ArchiveWriteEntry> &entries,
                                       const std::vector<std::vector<uint8_t>> &data);

}  // namespace velmarin
