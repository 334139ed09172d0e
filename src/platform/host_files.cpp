// platform/host_files.cpp: plain files by host path.
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

namespace velmarin::platform {

namespace {

// Files written beside their target (CreateFileBeside) that are not yet
// renamed over it, for RemoveFilesBeside.
constexpr int kBesideSlots = 16;
// Fixed storage lets RemoveFilesBeside work without allocating: it reads flags and calls unlink.
char gBeside[kBesideSlots][4096];
volatile sig_atomic_t gBesideUsed[kBesideSlots];

// A path that does not fit with its terminator, or that finds all slots taken, is not recorded;
// the write itself goes on regardless.
void NoteFileBeside(const std::string &tempPath) {
	if (tempPath.size() >= sizeof gBeside[0]) return;
	for (int i = 0; i < kBesideSlots; ++i) {
		if (gBesideUsed[i]) continue;
		// The path goes in before the flag is raised, because RemoveFilesBeside uses the path of
		// any slot whose flag is set.
		std::memcpy(gBeside[i], tempPath.c_str(), tempPath.size() + 1);
		gBesideUsed[i] = 1;
		return;
	}
}

void ForgetFileBeside(const std::string &tempPath) {
	for (int i = 0; i < kBesideSlots; ++i)
		if (gBesideUsed[i] && tempPath == gBeside[i]) gBesideUsed[i] = 0;
}

}  // namespace

void RemoveFilesBeside() {
	for (int i = 0; i < kBesideSlots; ++i) {
		if (!gBesideUsed[i]) continue;
		// Clearing the flag first means a second call skips this slot.
		gBesideUsed[i] = 0;
		::unlink(gBeside[i]);
	}
}

std::optional<std::string> ReadWholeFile(const std::string &hostPath) {
	struct stat st;
	// Folders, pipes and devices are refused before the open, since opening a pipe could block.
	if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
	std::FILE *f = std::fopen(hostPath.c_str(), "rb");
	if (!f) return std::nullopt;
	std::string bytes;
	// The size is only a hint for the allocation; the loop reads until fread returns nothing, so a
	// file that grew since the stat is still read to its end.
	bytes.reserve(static_cast<size_t>(st.st_size));
	char buf[65536];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
	// fread returns 0 both at the end and on an error, and ferror tells them apart.
	bool ok = !std::ferror(f);
	std::fclose(f);
	if (!ok) return std::nullopt;
	return bytes;
}

// The bytes go to a temporary file that is then renamed over the target, so a failed write leaves
// the old contents in place.
bool WriteWholeFile(const std::string &hostPath, std::string_view bytes) {
	std::string tempPath;
	std::FILE *f = CreateFileBeside(hostPath, tempPath);
	if (!f) return false;
	bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
	// fclose stands first so that it runs even after a short write; it also flushes the buffer, so
	// a full disk may show only here.
	ok = std::fclose(f) == 0 && ok;
	if (!ok) {
		DiscardFileBeside(tempPath);
		return false;
	}
	return ReplaceWithFile(tempPath, hostPath);
}

// Adds to the target in place, with no temporary file, and creates it if it is missing.
bool AppendToFile(const std::string &hostPath, std::string_view bytes) {
	std::FILE *f = std::fopen(hostPath.c_str(), "ab");
	if (!f) return false;
	bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
	return std::fclose(f) == 0 && ok;
}

bool MakeFolder(const std::string &hostPath) {
	if (::mkdir(hostPath.c_str(), 0755) == 0) return true;
	struct stat st;
	// An existing folder counts as success, an existing plain file does not. errno is tested
	// first, before stat can change it.
	return errno == EEXIST && ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string &hostPath) { return std::remove(hostPath.c_str()) == 0; }

// The temporary file lies in the target's own folder because rename cannot cross file systems. The
// caller closes the returned stream, then passes tempPath to ReplaceWithFile or DiscardFileBeside.
// On nullptr, tempPath is unchanged.
std::FILE *CreateFileBeside(const std::string &hostPath, std::string &tempPath) {
	std::string pattern = hostPath + ".velmarin-XXXXXX";
	// mkstemp overwrites the X characters in place, so it needs a writable, terminated buffer.
	std::vector<char> buf(pattern.begin(), pattern.end());
	buf.push_back('\0');
	int fd = ::mkstemp(buf.data());
	if (fd < 0) return nullptr;
	::fchmod(fd, 0644);
	std::FILE *f = ::fdopen(fd, "wb");
	if (!f) {
		::close(fd);
		::unlink(buf.data());
		return nullptr;
	}
	tempPath = buf.data();
	NoteFileBeside(tempPath);
	return f;
}

// The stream must be closed beforehand, or bytes still in its buffer would be missing from the
// synced file. On failure the temporary file is removed and the target stays as it was.
bool ReplaceWithFile(const std::string &tempPath, const std::string &hostPath) {
	int fd = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
	// The contents are synced before the rename, so that a crash cannot leave the target's name on
	// data that never reached the disk.
	bool ok = fd >= 0 && ::fsync(fd) == 0;
	if (fd >= 0) ::close(fd);
	ok = ok && std::rename(tempPath.c_str(), hostPath.c_str()) == 0;
	if (!ok) ::unlink(tempPath.c_str());
	ForgetFileBeside(tempPath);
	if (ok) {
		// The rename itself reaches the disk with the folder.
		size_t slash = hostPath.rfind('/');
		// "a.sav" gives ".", "/a.sav" gives "/", and "/data/a.sav" gives "/data".
		std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
		int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (dfd >= 0) {
			::fsync(dfd);
			::close(dfd);
		}
	}
	return ok;
}

void DiscardFileBeside(const std::string &tempPath) {
	::unlink(tempPath.c_str());
	// Forgotten only after the unlink, so an abrupt exit in between still finds the file listed.
	ForgetFileBeside(tempPath);
}

// The file held so far is closed first, and the source is left empty so that only one object
// closes the stream. Without the self-check, a self-move would close its own file.
HostFile &HostFile::operator=(HostFile &&other) noexcept {
	if (this != &other) {
		Close();
		file_ = std::exchange(other.file_, nullptr);
	}
	return *this;
}

bool HostFile::OpenRead(const std::string &hostPath) {
	Close();
	file_ = std::fopen(hostPath.c_str(), "rb");
	return file_ != nullptr;
}

// An existing file is emptied at once, unlike with WriteWholeFile.
bool HostFile::Create(const std::string &hostPath) {
	Close();
	file_ = std::fopen(hostPath.c_str(), "wb");
	return file_ != nullptr;
}

// Measures by seeking to the end and then back, so the read position is kept on success; -1 means
// no file or a failed seek.
int64_t HostFile::Size() {
	if (!file_) return -1;
	off_t here = ::ftello(file_);
	if (here < 0 || ::fseeko(file_, 0, SEEK_END) != 0) return -1;
	off_t end = ::ftello(file_);
	if (::fseeko(file_, here, SEEK_SET) != 0) return -1;
	return end;
}

bool HostFile::Seek(uint64_t position) {
	// A larger value would turn negative in the cast to a signed offset.
	return file_ && position <= static_cast<uint64_t>(INT64_MAX) &&
	       ::fseeko(file_, static_cast<off_t>(position), SEEK_SET) == 0;
}

// 0 can mean no open file, the end of the file or an error.
size_t HostFile::Read(void *out, size_t n) { return file_ ? std::fread(out, 1, n, file_) : 0; }

bool HostFile::Write(const void *data, size_t n) { return file_ && (n == 0 || std::fwrite(data, 1, n, file_) == n); }

// Also reports a write error from earlier, since the stream's error flag stays set. With nothing
// open it returns true, so calling it twice does no harm.
bool HostFile::Close() {
	if (!file_) return true;
	bool ok = !std::ferror(file_);
	ok = std::fclose(file_) == 0 && ok;
	file_ = nullptr;
	return ok;
}

}  // namespace velmarin::platform
