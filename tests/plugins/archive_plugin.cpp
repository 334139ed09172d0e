// An archive plug-in for the tests. Its archives are text files of lines
// "name=contents". GetFileInfo finds a member by name (case ignored with the
// flag 0x80) and puts its position (line number, from 1) at offset 8 of the
// record; GetFile writes the member into the folder it is given, under the
// member's name.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

std::vector<std::string> Lines(const char *path) {
	std::vector<std::string> lines;
	FILE *f = std::fopen(path, "rb");
	if (!f) return lines;
	char buf[1024];
	while (std::fgets(buf, sizeof buf, f)) {
		std::string l(buf);
		while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
		lines.push_back(l);
	}
	std::fclose(f);
	return lines;
}

}  // namespace

extern "C" int GetFileInfo(const char *archive, intptr_t, const char *name, unsigned flag, void *info) {
	std::vector<std::string> lines = Lines(archive);
	for (size_t i = 0; i < lines.size(); ++i) {
		std::string member = lines[i].substr(0, lines[i].find('='));
		bool same = (flag & 0x80) ? strcasecmp(member.c_str(), name) == 0 : member == name;
		if (!same) continue;
		uint32_t position = static_cast<uint32_t>(i + 1);
		std::memset(info, 0, 436);
		std::memcpy(static_cast<char *>(info) + 8, &position, 4);
		return 0;
	}
	return 1;
}

extern "C" int GetFile(const char *archive, intptr_t position, char *destination, unsigned, void *, intptr_t) {
	std::vector<std::string> lines = Lines(archive);
	if (position < 1 || static_cast<size_t>(position) > lines.size()) return 1;
	const std::string &line = lines[position - 1];
	size_t eq = line.find('=');
	std::string path = std::string(destination) + line.substr(0, eq);
	FILE *f = std::fopen(path.c_str(), "wb");
	if (!f) return 1;
	std::string contents = eq == std::string::npos ? "" : line.substr(eq + 1);
	std::fwrite(contents.data(), 1, contents.size(), f);
	std::fclose(f);
	return 0;
}
