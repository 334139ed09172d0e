// platform/save_root.cpp: where the engine writes for the player, files
// written whole, file times and the warning lines.
//
// The save root is chosen once at start: the folder given by --data-dir;
// else the game folder when a file can be created in it; else
// $XDG_DATA_HOME/velmarin/<game>/ (~/.local/share/velmarin/<game>/), made
// 0700 at the first write (files are written whole by WriteWholeFile,
// host_files.cpp). Every file the engine or a script writes gets its
// path from GamePathForWrite (process.cpp), so one function decides where it
// lands; ResolveGameFile looks in the save root first.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/sjis.h"
#include "platform/backend.h"

namespace velmarin::platform {
namespace {

struct SaveRootState {
	std::string root;       // host path ending in '/'; empty: the game folder
	bool madeOnce = false;  // the data folder exists (created at the first write)
	bool named = false;     // said once on stderr
};

SaveRootState &Root() {
	static SaveRootState state;
	return state;
}

bool FolderIsWritable(const std::string &dir) {
	std::string pattern = dir + ".velmarin-probe-XXXXXX";
	std::vector<char> buf(pattern.begin(), pattern.end());
	buf.push_back('\0');
	int fd = ::mkstemp(buf.data());
	if (fd < 0) return false;
	::close(fd);
	::unlink(buf.data());
	return true;
}

// mkdir -p, the new folders with `mode`.
bool MakeFolders(const std::string &path, mode_t mode) {
	if (path.empty()) return true;
	std::string partial;
	size_t i = 0;
	while (i <= path.size()) {
		size_t slash = path.find('/', i);
		if (slash == std::string::npos) slash = path.size();
		partial = path.substr(0, slash);
		if (!partial.empty()) {
			struct stat st;
			if (::stat(partial.c_str(), &st) != 0) {
				if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
			} else if (!S_ISDIR(st.st_mode)) {
				return false;
			}
		}
		i = slash + 1;
	}
	return true;
}

std::string DefaultDataFolder(const std::string &gameName) {
	const char *xdg = std::getenv("XDG_DATA_HOME");
	std::string base;
	if (xdg && xdg[0] == '/') base = xdg;
	else {
		const char *home = std::getenv("HOME");
		if (!home || !*home) return {};
		base = std::string(home) + "/.local/share";
	}
	return base + "/velmarin/" + gameName + "/";
}

void RemoveTemporariesIn(const std::string &dir) {
	for (const std::string &name : ListFolder(dir.empty() ? "." : dir)) {
		// A file written beside its target (NAME.velmarin-XXXXXX) or a
		// writability probe (.velmarin-probe-XXXXXX) that a killed run left.
		size_t at = name.rfind(".velmarin-");
		bool probe = name.size() == 22 && name.compare(0, 16, ".velmarin-probe-") == 0;
		if (!probe && (at == std::string::npos || name.size() != at + 16)) continue;
		std::string path = dir + name;
		struct stat st;
		if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
	}
}

}  // namespace

bool ChooseSaveRoot(const std::string &dataDirHost, std::string &error) {
	SaveRootState &s = Root();
	s = SaveRootState{};
	if (!dataDirHost.empty()) {
		s.root = dataDirHost;
		if (s.root.back() != '/') s.root += '/';
		if (!MakeFolders(s.root, 0700)) {
			error = "cannot create the data folder \"" + dataDirHost + "\": " + std::strerror(errno);
			return false;
		}
		s.madeOnce = true;
		s.named = true;  // the player chose it
		return true;
	}
	if (FolderIsWritable("")) return true;
	char cwd[4096];
	std::string game = ::getcwd(cwd, sizeof cwd) ? std::filesystem::path(cwd).filename().string() : "";
	if (game.empty()) game = "game";
	s.root = DefaultDataFolder(game);
	if (s.root.empty()) {
		error = "the game folder cannot be written and neither XDG_DATA_HOME nor HOME is set";
		return false;
	}
	return true;
}

const std::string &SaveRoot() { return Root().root; }

void NoteSaveRootWrite() {
	SaveRootState &s = Root();
	if (s.root.empty()) return;
	if (!s.madeOnce) {
		s.madeOnce = MakeFolders(s.root.substr(0, s.root.size() - 1), 0700);
		::chmod(s.root.c_str(), 0700);
	}
	if (!s.named) {
		s.named = true;
		std::fprintf(stderr, "velmarin: the game folder cannot be written; saves go to %s\n", s.root.c_str());
	}
}

bool EnsureFolderFor(const std::string &hostPath) {
	size_t slash = hostPath.rfind('/');
	if (slash == std::string::npos || slash == 0) return true;
	return MakeFolders(hostPath.substr(0, slash), 0755);
}

void RemoveLeftoverTemporaries(const std::string &hostFolder) {
	std::string dir = hostFolder;
	if (!dir.empty() && dir.back() != '/') dir += '/';
	RemoveTemporariesIn(dir);
}

bool ReadFileWhole(const std::string &hostPath, size_t maxBytes, std::string &out) {
	out.clear();
	int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0) return false;
	struct stat st;
	if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
		::close(fd);
		return false;
	}
	out.resize(static_cast<size_t>(st.st_size));
	size_t done = 0;
	while (done < out.size()) {
		ssize_t n = ::read(fd, out.data() + done, out.size() - done);
		if (n < 0 && errno == EINTR) continue;
		if (n <= 0) break;
		done += static_cast<size_t>(n);
	}
	out.resize(done);
	::close(fd);
	return true;
}

bool FileTime(const std::string &hostPath, LocalTime &out) {
	struct stat st;
	if (::stat(hostPath.c_str(), &st) != 0) return false;
	struct tm tm;
	time_t t = st.st_mtime;
	if (!::localtime_r(&t, &tm)) return false;
	out = LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
	return true;
}

void Warning(std::string_view fileSjis, std::string_view textSjis) {
	if (State().options.headless) {
		EmitJson("warning", {{"file", std::string(fileSjis)}, {"text", std::string(textSjis)}});
		return;
	}
	std::string file = ToUtf8(fileSjis), text = ToUtf8(textSjis);
	std::fprintf(stderr, "velmarin: %s: %s\n", file.c_str(), text.c_str());
}

}  // namespace velmarin::platform
