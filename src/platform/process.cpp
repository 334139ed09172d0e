// platform/process.cpp: folders, the single-instance lock, the temporary
// folder, game-file lookup and shared libraries. The same for both back ends.
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/sjis.h"
#include "platform/backend.h"

namespace velmarin::platform {
namespace {

struct ProcessState {
	std::string tempFolder;
	int lockFd = -1;
};

ProcessState &Process() {
	static ProcessState state;
	return state;
}

// [SECTION] Removing the temporary folder on an unclean exit
//
// A signal that ends the process (a crash, an abort, SIGINT or SIGTERM) and a
// sanitizer stop still remove the run's temporary folder. The handler may
// only make async-signal-safe calls: the folder is held open from its
// creation, its entries are read with getdents64 and removed with unlinkat.
// Its members are plain files; a folder inside it is removed when empty.
char gTempPath[4096];
volatile sig_atomic_t gTempFd = -1;

void RemoveTempFolderFromHandler() {
	RemoveFilesBeside();
	int fd = gTempFd;
	if (fd < 0) return;
	gTempFd = -1;
	struct Entry {  // the kernel's linux_dirent64
		uint64_t ino;
		int64_t off;
		unsigned short reclen;
		unsigned char type;
		char name[1];
	};
	alignas(8) char buf[4096];
	// Removing entries changes the listing: read it again until a pass removes nothing.
	for (int pass = 0; pass < 1000; ++pass) {
		::lseek(fd, 0, SEEK_SET);
		bool removed = false;
		long n;
		while ((n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0) {
			for (long at = 0; at < n;) {
				const Entry *d = reinterpret_cast<const Entry *>(buf + at);
				at += d->reclen;
				if (d->name[0] == '.' && (d->name[1] == '\0' || (d->name[1] == '.' && d->name[2] == '\0'))) continue;
				if (::unlinkat(fd, d->name, 0) == 0 || ::unlinkat(fd, d->name, AT_REMOVEDIR) == 0) removed = true;
			}
		}
		if (!removed) break;
	}
	::close(fd);
	::rmdir(gTempPath);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What each signal did before: a handler installed earlier (a sanitizer's,
// which reports the fault) still runs after the folder is gone.
struct sigaction gPrevious[sizeof kEndingSignals / sizeof kEndingSignals[0]];

// EndRunOnSignals: the polite signals ask the run to end (detail::endingSignal).
volatile sig_atomic_t gEndRunOnSignals = 0, gEndingSignalTaken = 0;
// The process that made the temporary folder: a child forked without a new
// program (the windowing library shows a message box in one) has the
// handler too, and must not remove the folder its parent still uses.
volatile pid_t gMainPid = 0;

bool Polite(int sig) { return sig == SIGINT || sig == SIGTERM || sig == SIGHUP; }

void OnEndingSignal(int sig, siginfo_t *info, void *context) {
	if (::getpid() != gMainPid) {
		::signal(sig, SIG_DFL);
		::raise(sig);
		return;
	}
	if (Polite(sig) && gEndRunOnSignals && !detail::endingSignal) {
		detail::endingSignal = sig;
		// The handler was reset on entry: a second signal must find it again.
		struct sigaction sa {};
		sa.sa_sigaction = OnEndingSignal;
		sa.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_SIGINFO;
		sigemptyset(&sa.sa_mask);
		::sigaction(sig, &sa, nullptr);
		return;
	}
	RemoveTempFolderFromHandler();
	for (size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
		if (kEndingSignals[i] != sig) continue;
		const struct sigaction &old = gPrevious[i];
		if ((old.sa_flags & SA_SIGINFO) && old.sa_sigaction) {
			old.sa_sigaction(sig, info, context);
			return;
		}
		if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
			old.sa_handler(sig);
			return;
		}
	}
	::signal(sig, SIG_DFL);
	::raise(sig);
}

}  // namespace

void RemoveLeftovers() { RemoveTempFolderFromHandler(); }

namespace {

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

void InstallCleanupHandlers() {
	static bool installed = false;
	if (installed) return;
	installed = true;
	gMainPid = ::getpid();
	// A stack overflow runs the handler on a stack of its own.
	static char altStack[64 * 1024];
	stack_t ss{};
	ss.ss_sp = altStack;
	ss.ss_size = sizeof altStack;
	::sigaltstack(&ss, nullptr);
	for (size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
		const int sig = kEndingSignals[i];
		struct sigaction sa {};
		sa.sa_sigaction = OnEndingSignal;
		sa.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_SIGINFO;
		sigemptyset(&sa.sa_mask);
		if (::sigaction(sig, nullptr, &gPrevious[i]) != 0) continue;
		// A signal the parent ignores (nohup) stays ignored.
		if (!(gPrevious[i].sa_flags & SA_SIGINFO) && gPrevious[i].sa_handler == SIG_IGN) continue;
		::sigaction(sig, &sa, nullptr);
	}
#if defined(__SANITIZE_ADDRESS__)
	__sanitizer_set_death_callback(RemoveTempFolderFromHandler);
#endif
}

// Splits a script-given name into components at '\' and '/'. The name is
// Shift-JIS: a trail byte equal to '\' belongs to its character.
std::vector<std::string> SplitComponents(std::string_view sjis) {
	std::vector<std::string> parts;
	std::string current;
	for (size_t i = 0; i < sjis.size(); ++i) {
		auto b = static_cast<uint8_t>(sjis[i]);
		if (IsSjisLead(b) && i + 1 < sjis.size()) {
			current += sjis[i];
			current += sjis[++i];
		} else if (b == '\\' || b == '/') {
			if (!current.empty()) parts.push_back(std::move(current));
			current.clear();
		} else {
			current += sjis[i];
		}
	}
	if (!current.empty()) parts.push_back(std::move(current));
	return parts;
}

// ASCII case folding is what Windows file systems do for these names; the
// full-width letters are not folded.
bool SameNameIgnoringCase(const std::string &a, const std::string &b) {
	if (a.size() != b.size()) return false;
	for (size_t i = 0; i < a.size(); ++i) {
		unsigned char x = a[i], y = b[i];
		if (x >= 'A' && x <= 'Z') x += 32;
		if (y >= 'A' && y <= 'Z') y += 32;
		if (x != y) return false;
	}
	return true;
}

// Finds `name` (UTF-8) in folder `dir`: the exact name first, then any entry
// equal to it with case ignored (the first in sorted order).
std::optional<std::string> FindInFolder(const std::string &dir, const std::string &name) {
	std::string exact = dir.empty() ? name : dir + "/" + name;
	struct stat st;
	if (::lstat(exact.c_str(), &st) == 0) return exact;
	std::vector<std::string> entries = ListFolder(dir.empty() ? "." : dir);
	for (const std::string &e : entries)
		if (SameNameIgnoringCase(e, name)) return dir.empty() ? e : dir + "/" + e;
	return std::nullopt;
}

}  // namespace

bool EnterGameFolder(const std::string &hostPath, std::string &error) {
	struct stat st;
	if (::stat(hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
		error = "the game folder \"" + hostPath + "\" does not exist";
		return false;
	}
	if (::chdir(hostPath.c_str()) != 0) {
		error = "cannot enter the game folder \"" + hostPath + "\": " + std::strerror(errno);
		return false;
	}
	return true;
}

void EndRunOnSignals() { gEndRunOnSignals = 1; }

void CheckEndingSignal() {
	int sig = detail::endingSignal;
	if (!sig || gEndingSignalTaken) return;
	gEndingSignalTaken = 1;
	throw SignalExit{sig};
}

bool LockGameFolder() {
	ProcessState &p = Process();
	if (p.lockFd >= 0) return true;
	int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0) return true;  // nothing to lock on: let the game run
	if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
		::close(fd);
		return false;
	}
	p.lockFd = fd;
	return true;
}

const std::string &TempFolder() { return Process().tempFolder; }

bool MakeTempFolder(std::string &error) {
	const char *base = std::getenv("TMPDIR");
	std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmarin-XXXXXX";
	std::vector<char> buf(pattern.begin(), pattern.end());
	buf.push_back('\0');
	if (!::mkdtemp(buf.data())) {
		error = "cannot create a temporary folder: " + std::string(std::strerror(errno));
		return false;
	}
	Process().tempFolder = std::string(buf.data()) + "/";
	if (std::strlen(buf.data()) < sizeof gTempPath) {
		std::memcpy(gTempPath, buf.data(), std::strlen(buf.data()) + 1);
		InstallCleanupHandlers();
		gTempFd = ::open(gTempPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	}
	return true;
}

void RemoveTempFolder() {
	ProcessState &p = Process();
	if (p.tempFolder.empty()) return;
	int fd = gTempFd;
	gTempFd = -1;
	if (fd >= 0) ::close(fd);
	std::error_code ec;
	std::filesystem::remove_all(p.tempFolder, ec);
	p.tempFolder.clear();
}

namespace {

// `base`: a host folder without the trailing '/', or empty for the game folder.
std::optional<std::string> ResolveUnder(const std::string &base, std::string_view nameSjis) {
	std::vector<std::string> parts = SplitComponents(nameSjis);
	if (parts.empty()) return std::nullopt;
	std::string dir = base;
	for (const std::string &part : parts) {
		std::string utf8 = ToUtf8(part);
		if (utf8 == ".") continue;
		if (utf8 == "..") {
			dir = dir.empty() ? ".." : dir + "/..";
			continue;
		}
		std::optional<std::string> found = FindInFolder(dir, utf8);
		if (!found) return std::nullopt;
		dir = *found;
	}
	return dir;
}

std::string RootWithoutSlash() {
	const std::string &root = SaveRoot();
	return root.empty() ? root : root.substr(0, root.size() - 1);
}

}  // namespace

std::optional<std::string> ResolveGameFile(std::string_view nameSjis) {
	// With a data folder, what the engine or a script wrote there is found first.
	if (!SaveRoot().empty())
		if (std::optional<std::string> written = ResolveUnder(RootWithoutSlash(), nameSjis)) return written;
	return ResolveUnder("", nameSjis);
}

std::string GamePathForWrite(std::string_view nameSjis) {
	NoteSaveRootWrite();
	std::vector<std::string> parts = SplitComponents(nameSjis);
	const std::string base = RootWithoutSlash();
	std::string dir = base;
	bool matching = true;
	for (const std::string &part : parts) {
		std::string utf8 = ToUtf8(part);
		std::optional<std::string> found;
		if (matching) found = FindInFolder(dir, utf8);
		if (found) {
			dir = *found;
		} else {
			matching = false;
			dir = dir.empty() ? utf8 : dir + "/" + utf8;
		}
	}
	return dir;
}

std::vector<std::string> ListFolder(const std::string &hostPath) {
	std::vector<std::string> names;
	DIR *d = ::opendir(hostPath.c_str());
	if (!d) return names;
	while (dirent *e = ::readdir(d)) {
		if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
		names.emplace_back(e->d_name);
	}
	::closedir(d);
	std::sort(names.begin(), names.end());
	return names;
}

LocalTime HostLocalTime() {
	time_t t = ::time(nullptr);
	struct tm tm;
	::localtime_r(&t, &tm);
	return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

namespace {
std::string gLibraryError;
}  // namespace

void *OpenLibrary(const std::string &hostPath) {
	void *h = ::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (!h) {
		const char *why = ::dlerror();
		gLibraryError = why ? why : "";
	}
	return h;
}

std::string LibraryError() { return gLibraryError; }

bool SymbolDefinedIn(void *library, const void *symbol) {
	if (!library || !symbol) return false;
	Dl_info info{};
	link_map *map = nullptr;
	if (::dladdr(symbol, &info) == 0 || !info.dli_fname) return false;
	if (::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return false;
	return std::strcmp(info.dli_fname, map->l_name) == 0;
}

void *ProgramHandle() {
	static void *self = ::dlopen(nullptr, RTLD_NOW);
	return self;
}

void *LibrarySymbol(void *library, const char *name) { return library ? ::dlsym(library, name) : nullptr; }

}  // namespace velmarin::platform
