// tools/velmarin-arc/main.cpp: the archive tool for game authors.
//
//   velmarin-arc list    [options] ARCHIVE
//   velmarin-arc extract [options] ARCHIVE FOLDER [MEMBER...]
//   velmarin-arc create  [options] ARCHIVE FOLDER
//
// It reads and writes archives through the engine's own format code and
// decoders, so what it lists and extracts is what the engine would read.
//
// [SECTION] Options
// [SECTION] Reading an archive
// [SECTION] list
// [SECTION] extract
// [SECTION] create
// [SECTION] main
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "resources/archive_format.h"
#include "resources/bmp24.h"
#include "resources/lzss.h"
#include "resources/spb.h"

namespace fs = std::filesystem;

namespace velmarin {
namespace {

// Lists, extracts and creates game archives from the command line. Main fills one Options value
// and passes it to a single command, whose result becomes the exit status. list and extract share
// ReadArchive, which loads the entry table into an OpenArchive before any member's bytes are read;
// extract then decodes members one by one from the file that is still open. create collects and
// sorts the source files, packs them in that order into a `.part` file, and renames it to the
// archive's name once the writer has finished.
constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2;

const char kHelp[] =
	"Usage: velmarin-arc COMMAND [OPTIONS] ARGUMENTS\n"
	"\n"
	"Commands:\n"
	"  list ARCHIVE                       name, method, packed and unpacked size of each member\n"
	"  extract ARCHIVE FOLDER [MEMBER...] every member (or the named ones) into FOLDER, decoded\n"
	"  create ARCHIVE FOLDER              an archive of every file below FOLDER\n"
	"\n"
	"Options:\n"
	"  --format kro|una  kro: the engine's archives arc.kro, arc1.kro ... (default);\n"
	"                    una: the second format, read for `arc` entries naming velmunarc.dll\n"
	"  --kr2             the archive has 1 leading byte (a game using kr2)\n"
	"  --kr3             the archive has 2 leading bytes (kr3); with --kr2, 3\n"
	"  --spb             create: 24-bit BMP files with the picture coding instead of LZSS\n"
	"  -q, --quiet       create: no progress line\n"
	"  -h, --help        this text\n"
	"\n"
	"create chooses a method per file: stored for JPEG, Ogg and PNG files; LZSS for BMP\n"
	"files (the engine refuses stored BMP members) and for other files it makes smaller,\n"
	"else stored. Member names are the paths below FOLDER with '\\' between folders, in\n"
	"Shift-JIS; the engine finds them with any case and either separator. A link is\n"
	"packed under its own path; a link to anything outside FOLDER is refused.\n"
	"\n"
	"Exit status: 0 done, 1 an archive or file could not be read or written, 2 bad usage.\n";

// [SECTION] Options

struct Options {
	std::string command;
	ArchiveFormat format = ArchiveFormat::Kro;
	bool kr2 = false, kr3 = false;
	bool spb = false;
	bool quiet = false;
	std::vector<std::string> arguments;
	// The flags add up instead of excluding each other: 1 for kr2, 2 for kr3, 3 for both.
	uint32_t LeadingBytes() const { return (kr2 ? 1u : 0u) + (kr3 ? 2u : 0u); }
};

void Error(const std::string &message) { std::fprintf(stderr, "velmarin-arc: %s\n", message.c_str()); }

// Returns the exit code so that a caller can print and leave in one statement.
int Usage(const std::string &message) {
	Error(message);
	std::fprintf(stderr, "Try 'velmarin-arc --help'.\n");
	return kExitUsage;
}

// [SECTION] Reading an archive

struct Member {
	std::string name;  // Shift-JIS as stored
	bool nameTooLong = false;
	uint8_t method = kMethodStored;
	uint64_t offset = 0;  // from the end of the leading bytes
	uint32_t compressedSize = 0;
	uint32_t unpackedSize = 0;
};

// The file stays open after the table is read, because DecodeMember seeks back into it. Member
// offsets leave out leadingBytes, so the two must be added at each seek.
struct OpenArchive {
	InputFile file;
	uint32_t leadingBytes = 0;
	std::vector<Member> members;
};

// Reads the header, then the entries in sequence, each read continuing where the last one stopped.
// On false the reason is already printed and `members` may be partly filled, so callers just
// return a failure.
bool ReadArchive(const Options &o, const std::string &path, OpenArchive &a) {
	if (!a.file.Open(path)) {
		Error(path + ": " + std::strerror(errno));
		return false;
	}
	a.leadingBytes = o.format == ArchiveFormat::Kro ? o.LeadingBytes() : 0;
	ArchiveHeader h;
	if (!ReadArchiveHeader(a.file, a.leadingBytes, h)) {
		Error(path + ": the file ends inside the archive header (is it an archive? does it need --kr2/--kr3?)");
		return false;
	}
	// The sum is made in 64 bits so that a huge dataStart cannot wrap round and pass: 0xFFFFFFFF +
	// 3 would be 2 in 32 bits. A data start exactly at the file's end is accepted.
	if (h.dataStart < 6 || a.leadingBytes + uint64_t{h.dataStart} > a.file.size) {
		Error(path + ": the data start lies outside the file (is it an archive? does it need --kr2/--kr3?)");
		return false;
	}
	for (uint32_t i = 0; i < h.count; ++i) {
		Member m;
		bool ok;
		if (o.format == ArchiveFormat::Kro) {
			KroEntry k;
			ok = ReadKroEntry(a.file, k);
			// The offset becomes relative to the start of the header here, widened first because
			// the sum may need more than 32 bits. After a failed read this member is dropped by
			// the check below.
			m = Member{k.name, k.nameTooLong, k.method, uint64_t{h.dataStart} + k.offset, k.compressedSize, k.unpackedSize};
		} else {
			UnaEntry u;
			ok = ReadUnaEntry(a.file, u);
			// An entry of this format supplies one size, so it serves as both, and the stored
			// method makes DecodeMember hand the bytes over unchanged.
			m = Member{u.name, u.nameTooLong, kMethodStored, uint64_t{h.dataStart} + u.offset, u.size, u.size};
		}
		if (!ok) {
			Error(path + ": the entry list ends inside entry " + std::to_string(i + 1) + " of " + std::to_string(h.count));
			return false;
		}
		a.members.push_back(std::move(m));
	}
	return true;
}

const char *MethodName(uint8_t method) {
	switch (method) {
	case kMethodStored: return "stored";
	case kMethodSpb: return "spb";
	case kMethodLzss: return "lzss";
	// A member with an unknown method still gets its row in the listing; it is DecodeMember that
	// refuses it.
	default: return "unknown";
	}
}

// Decodes one member as the engine does; false with a reason when it cannot.
bool DecodeMember(OpenArchive &a, const Member &m, std::vector<uint8_t> &out, std::string &why) {
	if (!IsKnownMethod(m.method)) {
		why = "unknown method " + std::to_string(m.method);
		return false;
	}
	// The compressed size is only what the entry claims, so it is checked against the file before
	// it sizes the buffer below.
	if (!MemberInsideFile(a.file.size, a.leadingBytes, m.offset, m.compressedSize)) {
		why = "its bytes lie past the end of the archive";
		return false;
	}
	std::vector<uint8_t> raw(m.compressedSize);
	if (!a.file.Seek(a.leadingBytes + m.offset) || !a.file.Read(raw.data(), raw.size())) {
		why = "read error";
		return false;
	}
	if (m.method == kMethodStored) {
		out = std::move(raw);
	} else if (m.method == kMethodLzss) {
		// The unpacked size is a claim too. Taking the smaller of it and the bound for the packed
		// length keeps a few packed bytes with a claim of 4 GiB from deciding the allocation
		// alone.
		out.assign(static_cast<size_t>(std::min<uint64_t>(m.unpackedSize, LzssOutputBound(raw.size()))), 0);
		// Trims the buffer to what was really decoded. A length other than the entry's brings only
		// a warning, and the decoded bytes are still returned.
		out.resize(DecodeLzss(raw, out.data(), out.size()));
		if (out.size() != m.unpackedSize)
			std::fprintf(stderr, "velmarin-arc: warning: %s decodes to %zu bytes, not the %u the entry says\n",
			             ToUtf8(m.name).c_str(), out.size(), m.unpackedSize);
	} else {
		// The entry's unpacked size is not consulted for pictures; the decoded BMP brings its own
		// length.
		std::optional<std::vector<uint8_t>> bmp = DecodeSpbToBmp(raw);
		if (!bmp) {
			why = "an unreadable picture (a width or height of 0, or too large)";
			return false;
		}
		out = std::move(*bmp);
	}
	return true;
}

// [SECTION] list

// A stored name longer than 255 bytes: the engine never finds the member, so
// list and extract both report it with this message (extract skips it).
void RefuseLongName(const Member &m) {
	Error(ToUtf8(m.name) + "...: the member name is longer than 255 bytes, so the engine never finds it");
}

// Works from the entry table alone and decodes nothing, so the unpacked sizes and their total are
// what the entries claim. An overlong name changes the exit status but does not stop the listing.
int List(const Options &o) {
	if (o.arguments.size() != 1) return Usage("list takes one archive");
	OpenArchive a;
	if (!ReadArchive(o, o.arguments[0], a)) return kExitFailure;
	std::printf("%-8s %10s %10s  %s\n", "method", "packed", "unpacked", "name");
	uint64_t packed = 0, unpacked = 0;
	int status = kExitOk;
	for (const Member &m : a.members) {
		std::printf("%-8s %10u %10u  %s%s\n", MethodName(m.method), m.compressedSize, m.unpackedSize,
		            ToUtf8(m.name).c_str(), m.nameTooLong ? "..." : "");
		if (m.nameTooLong) {
			RefuseLongName(m);
			status = kExitFailure;
		}
		packed += m.compressedSize;
		unpacked += m.unpackedSize;
	}
	std::printf("%zu members, %llu bytes packed, %llu unpacked\n", a.members.size(),
	            static_cast<unsigned long long>(packed), static_cast<unsigned long long>(unpacked));
	return status;
}

// [SECTION] extract

// The host path below `folder` for a stored name, or nothing when the name
// could climb out of it or cannot be a file name.
std::optional<fs::path> SafeOutputPath(const fs::path &folder, const std::string &storedSjis) {
	std::vector<std::string> parts;
	std::string current;
	for (size_t i = 0; i < storedSjis.size(); ++i) {
		auto b = static_cast<uint8_t>(storedSjis[i]);
		// A lead byte takes its trail byte along, because the trail may equal the byte of '\'. 表
		// is 0x95 0x5C; read byte by byte, it would be split into two path parts.
		if (IsSjisLead(b) && i + 1 < storedSjis.size()) {
			current += storedSjis.substr(i, 2);
			++i;
		} else if (b == '\\' || b == '/') {
			parts.push_back(std::move(current));
			current.clear();
		} else {
			if (b < 0x20) return std::nullopt;
			current += static_cast<char>(b);
		}
	}
	// The last part has no separator after it. A leading, doubled or trailing separator leaves an
	// empty part, which the loop below refuses: `\a` gives "" and "a".
	parts.push_back(std::move(current));
	fs::path out = folder;
	for (const std::string &p : parts) {
		std::string u = ToUtf8(p);
		// Tested after the conversion, since these are the characters the host will see. With no
		// '/' in a part, `/=` below can only append; an absolute part would replace the folder.
		if (u.empty() || u == "." || u == ".." || u.find('/') != std::string::npos) return std::nullopt;
		out /= u;
	}
	return out;
}

// A member that fails is reported and remembered in `status`, and the loop goes on with the next,
// so one damaged member does not cost the others.
int Extract(const Options &o) {
	if (o.arguments.size() < 2) return Usage("extract takes an archive and a folder");
	OpenArchive a;
	if (!ReadArchive(o, o.arguments[0], a)) return kExitFailure;
	fs::path folder = o.arguments[1];
	std::vector<std::string> wanted;  // normalised as the engine compares requests
	for (size_t i = 2; i < o.arguments.size(); ++i) wanted.push_back(NormaliseRequest(Sj(o.arguments[i])));
	std::vector<bool> found(wanted.size(), false);
	std::vector<std::string> done;
	int status = kExitOk;
	for (const Member &m : a.members) {
		std::string key = NormaliseRequest(m.name);
		if (!wanted.empty()) {
			auto it = std::find(wanted.begin(), wanted.end(), key);
			if (it == wanted.end()) continue;
			found[it - wanted.begin()] = true;
		}
		// The engine finds the first of equal names; later ones are never read.
		if (std::find(done.begin(), done.end(), key) != done.end()) continue;
		// Recorded before decoding, so a first entry that cannot be extracted still hides later
		// ones of the same name, and no later copy is written in its place.
		done.push_back(key);
		if (m.nameTooLong) {
			RefuseLongName(m);
			status = kExitFailure;
			continue;
		}
		std::string shown = ToUtf8(m.name);
		std::optional<fs::path> out = SafeOutputPath(folder, m.name);
		if (!out) {
			Error(shown + ": not a safe file name; skipped");
			status = kExitFailure;
			continue;
		}
		std::vector<uint8_t> bytes;
		std::string why;
		if (!DecodeMember(a, m, bytes, why)) {
			Error(shown + ": " + why);
			status = kExitFailure;
			continue;
		}
		std::error_code ec;
		// The error code is not looked at here: if the folders cannot be made, the stream fails to
		// open and the test after the write reports it.
		fs::create_directories(out->parent_path(), ec);
		std::ofstream f(*out, std::ios::binary);
		f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		if (!f) {
			Error(out->string() + ": cannot write");
			status = kExitFailure;
		}
	}
	for (size_t i = 0; i < wanted.size(); ++i) {
		if (!found[i]) {
			// Shows the argument as typed, because `wanted` holds the normalised form. The 2 skips
			// the archive and the folder.
			Error(o.arguments[i + 2] + ": no such member");
			status = kExitFailure;
		}
	}
	return status;
}

// [SECTION] create

struct SourceFile {
	fs::path path;
	std::string name;  // Shift-JIS member name
	uint64_t size = 0;
};

// Changes only A to Z and keeps the dot: `A.BMP` gives ".bmp", a name without an extension gives
// "".
std::string LowerExtension(const fs::path &p) {
	std::string ext = p.extension().string();
	for (char &c : ext)
		if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
	return ext;
}

bool ReadWhole(const fs::path &p, std::vector<uint8_t> &out) {
	std::ifstream in(p, std::ios::binary);
	if (!in) return false;
	out.assign(std::istreambuf_iterator<char>(in), {});
	return !in.bad();
}

// Chooses the method and codes the file; checks that the engine's decoder
// gives the file back.
bool PackFile(const Options &o, const SourceFile &s, const std::vector<uint8_t> &data, uint8_t &method,
              std::vector<uint8_t> &packed, uint32_t &unpackedSize, std::string &why) {
	// The stored form is set up first, so each early `return true` below leaves complete results;
	// the coded paths then replace what differs.
	method = kMethodStored;
	packed = data;
	unpackedSize = static_cast<uint32_t>(data.size());
	if (o.format == ArchiveFormat::Una) return true;
	std::string ext = LowerExtension(s.path);
	if (ext == ".jpg" || ext == ".jpeg" || ext == ".ogg" || ext == ".png") return true;
	bool bmp = ext == ".bmp";
	if (bmp && o.spb) {
		// A BMP that ParseBmp24 does not accept falls through to LZSS instead of failing.
		if (std::optional<Bmp24View> v = ParseBmp24(data)) {
			std::vector<uint8_t> coded = EncodeSpb(v->width, v->height, v->topRow, v->rowStep);
			std::optional<std::vector<uint8_t>> back = DecodeSpbToBmp(coded);
			std::optional<Bmp24View> w = back ? ParseBmp24(*back) : std::nullopt;
			bool same = w && w->width == v->width && w->height == v->height;
			// Compares pixels only, each picture with its own row step. In a picture 3 pixels
			// wide, 9 bytes of each row count and the padding after them is ignored.
			for (int y = 0; same && y < v->height; ++y)
				same = std::memcmp(v->topRow + y * v->rowStep, w->topRow + y * w->rowStep, v->width * 3u) == 0;
			if (!same) {
				why = "the picture coding did not decode back exactly";
				return false;
			}
			method = kMethodSpb;
			// The length of the rebuilt BMP, not of the source: only size and pixels were
			// compared, so the two files may differ in length.
			unpackedSize = static_cast<uint32_t>(back->size());
			packed = std::move(coded);
			return true;
		}
	}
	std::vector<uint8_t> coded = EncodeLzss(data);
	// Equal size counts as no gain. A BMP goes on to LZSS even when that makes it larger.
	if (!bmp && coded.size() >= data.size()) return true;  // incompressible: stored
	// One byte more than the data, so that a decoder giving too much is noticed. With exactly
	// data.size() bytes, surplus output would be cut off and the comparison could still succeed.
	std::vector<uint8_t> back(data.size() + 1);
	back.resize(DecodeLzss(coded, back.data(), back.size()));
	if (back != data) {
		why = "LZSS did not decode back exactly";
		return false;
	}
	method = kMethodLzss;
	packed = std::move(coded);
	return true;
}

// Whether `path` (canonical) lies inside the folder `root` (canonical).
bool Inside(const fs::path &path, const fs::path &root) {
	// Compares whole path components, so `/a/bc` is not inside `/a/b` although the text begins
	// alike. The root itself counts as inside; a path that ends before the root does not.
	auto r = root.begin(), p = path.begin();
	for (; r != root.end(); ++r, ++p)
		if (p == path.end() || *p != *r) return false;
	return true;
}

// Any entry that cannot be packed stops the whole run with false, before the output file is begun.
bool CollectFiles(const fs::path &folder, const fs::path &archive, std::vector<SourceFile> &files) {
	std::error_code ec;
	// The archive may not exist yet, which weakly_canonical allows. The result keeps an earlier
	// archive lying in the folder from being packed into its successor.
	fs::path skip = fs::weakly_canonical(archive, ec);
	const fs::path root = fs::canonical(folder, ec);
	if (ec) {
		Error(folder.string() + ": " + ec.message());
		return false;
	}
	// Links are not followed out of the folder: a member is named by its own
	// path below the folder, never by where a link leads, and a link to
	// something outside the folder is refused. Links to folders are not
	// followed (what they lead to inside is packed under its own path).
	for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
	     it.increment(ec)) {
		// Taken relative to `folder` as the user gave it, not to `root`, because the iterator's
		// paths start with that spelling.
		std::string rel = it->path().lexically_relative(folder).generic_string();
		if (it->is_symlink()) {
			std::error_code linkEc;
			fs::path target = fs::weakly_canonical(it->path(), linkEc);
			if (linkEc || !Inside(target, root)) {
				Error(rel + ": a link to " + (linkEc ? fs::read_symlink(it->path(), linkEc).string() : target.string()) +
				      ", outside " + folder.string() + "; not packed");
				return false;
			}
		}
		// This test follows links, so a link to a file inside the folder is packed as a file of
		// its own, while folders get no entry.
		if (!it->is_regular_file()) continue;
		if (fs::weakly_canonical(it->path(), ec) == skip) continue;
		SourceFile s;
		s.path = it->path();
		s.size = it->file_size();
		// Must come before the conversion: the round-trip test below compares against `rel`, so
		// both need the same separators.
		std::replace(rel.begin(), rel.end(), '/', '\\');
		s.name = Sj(rel);
		// A character that Shift-JIS lacks does not survive the way there and back, which is how
		// it is detected.
		if (ToUtf8(s.name) != rel) {
			Error(rel + ": the name cannot be written in Shift-JIS");
			return false;
		}
		if (s.name.size() > kMaxMemberName) {
			Error(rel + ": the name is longer than 255 bytes in Shift-JIS");
			return false;
		}
		// Member sizes are held in 32 bits, both in the entry and in PackFile.
		if (s.size > 0xFFFFFFFFu) {
			Error(rel + ": larger than 4 GiB");
			return false;
		}
		files.push_back(std::move(s));
	}
	if (ec) {
		Error(folder.string() + ": " + ec.message());
		return false;
	}
	// Directory iteration has no fixed order; sorting by the stored bytes makes the member order
	// depend on the names alone.
	std::sort(files.begin(), files.end(), [](const SourceFile &a, const SourceFile &b) { return a.name < b.name; });
	for (size_t i = 1; i < files.size(); ++i) {
		if (NormaliseRequest(files[i].name) == NormaliseRequest(files[i - 1].name)) {
			Error(ToUtf8(files[i].name) + ": differs from " + ToUtf8(files[i - 1].name) +
			      " only in case, so the engine could never find it");
			return false;
		}
	}
	return true;
}

int Create(const Options &o) {
	if (o.arguments.size() != 2) return Usage("create takes an archive and a folder");
	const fs::path archive = o.arguments[0], folder = o.arguments[1];
	if (!fs::is_directory(folder)) {
		Error(folder.string() + ": not a folder");
		return kExitFailure;
	}
	std::vector<SourceFile> files;
	if (!CollectFiles(folder, archive, files)) return kExitFailure;
	if (files.size() > 0xFFFF) {
		Error("more than 65535 files");
		return kExitFailure;
	}
	uint64_t total = 0;
	for (const SourceFile &s : files) total += s.size;
	// Progress appears from 100 files or from 16 MiB (16 << 20 = 16777216 bytes) upwards.
	const bool progress = !o.quiet && (files.size() >= 100 || total >= (uint64_t{16} << 20));

	std::vector<std::string> names;
	// Must stay in the order of `files`, because Add below names a member by its index alone.
	for (const SourceFile &s : files) names.push_back(s.name);
	// Written beside the target, so an existing archive stays as it was until the rename, and that
	// rename stays within one folder.
	std::string temporary = archive.string() + ".part";
	ArchiveWriter w;
	if (!w.Begin(temporary, o.format, o.LeadingBytes(), names)) {
		Error(w.error);
		return kExitFailure;
	}
	uint64_t read = 0, written = 0;
	for (size_t i = 0; i < files.size(); ++i) {
		const SourceFile &s = files[i];
		std::vector<uint8_t> data, packed;
		uint8_t method;
		uint32_t unpacked;
		std::string why;
		bool ok = ReadWhole(s.path, data);
		if (!ok) why = "cannot read";
		// The chain of `ok` matters: `method` and `unpacked` have no value until PackFile sets
		// them, and Add is not reached unless it succeeded.
		ok = ok && PackFile(o, s, data, method, packed, unpacked, why);
		if (ok && !w.Add(i, method, packed, unpacked)) {
			ok = false;
			why = w.error;
		}
		if (!ok) {
			// The progress line has no line feed of its own, so one is needed before the message.
			if (progress) std::fputc('\n', stderr);
			Error(s.path.string() + ": " + why);
			// Closed first, then removed, so that no half-written archive is left behind.
			w.file.Close();
			fs::remove(temporary);
			return kExitFailure;
		}
		read += data.size();
		written += packed.size();
		if (progress)
			std::fprintf(stderr, "\r%zu/%zu files, %.1f of %.1f MB", i + 1, files.size(), read / 1048576.0,
			             total / 1048576.0);
	}
	if (progress) std::fputc('\n', stderr);
	if (!w.Finish()) {
		Error(w.error);
		fs::remove(temporary);
		return kExitFailure;
	}
	std::error_code ec;
	fs::rename(temporary, archive, ec);
	if (ec) {
		Error(archive.string() + ": " + ec.message());
		return kExitFailure;
	}
	if (!o.quiet)
		std::printf("%zu members, %llu bytes packed into %llu\n", files.size(), static_cast<unsigned long long>(read),
		            static_cast<unsigned long long>(written));
	return kExitOk;
}

// [SECTION] main

int Main(int argc, char **argv) {
	// Options may stand before or after the command and its arguments; the first word that is not
	// an option becomes the command.
	Options o;
	for (int i = 1; i < argc; ++i) {
		std::string a = argv[i];
		if (a == "-h" || a == "--help") {
			// Acts at once, so whatever follows on the command line is not examined.
			std::fputs(kHelp, stdout);
			return kExitOk;
		} else if (a == "--kr2") {
			o.kr2 = true;
		} else if (a == "--kr3") {
			o.kr3 = true;
		} else if (a == "--spb") {
			o.spb = true;
		} else if (a == "-q" || a == "--quiet") {
			o.quiet = true;
		} else if (a == "--format" || a.rfind("--format=", 0) == 0) {
			// The separate form consumes the next argument; at the end of the line it yields "",
			// which ends as a usage error. The joined form skips the 9 characters of `--format=`.
			std::string v = a == "--format" ? (i + 1 < argc ? argv[++i] : "") : a.substr(9);
			if (v == "kro") o.format = ArchiveFormat::Kro;
			else if (v == "una") o.format = ArchiveFormat::Una;
			else return Usage("--format is kro or una");
		} else if (a.size() > 1 && a[0] == '-') {
			return Usage("unknown option " + a);
		} else if (o.command.empty()) {
			o.command = a;
		} else {
			o.arguments.push_back(a);
		}
	}
	// Checked after the loop, because the format may be given after the options it excludes.
	if (o.format == ArchiveFormat::Una && (o.kr2 || o.kr3 || o.spb))
		return Usage("the una format has no leading bytes and stores members as they are");
	if (o.command == "list") return List(o);
	if (o.command == "extract") return Extract(o);
	if (o.command == "create") return Create(o);
	if (o.command.empty()) return Usage("no command given");
	return Usage("unknown command " + o.command);
}

}  // namespace
}  // namespace velmarin

int main(int argc, char **argv) { return velmarin::Main(argc, argv); }
