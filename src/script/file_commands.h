// script/file_commands.h: files and labels, and the one CSV file.
//
// Files are found in the game folder with case ignored and '\' and '/'
// alike, then (in archive mode) among the archive members, which are read
// into memory. A CSV file opened for writing is written to a new file beside
// it and renamed over it when it is closed (csvclose, an engine reset or the
// shutdown), so it is never left half written.
#pragma once
#include <cstdio>
#include <optional>
#include <string>


namespace velmarin {

struct Engine;

// The one CSV file; closed (all defaults) when none is open.
struct CsvFile {
	bool open = false;
	std::string name;         // as the script wrote it
	bool readMode = false;
	bool scrambled = false;   // every byte XORed with the log-file key
	bool firstRecord = false; // write mode: no record written yet
	bool atEnd = false;       // a read met the end of the file
	std::string data;         // read mode: the whole file
	size_t readPos = 0;
	std::FILE *out = nullptr; // write mode: the new file beside the target
	std::string tempPath;
	std::string targetPath;
	bool writeFailed = false;
	bool operator==(const CsvFile &) const = default;
};

// Closes the CSV file (csvclose, the engine reset): a written file replaces
// its target now. Fatal when it could not be written whole.
void CloseCsvFile(Engine &e);
// The same at shutdown, where nothing can be reported any more: a failure
// goes to stderr.
void CloseCsvFileAtShutdown(Engine &e);


void CmdFileexist(Engine &e);
void CmdLabelexist(Engine &e);
void CmdReadfile(Engine &e);
void CmdFilecreate(Engine &e);
void CmdFileremove(Engine &e);
void CmdCsvopen(Engine &e);
void CmdCsvclose(Engine &e);
void CmdCsvread(Engine &e);
void CmdCsveof(Engine &e);
void CmdCsvwrite(Engine &e);

}  // namespace velmarin
