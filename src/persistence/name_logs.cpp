// persistence/name_logs.cpp: the name log file format.
#include "persistence/name_logs.h"

#include <cctype>

namespace velmarin {

std::string SerialiseNameLog(const NameLog &log) {
	std::string entries;
	size_t written = 0;
	for (const std::string &name : log.names) {
		// Our choice: a name that would hold a quote once scrambled is not
		// written, so it cannot cut the entries after it.
		if (name.find(static_cast<char>('"' ^ kNameLogKey)) != std::string::npos) continue;
		entries += '"';
		for (char c : name) entries += static_cast<char>(static_cast<uint8_t>(c) ^ kNameLogKey);
		entries += '"';
		++written;
	}
	return std::to_string(written) + "\n" + entries;
}

bool ParseNameLog(std::string_view bytes, NameLog &log) {
	size_t pos = 0;
	bool damaged = false;
	long long count = -1;
	bool negative = pos < bytes.size() && bytes[pos] == '-';
	if (negative) ++pos;
	size_t digits = pos;
	long long value = 0;
	while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
		if (value < 1000000000) value = value * 10 + (bytes[pos] - '0');
		++pos;
	}
	if (pos == digits || negative) damaged = true;
	else count = value;
	while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
	// Our choice: entries are read while bytes remain, whatever the count says.
	long long read = 0;
	std::string name;
	while (pos < bytes.size()) {
		if (bytes[pos] != '"') {
			damaged = true;
			break;
		}
		size_t close = bytes.find('"', pos + 1);
		if (close == std::string_view::npos) {
			damaged = true;
			break;
		}
		name.clear();
		for (size_t i = pos + 1; i < close; ++i) name += static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ kNameLogKey);
		NameLogAdd(log, name);
		++read;
		pos = close + 1;
	}
	if (count >= 0 && count > read) damaged = true;
	return !damaged;
}

}  // namespace velmarin
