// The plug-in header compiles as C++ and declares C linkage.
#include <velmarin/plugin.h>

extern "C" int32_t VelmPlugInAbi(void) { return VELMARIN_PLUGIN_ABI; }
