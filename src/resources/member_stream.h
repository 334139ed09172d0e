// resources/member_stream.h: archive members for consumers that read as they
// go (sounds, movies, script file commands) and for those that need a file.
//
// A stream over a stored member is a window of the archive file; any other
// member is decoded into memory first. Only a consumer that must have a path
// asks ExtractMember, which writes a uniquely named file (keeping the
// extension) into the run's private temporary folder; the file goes when the
// ExtractedFile does.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/archive.h"
#include "resources/archive_format.h"

namespace velmarin {

struct Engine;

struct MemberStream {
	InputFile file;      // stored members: the archive, read in place
	uint64_t start = 0;  // file position of the member's first byte
	std::vector<uint8_t> memory;  // other members: the decoded bytes
	bool inMemory = false;
	uint64_t size = 0;
	uint64_t decodedLength = 0;  // bytes the decoder produced; the rest of `memory` is zero
	uint64_t position = 0;

	// Reads up to n bytes from the position on; fewer only at the end.
	size_t Read(void *out, size_t n);
	bool Seek(uint64_t to);
};

// Opens the member for reading; fatal ("%sが開けませんでした。") when it cannot.
MemberStream OpenMember(const MemberLocation &where, std::string_view nameSjis);

// A file in the temporary folder, deleted with this record.
struct ExtractedFile {
	std::string hostPath;
	ExtractedFile() = default;
	explicit ExtractedFile(std::string path) : hostPath(std::move(path)) {}
	ExtractedFile(const ExtractedFile &) = delete;
	ExtractedFile &operator=(const ExtractedFile &) = delete;
	ExtractedFile(ExtractedFile &&o) noexcept : hostPath(std::move(o.hostPath)) { o.hostPath.clear(); }
	ExtractedFile &operator=(ExtractedFile &&o) noexcept;
	~ExtractedFile();
};

// Writes the member into a new file in the temporary folder: from the
// engine's archives when archive mode is on, else from the archives that
// `arc` registered (the second format for velmunarc.dll, archive plug-ins
// otherwise). Nothing when no archive holds it. Fatal when it is found but
// cannot be read, and for picture-coded members.
std::optional<ExtractedFile> ExtractMember(Engine &e, std::string_view nameSjis);

// Finds a member in a second-format archive (host path): stored names are
// compared unchanged with the normalised request.
std::optional<MemberLocation> LocateSecondFormatMember(const std::string &archiveHostPath,
                                                       std::string_view nameSjis);

}  // namespace velmarin
