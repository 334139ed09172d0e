// interaction/edit_line.cpp: editing whole Shift-JIS characters.
#include "interaction/edit_line.h"

#include "common/sjis.h"

namespace velmarin {
namespace {

// The start of the character before `pos` (walking from the start, so a
// trail byte is never taken for a lead).
size_t PreviousBoundary(const std::string &t, size_t pos) {
	size_t i = 0, last = 0;
	while (i < pos) {
		last = i;
		i += IsSjisLead(static_cast<uint8_t>(t[i])) && i + 1 < t.size() ? 2 : 1;
	}
	return last;
}

size_t NextBoundary(const std::string &t, size_t pos) {
	if (pos >= t.size()) return t.size();
	return pos + (IsSjisLead(static_cast<uint8_t>(t[pos])) && pos + 1 < t.size() ? 2 : 1);
}

}  // namespace

void EditLine::Insert(int32_t code) {
	std::string c;
	if (code > 0xFF) {
		c += static_cast<char>(code >> 8);
		c += static_cast<char>(code & 0xFF);
	} else {
		c += static_cast<char>(code);
	}
	if (text.size() + c.size() > capacity) return;
	// Built whole (g++ 12 warns falsely about insert here).
	text = text.substr(0, caret) + c + text.substr(caret);
	caret += c.size();
}

void EditLine::InsertText(const std::string &s) {
	for (size_t i = 0; i < s.size();) {
		uint8_t b = static_cast<uint8_t>(s[i]);
		if (b == '\r' || b == '\n') break;  // one line
		if (IsSjisLead(b) && i + 1 < s.size()) {
			size_t before = text.size();
			Insert((b << 8) | static_cast<uint8_t>(s[i + 1]));
			if (text.size() == before) return;
			i += 2;
		} else {
			size_t before = text.size();
			Insert(b);
			if (text.size() == before) return;
			++i;
		}
	}
}

void EditLine::Backspace() {
	if (caret == 0) return;
	size_t start = PreviousBoundary(text, caret);
	text.erase(start, caret - start);
	caret = start;
}

void EditLine::Delete() {
	if (caret >= text.size()) return;
	text.erase(caret, NextBoundary(text, caret) - caret);
}

void EditLine::Left() {
	if (caret > 0) caret = PreviousBoundary(text, caret);
}

void EditLine::Right() { caret = NextBoundary(text, caret); }

void EditLine::Set(std::string s) {
	CutToCapacity(s, capacity);
	text = std::move(s);
	caret = text.size();
}

}  // namespace velmarin
