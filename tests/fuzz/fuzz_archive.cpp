// The archive index and member reader of both archive formats. Input: a mode
// byte (0-3: the engine's format with kr2/kr3 leading bytes, 4: the second
// format), then the archive file. Every member is looked up, read, opened as
// a stream and extracted into the engine's temporary folder; nothing may be
// created anywhere else, and an extracted file goes when its record does.
#include <memory>
#include <string>
#include <vector>

#include "app/engine.h"
#include "archive_bounds.h"
#include "common/fatal.h"
#include "harness.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/archive_format.h"
#include "resources/member_stream.h"

using namespace velmarin;

namespace {

// The stored names, read with the format code the engine uses.
std::vector<std::string> StoredNames(const std::string &path, bool kro, uint32_t leading) {
	std::vector<std::string> names;
	InputFile f;
	ArchiveHeader h;
	if (!f.Open(path) || !ReadArchiveHeader(f, kro ? leading : 0, h)) return names;
	for (uint32_t i = 0; i < h.count && names.size() < 32; ++i) {
		if (kro) {
			KroEntry k;
			if (!ReadKroEntry(f, k)) break;
			names.push_back(k.name);
		} else {
			UnaEntry u;
			if (!ReadUnaEntry(f, u)) break;
			names.push_back(u.name);
		}
	}
	return names;
}

void ReadEverything(Engine &e, const std::string &name) {
	try {
		if (std::optional<MemberLocation> where = LocateMember(e, name)) {
			MemberData d = ReadMemberData(*where, name);
			FUZZ_CHECK(d.decodedLength <= d.bytes.size());
			MemberStream s = OpenMember(*where, name);
			uint8_t buf[512];
			while (s.Read(buf, sizeof buf) == sizeof buf) {
			}
			s.Seek(s.size / 2);
			s.Read(buf, sizeof buf);
		}
	} catch (const FatalError &) {
	}
	try {
		std::optional<ExtractedFile> file = ExtractMember(e, name);
		if (file) FUZZ_CHECK(file->hostPath.rfind(platform::TempFolder(), 0) == 0);
	} catch (const FatalError &) {
	}
}

}  // namespace

VELMARIN_FUZZ_TARGET(archive) {
	if (size < 1) return 0;
	static bool temp = [] {
		std::string error;
		if (!platform::MakeTempFolder(error)) std::abort();
		return true;
	}();
	(void)temp;
	int mode = data[0] % 5;
	bool kro = mode < 4;
	fuzz::EnterFreshFolder("game");
	const char *file = kro ? "arc.kro" : "data.una";
	fuzz::WriteBytes(file, fuzz::AsText(data + 1, size - 1));
	if (fuzz::HoldsLargePicture(file, kro, (mode & 1) + (mode & 2))) return 0;
	std::vector<std::string> names = StoredNames(file, kro, (mode & 1) + (mode & 2));
	names.push_back("missing.bmp");

	auto e = std::make_unique<Engine>();
	ArchiveState &a = e->archives;
	if (kro) {
		a.archiveMode = true;
		a.kr2 = mode & 1;
		a.kr3 = mode & 2;
		// Before the index: the direct scan of the archive files.
		for (const std::string &n : names) ReadEverything(*e, n);
		BuildArchiveIndex(a);
	} else {
		a.pluginArchives.push_back("data.una|velmunarc.dll");
	}
	for (const std::string &n : names) ReadEverything(*e, n);

	std::vector<std::string> game = fuzz::ListTree(".");
	FUZZ_CHECK(game.size() == 1 && game[0] == file);
	FUZZ_CHECK(fuzz::ListTree(platform::TempFolder()).empty());
	return 0;
}
