/* The plug-in header compiles as C99 on its own. */
#include <velmarin/plugin.h>

int32_t VelmPlugInAbi(void) { return VELMARIN_PLUGIN_ABI; }
