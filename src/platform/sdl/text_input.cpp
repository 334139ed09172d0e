// platform/sdl/text_input.cpp: the input method's text for the engine's edit
// lines, converted to Shift-JIS.
#include <SDL.h>

#include "common/sjis.h"
#include "platform/backend.h"

namespace velmarin::platform {
namespace {

// Turns SDL's UTF-8 text into Shift-JIS for the engine. Committed text is split into characters
// and queued as one TextInput message each, while unfinished text is only kept here for
// SdlTextComposition to return. A commit or a stop empties it.
std::string composition;  // Shift-JIS

// The UTF-8 text as Shift-JIS characters, one a code.
std::vector<int32_t> Characters(const char *utf8) {
	std::vector<int32_t> out;
	const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8);
	while (*p) {
		// The lead byte's high bits give the length: 0xE3 >> 4 is 14, so three bytes. A stray
		// continuation byte counts as one, so the loop still advances.
		int len = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : (*p >> 3) == 30 ? 4 : 1;
		std::string one(reinterpret_cast<const char *>(p), len);
		for (int i = 1; i < len; ++i)
			if (!p[i]) len = i;
		p += len;
		if (one == "\xE3\x80\x9C") {  // U+301C WAVE DASH: the input method's ～
			out.push_back(0x8160);
			continue;
		}
		std::string sj = Sj(one);
		// Lead byte goes high: 0x82, 0xA0 gives 0x82A0. The casts stop bytes above 0x7F from
		// sign-extending.
		if (sj.size() == 2) out.push_back((static_cast<uint8_t>(sj[0]) << 8) | static_cast<uint8_t>(sj[1]));
		else if (sj.size() == 1) out.push_back(static_cast<uint8_t>(sj[0]));
		else out.push_back('?');
	}
	return out;
}

}  // namespace

bool SdlTextInputEvent(const SDL_Event &ev) {
	if (ev.type == SDL_TEXTINPUT) {
		composition.clear();
		for (int32_t c : Characters(ev.text.text)) QueueHostMessage(Message{MsgType::TextInput, c});
		return true;
	}
	if (ev.type == SDL_TEXTEDITING) {
		composition = Sj(ev.edit.text);
		return true;
	}
	return false;
}

void SdlStartTextInput(Rect caret) {
	SDL_Rect r{caret.left, caret.top + SdlStripRows(), caret.right - caret.left, caret.bottom - caret.top};
	SDL_SetTextInputRect(&r);
	SDL_StartTextInput();
}

void SdlStopTextInput() {
	SDL_StopTextInput();
	composition.clear();
}

std::string SdlTextComposition() { return composition; }

std::string SdlClipboardText() {
	char *t = SDL_GetClipboardText();
	if (!t) return "";
	std::string out = Sj(t);
	// SDL hands over this buffer, so it is freed once converted.
	SDL_free(t);
	return out;
}

}  // namespace velmarin::platform
