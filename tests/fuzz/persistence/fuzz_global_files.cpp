// Fuzz targets: the readers of gloval.sav, envdata and the name logs take
// any bytes as far as they go, never past them. One source, three targets,
// chosen by FUZZ_GLOBAL_FILE (0 gloval.sav, 1 envdata, 2 a name log).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/engine.h"
#include "persistence/global_files.h"
#include "persistence/name_logs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	std::string_view bytes(reinterpret_cast<const char *>(data), size);
#if FUZZ_GLOBAL_FILE == 0
	static std::unique_ptr<velmarin::Engine> e = std::make_unique<velmarin::Engine>();
	velmarin::ReadGlobalsFrom(*e, bytes);
#elif FUZZ_GLOBAL_FILE == 1
	velmarin::EnvironmentIsWhole(bytes);
#else
	velmarin::NameLog log;
	velmarin::NameLogAdd(log, "define");
	velmarin::ParseNameLog(bytes, log);
#endif
	return 0;
}
