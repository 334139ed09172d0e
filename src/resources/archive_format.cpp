// resources/archive_format.cpp: reading and writing the archive formats.
//
// [SECTION] Buffered input
// [SECTION] Headers and entries
// [SECTION] Names
// [SECTION] Writing
#include "resources/archive_format.h"

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/sjis.h"

namespace velmarin {

// [SECTION] Buffered input

namespace {
constexpr size_t kInputBufferSize = 64 * 1024;
}

InputFile::InputFile(InputFile &&o) noexcept { *this = std::move(o); }

// Without the self-assignment test, Close() would shut the very file being moved.
InputFile &InputFile::operator=(InputFile &&o) noexcept {
	if (this != &o) {
		Close();
		file = std::move(o.file);
		size = o.size;
		bufferStart = o.bufferStart;
		bufferPos = o.bufferPos;
		bufferLength = o.bufferLength;
		buffer = std::move(o.buffer);
	}
	return *this;
}

bool InputFile::Open(const std::string &hostPath) {
	Close();
	if (!file.OpenRead(hostPath)) return false;
	int64_t end = file.Size();
	if (end < 0) {
		Close();
		return false;
	}
	size = static_cast<uint64_t>(end);
	// Emptying the window keeps bytes of a previously opened file from being served for this one.
	bufferStart = bufferPos = bufferLength = 0;
	buffer.resize(kInputBufferSize);
	return true;
}

void InputFile::Close() {
	file.Close();
	size = 0;
}

bool InputFile::Seek(uint64_t position) {
	if (!file.IsOpen()) return false;
	// Relies on the file's own position being bufferStart + bufferLength, which Fill, Read and
	// Seek all maintain. With bytes 1000 to 1099 buffered, a seek to 1040 only sets bufferPos to
	// 40. The end, 1100, is accepted too: bufferPos becomes 100 and the next read refills from
	// there.
	if (position >= bufferStart && position <= bufferStart + bufferLength) {
		bufferPos = static_cast<size_t>(position - bufferStart);
		return true;
	}
	if (!file.Seek(position)) return false;
	bufferStart = position;
	bufferPos = bufferLength = 0;
	return true;
}

bool InputFile::Fill() {
	if (!file.IsOpen()) return false;
	// The window moves on by what it held, since the file continues from there. Getting no bytes,
	// at the end of the file or on failure, returns false.
	bufferStart += bufferLength;
	bufferPos = 0;
	bufferLength = file.Read(buffer.data(), buffer.size());
	return bufferLength > 0;
}

// Succeeds only when all n bytes arrive; on false, `out` may already hold the first part. A
// request for 100 bytes with 30 buffered copies 30, refills and copies the other 70.
bool InputFile::Read(void *out, size_t n) {
	auto *dst = static_cast<uint8_t *>(out);
	while (n > 0) {
		if (bufferPos == bufferLength) {
			// Large reads go straight to the caller's memory.
			if (n >= buffer.size() && file.IsOpen()) {
				bufferStart += bufferLength;
				bufferPos = bufferLength = 0;
				size_t got = file.Read(dst, n);
				// Advanced even after a short read, so that bufferStart still matches the file
				// position while the buffer is empty.
				bufferStart += got;
				return got == n;
			}
			if (!Fill()) return false;
		}
		size_t take = std::min(n, bufferLength - bufferPos);
		std::memcpy(dst, buffer.data() + bufferPos, take);
		bufferPos += take;
		dst += take;
		n -= take;
	}
	return true;
}

bool InputFile::ReadU16(uint16_t &v) {
	uint8_t b[2];
	if (!Read(b, 2)) return false;
	// Numbers are stored high byte first: 0x01 0x02 reads as 258. On failure v keeps its old
	// value.
	v = static_cast<uint16_t>(b[0] << 8 | b[1]);
	return true;
}

bool InputFile::ReadU32(uint32_t &v) {
	uint8_t b[4];
	if (!Read(b, 4)) return false;
	v = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
	return true;
}

// [SECTION] Headers and entries

bool ReadMemberName(InputFile &f, std::string &name, bool &tooLong) {
	name.clear();
	tooLong = false;
	for (;;) {
		uint8_t b;
		if (!f.ReadByte(b)) return false;
		if (b == 0) return true;
		// Bytes past the limit are dropped but still consumed up to the zero, so the next field is
		// read from the right place and the caller can skip just this entry.
		if (name.size() < kMaxMemberName) name += static_cast<char>(b);
		else tooLong = true;
	}
}

// Leaves the position at the first entry, so the entries must be read next and in order. dataStart
// is counted from the end of the leading bytes.
bool ReadArchiveHeader(InputFile &f, uint32_t leadingBytes, ArchiveHeader &out) {
	return f.Seek(leadingBytes) && f.ReadU16(out.count) && f.ReadU32(out.dataStart);
}

// The && chain fixes the field order and stops at the first short read, which leaves `out` partly
// filled.
bool ReadKroEntry(InputFile &f, KroEntry &out) {
	return ReadMemberName(f, out.name, out.nameTooLong) && f.ReadByte(out.method) && f.ReadU32(out.offset) &&
	       f.ReadU32(out.compressedSize) && f.ReadU32(out.unpackedSize);
}

bool ReadUnaEntry(InputFile &f, UnaEntry &out) {
	return ReadMemberName(f, out.name, out.nameTooLong) && f.ReadU32(out.offset) && f.ReadU32(out.size);
}

bool MemberInsideFile(uint64_t fileSize, uint32_t leadingBytes, uint64_t offsetFromData, uint32_t length) {
	uint64_t start = uint64_t{leadingBytes} + offsetFromData;
	// Testing start first keeps the unsigned subtraction from wrapping. In a 100-byte file with
	// start 90, length 10 fits and 11 does not; length 0 at the very end is accepted.
	return start <= fileSize && fileSize - start >= length;
}

// [SECTION] Names

std::string NormaliseRequest(std::string_view name) {
	// Must fold letters exactly as LowerBytes does, because the index compares the two results
	// byte for byte. Only the request has its '/' turned into '\'.
	std::string out(name);
	for (char &c : out) {
		if (c == '/') c = '\\';
		else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
	}
	return out;
}

std::string LowerBytes(std::string_view name) {
	std::string out(name);
	for (char &c : out)
		if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
	return out;
}

uint8_t NameBucket(std::string_view lowered) {
	// Each byte is weighted by its position, so the first adds nothing: "abc" gives 0*97 + 1*98 +
	// 2*99 = 296, bucket 40. Names must be lower-cased first, or the same name can land in
	// different buckets.
	uint32_t sum = 0;
	for (size_t i = 0; i < lowered.size(); ++i)
		sum += static_cast<uint32_t>(i) * static_cast<uint32_t>(static_cast<int8_t>(lowered[i]));
	return static_cast<uint8_t>(sum);  // two's complement: the sum modulo 256
}

std::string_view BaseName(std::string_view name) {
	size_t start = 0;
	for (size_t i = 0; i < name.size(); ++i) {
		auto b = static_cast<uint8_t>(name[i]);
		// Skips the second byte of a two-byte character, which may be 0x5C without being a
		// separator. A name ending in a separator yields an empty view.
		if (IsSjisLead(b) && i + 1 < name.size()) ++i;
		else if (b == '\\' || b == '/') start = i + 1;
	}
	return name.substr(start);
}

// [SECTION] Writing

namespace {

void PutU16(std::vector<uint8_t> &out, uint32_t v) {
	out.push_back(static_cast<uint8_t>(v >> 8));
	out.push_back(static_cast<uint8_t>(v));
}
void PutU32(std::vector<uint8_t> &out, uint32_t v) {
	PutU16(out, v >> 16);
	PutU16(out, v & 0xFFFF);
}

uint64_t HeaderSize(ArchiveFormat format, const std::vector<std::string> &names) {
	// Six bytes for count and data start, then each name, its zero and the fixed fields: "a.bmp"
	// makes 6 + 5 + 1 + 13 = 25 for Kro and 20 otherwise. Leading bytes are not included. Must
	// agree with what SerialiseHeader writes.
	uint64_t size = 6;
	for (const std::string &n : names) size += n.size() + 1 + (format == ArchiveFormat::Kro ? 13 : 8);
	return size;
}

std::vector<uint8_t> SerialiseHeader(ArchiveFormat format, uint32_t leadingBytes, uint32_t dataStart,
                                     const std::vector<ArchiveWriteEntry> &entries) {
	std::vector<uint8_t> out(leadingBytes, 0);
	PutU16(out, static_cast<uint32_t>(entries.size()));
	PutU32(out, dataStart);
	for (const ArchiveWriteEntry &e : entries) {
		out.insert(out.end(), e.name.begin(), e.name.end());
		out.push_back(0);
		if (format == ArchiveFormat::Kro) out.push_back(e.method);
		PutU32(out, e.offset);
		PutU32(out, e.compressedSize);
		if (format == ArchiveFormat::Kro) PutU32(out, e.unpackedSize);
	}
	return out;
}

}  // namespace

ArchiveWriter::~ArchiveWriter() = default;

// Call once before Add and Finish. The names are needed up front because their lengths decide
// where the data begins. All checks come before the file is created, so a refused list leaves an
// existing file untouched.
bool ArchiveWriter::Begin(const std::string &hostPath, ArchiveFormat fmt, uint32_t leading,
                          const std::vector<std::string> &names) {
	format = fmt;
	leadingBytes = fmt == ArchiveFormat::Kro ? leading : 0;
	if (names.size() > 0xFFFF) {
		error = "more than 65535 members";
		return false;
	}
	for (const std::string &n : names) {
		// A zero inside a name would end it early when read back and shift every field after it.
		if (n.empty() || n.size() > kMaxMemberName || n.find('\0') != std::string::npos) {
			error = "member name \"" + ToUtf8(n) + "\" is empty or longer than 255 bytes";
			return false;
		}
	}
	dataStart = HeaderSize(fmt, names);
	if (dataStart > 0xFFFFFFFFu) {
		error = "the entry list is too long";
		return false;
	}
	entries.assign(names.size(), ArchiveWriteEntry{});
	for (size_t i = 0; i < names.size(); ++i) entries[i].name = names[i];
	dataLength = 0;
	if (!file.Create(hostPath)) {
		error = "cannot create " + hostPath + ": " + std::strerror(errno);
		return false;
	}
	// Leaves room for the header, which Finish writes once offsets and sizes are known.
	if (!file.Seek(leadingBytes + dataStart)) {
		error = "cannot write " + hostPath;
		return false;
	}
	return true;
}

// Data is appended in call order, while `index` picks the entry, so members may be added in any
// order. The index must be below the number of names given to Begin.
bool ArchiveWriter::Add(size_t index, uint8_t method, std::span<const uint8_t> data, uint32_t unpackedSize) {
	if (dataLength > 0xFFFFFFFFu || data.size() > 0xFFFFFFFFu || dataStart + dataLength > 0xFFFFFFFFu) {
		// Offsets are 32 bits from the data start; and the engine's offset field
		// (data start + offset) must not pass 4 GiB either.
		error = "the archive would pass 4 GiB";
		return false;
	}
	ArchiveWriteEntry &e = entries[index];
	e.method = method;
	// Relative to the data start: members of 100 and 50 bytes get offsets 0 and 100.
	e.offset = static_cast<uint32_t>(dataLength);
	e.compressedSize = static_cast<uint32_t>(data.size());
	e.unpackedSize = format == ArchiveFormat::Kro ? unpackedSize : static_cast<uint32_t>(data.size());
	if (!file.Write(data.data(), data.size())) {
		error = std::string("write failed: ") + std::strerror(errno);
		return false;
	}
	dataLength += data.size();
	return true;
}

bool ArchiveWriter::Finish() {
	std::vector<uint8_t> header = SerialiseHeader(format, leadingBytes, static_cast<uint32_t>(dataStart), entries);
	bool ok = file.Seek(0) && file.Write(header.data(), header.size());
	// Close stands first so that it runs even after a failed write, and its own failure counts as
	// well.
	ok = file.Close() && ok;
	if (!ok) error = std::string("write failed: ") + std::strerror(errno);
	return ok;
}

// The in-memory counterpart of ArchiveWriter: data[i] belongs to entries[i]. Offsets and
// compressed sizes are computed here, whatever the entries hold; methods and unpacked sizes are
// taken as given. Unlike Begin, it writes the leading bytes for either format.
std::vector<uint8_t> BuildArchiveBytes(ArchiveFormat format, uint32_t leadingBytes,
                                       const std::vector<ArchiveWriteEntry> &entries,
                                       const std::vector<std::vector<uint8_t>> &data) {
	std::vector<std::string> names;
	for (const ArchiveWriteEntry &e : entries) names.push_back(e.name);
	auto dataStart = static_cast<uint32_t>(HeaderSize(format, names));
	std::vector<ArchiveWriteEntry> laid = entries;
	uint32_t offset = 0;
	for (size_t i = 0; i < laid.size(); ++i) {
		laid[i].offset = offset;
		laid[i].compressedSize = static_cast<uint32_t>(data[i].size());
		offset += laid[i].compressedSize;
	}
	std::vector<uint8_t> out = SerialiseHeader(format, leadingBytes, dataStart, laid);
	for (const std::vector<uint8_t> &d : data) out.insert(out.end(), d.begin(), d.end());
	return out;
}

}  // namespace velmarin
