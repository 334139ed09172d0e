// graphics/picture_loader.cpp: the picture-loading pipeline.
//
// [SECTION] Helpers
// [SECTION] Reading by type
// [SECTION] Archives
// [SECTION] LoadPicture
// [SECTION] JPEG retry
// [SECTION] BMP files and commands
#include "graphics/picture_loader.h"

#include <cstdio>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/image_tag.h"
#include "graphics/picture_effects.h"
#include "graphics/picture_formats.h"
#include "graphics/picture_plugins.h"
#include "graphics/string_picture.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/member_stream.h"
#include "script/operands.h"

namespace velmarin {
namespace {

// [SECTION] Helpers


[[noreturn]] void CannotOpen(const std::string &name) {
	ReportFatal(Sj("ロードエラー"), SjFormat("ファイル%sを開けません。", name.c_str()));
}
[[noreturn]] void NotInArchive(const std::string &name) {
	ReportFatal(Sj("エラー"), SjFormat("KROアーカイブからファイル%sがみつかりません", name.c_str()));
}

// The text after the last '.', lower case (the whole name when it has none).
std::string Extension(std::string_view name) {
	size_t dot = name.rfind('.');
	return LowerAscii(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

// One load in progress.
struct LoadJob {
	Engine &e;
	Picture &p;
	const ImageTag &tag;
	const std::string &name;
	bool damaged = false;      // a reader refused the bytes
	ExtractedFile tempFile;    // an extracted member, deleted at the end

	const PictureSettings &Settings() const { return e.graphics.pictures; }
	// JPEG retry and quiet loading keep the messages for missing files back.
	bool Hushed() const { return Settings().jpegRetry || Settings().quietLoading; }
	void Take(std::optional<Surface> s) {
		if (s) p.surface = std::move(*s);
		else damaged = true;
	}
	void Blank() { p.surface = CreateSurface(2, 2); }
};

// The file log of names read; it lands with the other global files.
void NoteFileRead(Engine &e, const std::string &name) {
	if (e.script.fileLog.on) NameLogAdd(e.script.fileLog, name);
}

// [SECTION] Reading by type

void TakeJpeg(LoadJob &job, std::span<const uint8_t> bytes) {
	std::optional<Surface> s = ReadJpeg(bytes);
	if (!s && !job.Settings().quietLoading) ReportFatalU8("エラー", "JPEGがロード出来ません。OLEが使えません");
	job.Take(std::move(s));
}

// The built-in readers by full extension; false when there is none.
bool ReadBuiltIn(LoadJob &job, const std::string &ext, std::span<const uint8_t> bytes) {
	if (ext == "jpg" || ext == "jpeg") TakeJpeg(job, bytes);
	else if (ext == "spb") job.Take(ReadSpb(bytes));
	else if (ext == "bmp") job.Take(ReadBmp(bytes));
	else if (ext == "png") job.Take(ReadPng(bytes));
	else return false;
	return true;
}

// Step 8: a file on disk, read by the extension of the name it was asked by.
void ReadFileByType(LoadJob &job, const std::string &hostPath) {
	std::optional<std::string> text = platform::ReadWholeFile(hostPath);
	if (!text) {
		job.damaged = true;
		return;
	}
	std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t *>(text->data()), text->size());
	const std::string ext = Extension(job.name);
	if (ext != "png" && ReadBuiltIn(job, ext, bytes)) return;
	PicturePlugin plugin = FindPicturePlugin(job.e, ext);
	if (plugin.registered) job.Take(PluginPictureFromFile(plugin, hostPath, bytes));
	else if (ext == "png") job.Take(ReadPng(bytes));  // Our choice: PNG needs no plug-in line
	else if (!job.Hushed()) CannotOpen(job.name);
}

// [SECTION] Archives

bool ArchiveModeOn(const Engine &e) { return e.archives.archiveMode; }

// A bmp member: LZSS members are BMP files, SPB members come back as BMP files.
void LoadBmpMember(LoadJob &job, const MemberLocation &where) {
	// Kept: a stored BMP member is refused.
	if (where.method == 0) ReportFatalU8("エラー", "BMPが圧縮されていません");
	job.Take(ReadBmp(ReadMember(job.e, where, job.name)));
}

enum class ArchiveStep { Done, TryExtraction };

// Step 5: the archives, by the last three letters of the name.
ArchiveStep LoadFromArchive(LoadJob &job) {
	const std::string &name = job.name;
	const std::string last3 = LowerAscii(name.size() >= 3 ? std::string_view(name).substr(name.size() - 3) : "");
	std::optional<MemberLocation> where = LocateMember(job.e, name);
	if (last3 == "jpg") {
		if (where) TakeJpeg(job, ReadMember(job.e, *where, name));
		else if (job.Hushed()) {}
		else if (job.Settings().optionalPicture) job.Blank();
		else NotInArchive(name);
		return ArchiveStep::Done;
	}
	if (last3 == "bmp") {
		if (where) LoadBmpMember(job, *where);
		else if (job.Settings().optionalPicture) job.Blank();
		else if (job.Hushed()) {}
		else NotInArchive(name);
		return ArchiveStep::Done;
	}
	if (!where) return ArchiveStep::TryExtraction;
	std::vector<uint8_t> bytes = ReadMember(job.e, *where, name);
	PicturePlugin plugin = FindPicturePlugin(job.e, last3);
	if (plugin.registered) {
		std::optional<Surface> s = PluginPictureFromMemory(plugin, bytes);
		if (!s) return ArchiveStep::TryExtraction;
		job.p.surface = std::move(*s);
		return ArchiveStep::Done;
	}
	// Our choice: with no plug-in for it, a member of a type the engine reads
	// itself (.png, .spb, .jpeg) is read by the built-in reader.
	if (!ReadBuiltIn(job, Extension(name), bytes) && !job.Hushed()) CannotOpen(name);
	return ArchiveStep::Done;
}

// [SECTION] LoadPicture

void ApplyTagFields(Picture &p, const ImageTag &t) {
	p.mode = t.mode;
	p.keyIndex = t.keyIndex;
	p.keyRed = (t.keyColour >> 16) & 0xFF;
	p.keyGreen = (t.keyColour >> 8) & 0xFF;
	p.keyBlue = t.keyColour & 0xFF;
	p.cellCount = t.cellCount;
	p.cellTime = t.cellTime;
	p.cellTimes = t.cellTimes;
	p.loopMode = t.loopMode;
	p.cellStartTime = platform::NowMs();
}

void LoadStringSprite(Engine &e, Picture &p, const ImageTag &t) {
	p.mode = kModeMask;
	p.stringFlag = true;
	p.cellCount = static_cast<int32_t>(t.sprite.colours.size());
	p.loopMode = kLoopManual;
	p.cellTime = kCellTimeNever;
	p.cellStartTime = platform::NowMs();
	std::string_view text = t.sprite.text;
	if (t.sprite.textVariable >= 0) text = StringVar(e.vars, t.sprite.textVariable);
	RenderStringPicture(e, p, t.sprite, text);
}

// Step 9: the `:m` mask.
void CombineMask(Engine &e, Picture &p, const ImageTag &t) {
	if (!t.hasMask || !p.HasSurface()) return;
	if (p.cellCount > 1)
		ReportFatalU8("エラー", "画像指定タグ:mファイル名のときは複数セル画像はサポートしていません。");
	Picture mask;
	LoadPictureOrJpeg(e, mask, t.maskName);
	p.surface = CombineWithMask(p.surface, mask.surface);
	p.mode = kModeMask;
}

}  // namespace

void LoadPicture(Engine &e, Picture &p, std::string_view tagText) {
	if (p.tag == tagText) {
		// Kept: an identical tag only restarts the animation.
		p.currentCell = 0;
		return;
	}
	ResetPicture(p);
	p.tag = std::string(tagText);
	const ImageTag t = ParseImageTag(tagText, e.graphics.pictures.defaultMode);
	ApplyTagFields(p, t);
	if (t.emptyPicture) {
		p.surface = CreateSurface(1, 1);
		return;
	}
	if (t.stringSprite) {
		LoadStringSprite(e, p, t);
		return;
	}
	LoadJob job{e, p, t, t.fileName, false, {}};
	NoteFileRead(e, t.fileName);
	if (std::optional<std::string> plain = platform::ResolveGameFile(t.fileName)) {
		ReadFileByType(job, *plain);
	} else if (!ArchiveModeOn(e) || LoadFromArchive(job) == ArchiveStep::TryExtraction) {
		// Step 7: extraction, from the engine's archives or those of `arc`.
		if (std::optional<ExtractedFile> extracted = ExtractMember(e, t.fileName)) {
			job.tempFile = std::move(*extracted);
			ReadFileByType(job, job.tempFile.hostPath);
		} else if (job.Settings().optionalPicture) {
			job.Blank();
		} else if (job.Hushed()) {
			return;  // the picture stays empty, and nothing more is said
		} else {
			CannotOpen(t.fileName);
		}
	}
	CombineMask(e, p, t);
	if (!p.HasSurface() && !job.Settings().jpegRetry) {
		// Mended: a damaged picture under quiet loading is as silent as a
		// missing one.
		if (!(job.damaged && job.Settings().quietLoading)) ReportFatalU8("エラー", "ロード失敗!");
	}
	job.tempFile = ExtractedFile{};
	ApplyPictureFilters(p, t);
}

// [SECTION] JPEG retry

std::string JpegRetryTag(std::string_view tag, size_t fileNameOffset) {
	std::string out(tag);
	size_t dot = out.rfind('.');
	if (dot == std::string::npos || dot < fileNameOffset) return out;
	// Kept: only the lower-case letters change, each on its own.
	if (dot + 1 < out.size() && out[dot + 1] == 'b') out[dot + 1] = 'j';
	if (dot + 2 < out.size() && out[dot + 2] == 'm') out[dot + 2] = 'p';
	if (dot + 3 < out.size() && out[dot + 3] == 'p') out[dot + 3] = 'g';
	return out;
}

void LoadPictureOrJpeg(Engine &e, Picture &p, std::string_view tag) {
	LoadPicture(e, p, tag);
	if (!e.graphics.pictures.jpegRetry || p.HasSurface()) return;
	const ImageTag t = ParseImageTag(tag, e.graphics.pictures.defaultMode);
	std::string retried = JpegRetryTag(tag, t.fileNameOffset);
	LoadPicture(e, p, retried);
	if (!p.HasSurface()) ReportFatal(Sj("ロードエラー(JPEGMODE)"), retried);
}

// [SECTION] BMP files and commands

bool WriteBmp(const Surface &s, std::string_view fileNameSjis) {
	RefuseNameOutsideGame(fileNameSjis);
	std::vector<uint8_t> bytes = EncodeBmp(s);
	std::string path = platform::GamePathForWrite(fileNameSjis);
	// Written whole or not at all.
	return platform::EnsureFolderFor(path) &&
	       platform::WriteWholeFile(path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

void CmdTransmode(Engine &e) {
	Token word;
	ReadToken(e.script, word);
	if (word.View() == "leftup") e.graphics.pictures.defaultMode = kModeLeftTopKey;
	else if (word.View() == "copy") e.graphics.pictures.defaultMode = kModeCopy;
	else if (word.View() == "alpha") e.graphics.pictures.defaultMode = kModeMask;
}

void CmdJpegmode(Engine &e) { e.graphics.pictures.jpegRetry = true; }

}  // namespace velmarin
