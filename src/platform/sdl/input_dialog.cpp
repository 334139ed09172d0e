// platform/sdl/input_dialog.cpp: the input dialog in a window.
//
// The engine-drawn panel (prompt, edit line, OK; SDL text input) is still
// to come: until then the dialog takes its edit line as it stands, as an
// OK pressed at once.
#include "platform/backend.h"

namespace velmarin::platform {

DialogReply SdlAskInputDialog(std::string_view, std::string_view, std::string_view) {
	return DialogReply{DialogPress::NoneLeft, false, ""};
}

}  // namespace velmarin::platform
