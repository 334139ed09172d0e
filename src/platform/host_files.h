// platform/host_files.h: plain files by host path.
//
// The engine and the format code read and write host files only through
// these functions (built into velmarin_platform_files, which needs no SDL,
// so the archive tool and the format library link it alone). Files written
// for the player are written whole or not at all.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace velmarin::platform {

// The bytes of a regular file; nothing when it is missing, not a regular
// file, or cannot be read to its end.
std::optional<std::string> ReadWholeFile(const std::string &hostPath);

// Writes the file whole or not at all (a new file beside it, flushed to the
// disk and renamed over it). False, and the old file untouched, on failure.
bool WriteWholeFile(const std::string &hostPath, std::string_view bytes);

// Appends bytes to a file, creating it; false when it cannot.
bool AppendToFile(const std::string &hostPath, std::string_view bytes);

// Removes a file; false when it cannot.
bool RemoveFile(const std::string &hostPath);

// Files written whole in pieces: a new file with a unique name in the same
// folder as `hostPath`, opened for binary writing; nullptr when it cannot be
// created.
std::FILE *CreateFileBeside(const std::string &hostPath, std::string &tempPath);
// Flushes the file written at `tempPath` to the disk and renames it over
// `hostPath`; false (and the temporary file removed) when that fails.
bool ReplaceWithFile(const std::string &tempPath, const std::string &hostPath);
// Removes a file CreateFileBeside made, when it is not to replace its target.
void DiscardFileBeside(const std::string &tempPath);
// For an exit that cannot unwind (a signal): removes the files CreateFileBeside
// made that were not yet renamed, with async-signal-safe calls only.
void RemoveFilesBeside();

// A file opened for reading or writing at 64-bit positions.
class HostFile {
public:
	HostFile() = default;
	HostFile(const HostFile &) = delete;
	HostFile &operator=(const HostFile &) = delete;
	HostFile(HostFile &&other) noexcept : file_(other.file_) { other.file_ = nullptr; }
	HostFile &operator=(HostFile &&other) noexcept;
	~HostFile() { Close(); }

	// Opens an existing file for reading; false when it cannot.
	bool OpenRead(const std::string &hostPath);
	// Creates (or empties) a file for writing; false when it cannot.
	bool Create(const std::string &hostPath);
	bool IsOpen() const { return file_ != nullptr; }
	// The size of a file opened for reading, or -1.
	int64_t Size();
	bool Seek(uint64_t position);
	// Reads up to n bytes; fewer at the end of the file or on an error.
	size_t Read(void *out, size_t n);
	bool Write(const void *data, size_t n);
	// Closes the file; false when a write could not be completed.
	bool Close();

private:
	std::FILE *file_ = nullptr;
};

}  // namespace velmarin::platform
