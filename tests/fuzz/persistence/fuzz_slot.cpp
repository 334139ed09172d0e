// Fuzz target: the save-slot reader, against a fixed small script (border
// 200, two arrays, a few lines and colons), must refuse or accept any bytes
// without a crash, an overflow or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/engine.h"
#include "persistence/save_slots.h"

namespace {

velmarin::Engine &FixedEngine() {
	static std::unique_ptr<velmarin::Engine> e = [] {
		auto engine = std::make_unique<velmarin::Engine>();
		engine->script.text = std::string("*define\ngame\n*start\nmov %1,1 : mov %2,2\nsavegame 1\nend\n") + '\0';
		velmarin::ArrayDef a;
		a.bounds = {3};
		a.elements.assign(4, 0);
		engine->vars.arrays.push_back(a);
		a.number = 1;
		a.bounds = {1, 1};
		engine->vars.arrays.push_back(a);
		return engine;
	}();
	return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	velmarin::SlotIsWhole(FixedEngine(), std::string_view(reinterpret_cast<const char *>(data), size));
	return 0;
}
