// resources/archive.cpp: the archive settings commands, the index, the
// lookup and the reading of members.
//
// [SECTION] Commands
// [SECTION] Archive paths
// [SECTION] Index
// [SECTION] Lookup
// [SECTION] Reading members
// [SECTION] Exported to plug-ins
#include "resources/archive.h"

#include <cstdio>
#include <cstring>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "resources/archive_format.h"
#include "resources/lzss.h"
#include "resources/spb.h"
#include "script/operands.h"

namespace velmarin {
namespace {

// True when the last byte is a '\' of its own, not the second byte of a
// two-byte character such as 表 (0x95 0x5C).
bool EndsWithBackslash(std::string_view s) {
	bool last = false;
	for (size_t i = 0; i < s.size(); ++i) {
		auto b = static_cast<uint8_t>(s[i]);
		if (IsSjisLead(b) && i + 1 < s.size()) {
			++i;
			last = false;
		} else {
			last = b == '\\';
		}
	}
	return last;
}

std::string DropTrailingBackslash(std::string s) {
	// Mended: a trailing trail byte 0x5C belongs to its character and stays.
	if (EndsWithBackslash(s)) s.pop_back();
	return s;
}

[[noreturn]] void CannotOpen(std::string_view nameSjis) {
	std::string name(nameSjis);
	ReportFatal(Sj("エラー"), SjFormat("%sが開けませんでした。", name.c_str()));
}

}  // namespace

// [SECTION] Commands

void CmdKro(Engine &e) { e.archives.archiveMode = true; }

void CmdKr2(Engine &e) {
	e.archives.archiveMode = true;
	e.archives.kr2 = true;
}

void CmdKr3(Engine &e) {
	e.archives.archiveMode = true;
	e.archives.kr3 = true;
}

void CmdKrodir(Engine &e) { e.archives.folder = DropTrailingBackslash(ReadStringExpr(e)); }

void CmdAddkrodir(Engine &e) { e.archives.additionalFolder = ReadStringExpr(e); }

void ClearPluginArchives(ArchiveState &a) { a.pluginArchives.clear(); }

void CmdArc(Engine &e) {
	std::string entry = ReadStringExpr(e);
	if (e.archives.pluginArchives.size() >= kMaxPluginArchives) ReportFatalU8("エラー", "SPI設定が多すぎます。");
	// Our choice: lower-cased stepping over two-byte characters; the host
	// lookup of both paths ignores case anyway.
	e.archives.pluginArchives.push_back(LowerAscii(entry));
}

// [SECTION] Archive paths

std::string ArchivePath(const ArchiveState &a, int number) {
	if (number == kAdditionalArchive) {
		if (a.additionalFolder.empty()) return {};
		return DropTrailingBackslash(a.additionalFolder) + "\\arc.kro";
	}
	std::string file = number == 0 ? "arc.kro" : "arc" + std::to_string(number) + ".kro";
	return a.folder.empty() ? file : a.folder + "\\" + file;
}

namespace {

// Opens archive `number`; false when it is absent or cannot be opened.
bool OpenArchive(const ArchiveState &a, int number, InputFile &f, std::string &hostPath) {
	std::string path = ArchivePath(a, number);
	if (path.empty()) return false;
	std::optional<std::string> host = platform::ResolveGameFile(path);
	if (!host) return false;
	hostPath = *host;
	return f.Open(hostPath);
}

bool EntryReadable(uint64_t fileSize, uint32_t leading, uint32_t dataStart, const KroEntry &k) {
	return IsKnownMethod(k.method) &&
	       MemberInsideFile(fileSize, leading, uint64_t{dataStart} + k.offset, k.compressedSize);
}

// Adds the entries of one archive; false when the file is absent or ends
// inside its header or entry list (the entries before stay).
bool IndexArchive(ArchiveState &a, int number) {
	InputFile f;
	std::string host;
	if (!OpenArchive(a, number, f, host)) return false;
	uint32_t leading = a.LeadingBytes();
	ArchiveHeader h;
	if (!ReadArchiveHeader(f, leading, h)) return false;
	KroEntry k;
	for (uint32_t i = 0; i < h.count; ++i) {
		if (!ReadKroEntry(f, k)) return false;
		if (k.nameTooLong) continue;  // a request is at most 255 bytes: never found
		ArchiveEntry entry;
		entry.name = LowerBytes(k.name);
		entry.archive = static_cast<uint8_t>(number);
		entry.method = k.method;
		// 64-bit: an archive may pass 2 GiB.
		entry.offset = int64_t{h.dataStart} + k.offset;
		entry.compressedSize = k.compressedSize;
		entry.unpackedSize = k.unpackedSize;
		entry.readable = EntryReadable(f.size, leading, h.dataStart, k);
		uint8_t bucket = NameBucket(entry.name);
		a.index[bucket].push_back(std::move(entry));
	}
	return true;
}

}  // namespace

// [SECTION] Index

void BuildArchiveIndex(ArchiveState &a) {
	if (a.indexBuilt) return;
	a.indexBuilt = true;
	for (int number = 0; number <= 9; ++number)
		if (!IndexArchive(a, number)) break;
	// Mended: a missing or damaged numbered archive ends only the numbered
	// sequence; the additional folder's archive is read all the same.
	if (!a.additionalFolder.empty()) IndexArchive(a, kAdditionalArchive);
}

// [SECTION] Lookup

namespace {

enum class ScanResult { Found, NotHere, Missing, Damaged };

// The lookup before the index exists: reads the entries of one archive and
// compares each stored name unchanged with the normalised request.
ScanResult ScanArchive(const ArchiveState &a, int number, const std::string &request, MemberLocation &out) {
	InputFile f;
	std::string host;
	if (!OpenArchive(a, number, f, host)) return ScanResult::Missing;
	uint32_t leading = a.LeadingBytes();
	ArchiveHeader h;
	if (!ReadArchiveHeader(f, leading, h)) return ScanResult::Damaged;
	KroEntry k;
	for (uint32_t i = 0; i < h.count; ++i) {
		if (!ReadKroEntry(f, k)) return ScanResult::Damaged;
		if (k.nameTooLong || k.name != request) continue;
		out.archivePath = host;
		out.gamePath = ArchivePath(a, number);
		out.method = k.method;
		out.offset = int64_t{h.dataStart} + k.offset;
		out.compressedSize = k.compressedSize;
		out.unpackedSize = k.unpackedSize;
		out.leadingBytes = leading;
		out.readable = EntryReadable(f.size, leading, h.dataStart, k);
		return ScanResult::Found;
	}
	return ScanResult::NotHere;
}

}  // namespace

std::optional<MemberLocation> LocateMember(const ArchiveState &a, std::string_view nameSjis) {
	if (nameSjis.size() > kMaxMemberName) return std::nullopt;
	std::string request = NormaliseRequest(nameSjis);
	MemberLocation where;
	if (a.indexBuilt) {
		for (const ArchiveEntry &entry : a.index[NameBucket(request)]) {
			if (entry.name != request) continue;
			// The path is formed with the folders as they are now.
			std::string path = ArchivePath(a, entry.archive);
			std::optional<std::string> host = platform::ResolveGameFile(path);
			where.archivePath = host ? *host : ToUtf8(path);
			where.gamePath = path;
			where.method = entry.method;
			where.offset = entry.offset;
			where.compressedSize = entry.compressedSize;
			where.unpackedSize = entry.unpackedSize;
			where.leadingBytes = a.LeadingBytes();
			where.readable = entry.readable;
			return where;
		}
		return std::nullopt;
	}
	for (int number = 0; number <= 9; ++number) {
		ScanResult r = ScanArchive(a, number, request, where);
		if (r == ScanResult::Found) return where;
		// Kept: a damaged header or entry list ends the whole scan at once.
		if (r == ScanResult::Damaged) return std::nullopt;
		if (r == ScanResult::Missing) break;
	}
	if (!a.additionalFolder.empty() && ScanArchive(a, kAdditionalArchive, request, where) == ScanResult::Found)
		return where;
	return std::nullopt;
}

std::optional<MemberLocation> LocateMember(Engine &e, std::string_view nameSjis) {
	return LocateMember(e.archives, nameSjis);
}

// [SECTION] Reading members

namespace {

// The member's bytes as they lie in the archive.
std::vector<uint8_t> ReadRawMember(const MemberLocation &where, std::string_view nameSjis) {
	InputFile f;
	if (!where.readable || !f.Open(where.archivePath)) CannotOpen(nameSjis);
	uint64_t start = uint64_t{where.leadingBytes} + static_cast<uint64_t>(where.offset);
	if (!MemberInsideFile(f.size, where.leadingBytes, static_cast<uint64_t>(where.offset), where.compressedSize))
		CannotOpen(nameSjis);
	std::vector<uint8_t> raw(where.compressedSize);
	if (!f.Seek(start) || !f.Read(raw.data(), raw.size())) CannotOpen(nameSjis);
	return raw;
}

}  // namespace

MemberData ReadMemberData(const MemberLocation &where, std::string_view nameSjis) {
	if (!IsKnownMethod(where.method)) CannotOpen(nameSjis);
	MemberData out;
	std::vector<uint8_t> raw = ReadRawMember(where, nameSjis);
	switch (where.method) {
	case kMethodStored:
		// Our choice: a stored member is the bytes it occupies; an unpacked
		// size that differs is not read past them.
		out.decodedLength = raw.size();
		out.bytes = std::move(raw);
		break;
	case kMethodLzss: {
		// Mended: the unpacked size is not trusted for the allocation; no
		// stream of this length can produce more than the bound.
		uint64_t capacity = std::min<uint64_t>(where.unpackedSize, LzssOutputBound(raw.size()));
		out.bytes.assign(static_cast<size_t>(capacity), 0);
		out.decodedLength = DecodeLzss(raw, out.bytes.data(), out.bytes.size());
		break;
	}
	case kMethodSpb: {
		std::optional<std::vector<uint8_t>> bmp = DecodeSpbToBmp(raw);
		if (!bmp) CannotOpen(nameSjis);
		out.bytes = std::move(*bmp);
		out.decodedLength = out.bytes.size();
		break;
	}
	}
	return out;
}

std::vector<uint8_t> ReadMember(Engine &, const MemberLocation &where, std::string_view nameSjis) {
	return ReadMemberData(where, nameSjis).bytes;
}

std::vector<uint8_t> LoadBmpMember(Engine &e, const MemberLocation &where, std::string_view nameSjis) {
	if (where.method == kMethodStored) ReportFatalU8("エラー", "BMPが圧縮されていません");
	// Mended: an unknown method is reported as unreadable instead of being
	// decoded as LZSS.
	return ReadMember(e, where, nameSjis);
}

// [SECTION] Exported to plug-ins

extern "C" int32_t KROGetFile(const char *name, char *archivePath, int32_t *offset, int32_t *unpackedSize) {
	Engine *e = RunningEngine();
	if (!platform::OnMainThread() || !e) {
		std::fprintf(stderr, "velmarin: KROGetFile called %s; ignored\n",
		             e ? "from another thread" : "without a running engine");
		return 0;
	}
	if (!name) return 0;
	std::optional<MemberLocation> where = LocateMember(*e, name);
	if (!where) return 0;
	// Mended: the path is the one in the game folder (arc.kro), and a path
	// longer than 259 bytes is not found rather than cut.
	if (where->gamePath.size() > 259) return 0;
	if (archivePath) {
		std::memcpy(archivePath, where->gamePath.data(), where->gamePath.size());
		archivePath[where->gamePath.size()] = '\0';
	}
	// Kept: the offset does not include the leading bytes of kr2/kr3 archives.
	if (offset) *offset = static_cast<int32_t>(where->offset);
	if (unpackedSize) *unpackedSize = static_cast<int32_t>(where->unpackedSize);
	return 1;
}

}  // namespace velmarin
