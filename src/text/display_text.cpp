#include "text/display_text.h"

#include "app/engine.h"
#include "platform/platform.h"

namespace velmarin {

void DisplayText(Engine &e, std::string_view statement) {
	e.text.lastStatement.assign(statement);
	if (e.app.printText) platform::EmitJson("text", {{"text", std::string(statement)}});
}

}  // namespace velmarin
