// resources/member_stream.cpp: streams over members, extraction into the
// temporary folder, the second archive format and archive plug-ins.
//
// [SECTION] Streams
// [SECTION] Temporary files
// [SECTION] Second format and archive plug-ins
// [SECTION] ExtractMember
#include "resources/member_stream.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "resources/library_cache.h"

namespace velmarin {
namespace {

[[noreturn]] void CannotOpen(std::string_view nameSjis) {
	std::string name(nameSjis);
	ReportFatal(Sj("エラー"), SjFormat("%sが開けませんでした。", name.c_str()));
}

}  // namespace

// [SECTION] Streams

size_t MemberStream::Read(void *out, size_t n) {
	if (position >= size) return 0;
	n = static_cast<size_t>(std::min<uint64_t>(n, size - position));
	if (inMemory) {
		std::memcpy(out, memory.data() + position, n);
	} else if (!file.Seek(start + position) || !file.Read(out, n)) {
		return 0;
	}
	position += n;
	return n;
}

bool MemberStream::Seek(uint64_t to) {
	if (to > size) return false;
	position = to;
	return true;
}

MemberStream OpenMember(const MemberLocation &where, std::string_view nameSjis) {
	MemberStream s;
	if (where.method != kMethodStored) {
		MemberData data = ReadMemberData(where, nameSjis);
		s.inMemory = true;
		s.size = data.bytes.size();
		s.decodedLength = data.decodedLength;
		s.memory = std::move(data.bytes);
		return s;
	}
	if (!where.readable || !s.file.Open(where.archivePath) ||
	    !MemberInsideFile(s.file.size, where.leadingBytes, static_cast<uint64_t>(where.offset), where.compressedSize))
		CannotOpen(nameSjis);
	s.start = uint64_t{where.leadingBytes} + static_cast<uint64_t>(where.offset);
	s.size = s.decodedLength = where.compressedSize;
	return s;
}

// [SECTION] Temporary files

ExtractedFile &ExtractedFile::operator=(ExtractedFile &&o) noexcept {
	if (this != &o) {
		if (!hostPath.empty()) platform::RemoveFile(hostPath);
		hostPath = std::move(o.hostPath);
		o.hostPath.clear();
	}
	return *this;
}

ExtractedFile::~ExtractedFile() {
	if (!hostPath.empty()) platform::RemoveFile(hostPath);
}

namespace {

// A new name in the temporary folder keeping the request's extension when it
// is plain ASCII. Never built from a name stored inside an archive.
std::string TempPathFor(Engine &e, std::string_view nameSjis) {
	std::string_view base = BaseName(nameSjis);
	std::string extension;
	size_t dot = base.rfind('.');
	if (dot != std::string_view::npos && base.size() - dot <= 16) {
		extension = std::string(base.substr(dot));
		for (size_t i = 1; i < extension.size(); ++i) {
			char c = extension[i];
			if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
				extension.clear();
				break;
			}
		}
	}
	return platform::TempFolder() + "member" + std::to_string(++e.archives.extractCount) + extension;
}

// Writes the member's decoded bytes to a new temporary file.
ExtractedFile WriteMemberFile(Engine &e, const MemberLocation &where, std::string_view nameSjis) {
	// Kept: picture-coded members cannot be extracted; the picture loader
	// reads them from the archive itself.
	if (where.method == kMethodSpb) CannotOpen(nameSjis);
	MemberStream in = OpenMember(where, nameSjis);
	ExtractedFile out(TempPathFor(e, nameSjis));
	platform::HostFile f;
	if (!f.Create(out.hostPath)) CannotOpen(nameSjis);
	std::vector<uint8_t> chunk(64 * 1024);
	bool ok = true;
	// A partly decoded LZSS member gives only the bytes it decoded.
	uint64_t remaining = in.decodedLength;
	while (ok && remaining > 0) {
		size_t got = in.Read(chunk.data(), static_cast<size_t>(std::min<uint64_t>(chunk.size(), remaining)));
		if (got == 0) ok = false;
		else ok = f.Write(chunk.data(), got);
		remaining -= got;
	}
	if (!f.Close()) ok = false;
	if (!ok) CannotOpen(nameSjis);
	return out;
}

// [SECTION] Second format and archive plug-ins

// The Susie archive plug-in interface, as 32-bit integers on this host.
using GetFileInfoProc = int (*)(const char *archive, intptr_t length, const char *name, unsigned flag, void *info);
using GetFileProc = int (*)(const char *archive, intptr_t position, char *destination, unsigned flag,
                            void *progress, intptr_t data);
constexpr unsigned kSusieIgnoreCase = 0x80;
constexpr size_t kSusieInfoSize = 512;  // the interface's record is 436 bytes

std::optional<ExtractedFile> ExtractWithPlugin(Engine &e, const std::string &archive, const std::string &library,
                                               std::string_view nameSjis) {
	auto getFileInfo = reinterpret_cast<GetFileInfoProc>(GetPluginProc(e.libraries, library, "GetFileInfo"));
	auto getFile = reinterpret_cast<GetFileProc>(GetPluginProc(e.libraries, library, "GetFile"));
	if (!getFileInfo || !getFile) return std::nullopt;  // skipped silently
	std::optional<std::string> archiveHost = platform::ResolveGameFile(archive);
	if (!archiveHost) return std::nullopt;
	std::string name(nameSjis);
	alignas(8) uint8_t info[kSusieInfoSize] = {};
	if (getFileInfo(archiveHost->c_str(), 0, name.c_str(), kSusieIgnoreCase, info) != 0) return std::nullopt;
	uint32_t position;
	std::memcpy(&position, info + 8, 4);
	if (position == 0) return std::nullopt;
	std::string folder = platform::TempFolder();
	if (getFile(archiveHost->c_str(), position, folder.data(), 0, nullptr, 0) != 0) return std::nullopt;
	// The plug-in names the file it wrote after the member; it is moved to a
	// name of our own so that it cannot clash and is deleted after use.
	std::string base = ToUtf8(BaseName(name));
	if (base.empty() || base == "." || base == "..") return std::nullopt;
	std::string written = folder + base;
	// The plug-in names the file as the archive stores it, which may differ
	// in case from the request: on this file system that is another name.
	if (!std::filesystem::exists(written)) {
		for (const std::string &entry : platform::ListFolder(folder)) {
			if (strcasecmp(entry.c_str(), base.c_str()) == 0) {
				written = folder + entry;
				break;
			}
		}
	}
	ExtractedFile out(TempPathFor(e, nameSjis));
	if (std::rename(written.c_str(), out.hostPath.c_str()) != 0) {
		out.hostPath.clear();
		return std::nullopt;  // Mended: a success without the file is a failure
	}
	return out;
}

}  // namespace

std::optional<MemberLocation> LocateSecondFormatMember(const std::string &archiveHostPath,
                                                       std::string_view nameSjis) {
	if (nameSjis.size() > kMaxMemberName) return std::nullopt;
	InputFile f;
	if (!f.Open(archiveHostPath)) return std::nullopt;
	std::string request = NormaliseRequest(nameSjis);
	ArchiveHeader h;
	if (!ReadArchiveHeader(f, 0, h)) return std::nullopt;
	UnaEntry entry;
	for (uint32_t i = 0; i < h.count; ++i) {
		if (!ReadUnaEntry(f, entry)) return std::nullopt;
		if (entry.nameTooLong || entry.name != request) continue;
		MemberLocation where;
		where.archivePath = archiveHostPath;
		where.method = kMethodStored;
		where.offset = int64_t{h.dataStart} + entry.offset;
		where.compressedSize = where.unpackedSize = entry.size;
		// Mended: a member past the end of the file is not copied short.
		if (!MemberInsideFile(f.size, 0, static_cast<uint64_t>(where.offset), entry.size)) return std::nullopt;
		return where;
	}
	return std::nullopt;
}

// [SECTION] ExtractMember

std::optional<ExtractedFile> ExtractMember(Engine &e, std::string_view nameSjis) {
	std::string name(nameSjis);
	for (char &c : name)
		if (c == '/') c = '\\';
	if (e.archives.archiveMode) {
		if (std::optional<MemberLocation> where = LocateMember(e, name)) return WriteMemberFile(e, *where, name);
	}
	for (const std::string &entry : e.archives.pluginArchives) {
		size_t bar = entry.find('|');
		// Our choice: an entry without '|' or without a library is skipped.
		if (bar == std::string::npos || bar + 1 == entry.size()) continue;
		std::string archive = entry.substr(0, bar);
		std::string library = entry.substr(bar + 1);
		if (BaseName(library) == "velmunarc.dll") {
			std::optional<std::string> host = platform::ResolveGameFile(archive);
			if (!host) continue;
			if (std::optional<MemberLocation> where = LocateSecondFormatMember(*host, name))
				return WriteMemberFile(e, *where, name);
			continue;
		}
		if (std::optional<ExtractedFile> file = ExtractWithPlugin(e, archive, library, name)) return file;
	}
	return std::nullopt;
}

}  // namespace velmarin
