/* velmarin/plugin.h: the Linux plug-in interface of the Velmarin engine,
 * version 1.
 *
 * A plug-in is an ELF shared object built with `cc -shared -fPIC` (without
 * `-z defs`); its own helper functions should be `static`. A script's
 * `dir\name.dll` (any extension replaced, none given `.so` added) is loaded
 * as `dir/name.so` from the game folder, letter case ignored, never through
 * the loader's search, with RTLD_NOW | RTLD_LOCAL: a missing host function
 * fails at load, and plug-ins never see each other. Libraries stay loaded
 * for the whole run.
 *
 * Calling convention: the platform's C convention, C linkage. Integers are
 * int32_t. The window and device contexts are VelmDC pointers: the window is
 * the VelmDC of the window picture. The instance given to VelmPlugInMain is
 * the engine's dlopen(NULL, RTLD_NOW) handle, so dlsym(instance, "DrawSP")
 * finds a host function by name. Texts are zero-terminated CP932 strings,
 * never converted.
 *
 * The host functions below are exported by the engine executable; a plug-in
 * calls them as undefined symbols, bound when the engine opens it, or looks
 * them up with dlsym. The entries further down are exported by a plug-in
 * (each kind its own); an entry counts only when the plug-in defines it
 * itself. Every layer, exec_dll and effect plug-in gets VelmPlugInAbi called
 * once, before its other entries; it must return VELMARIN_PLUGIN_ABI.
 *
 * Ownership: the engine's VelmDCs live for the run (read `bits` at each use,
 * never free them). AllocDIB pixels are the caller's until FreeDIB. Strings
 * passed in live for the call. `value` and `result_text` are the script's
 * result value and a 256-byte copy of its result text: what a plug-in
 * leaves untouched stays.
 *
 * Threads: entries run synchronously on the engine's main thread, and host
 * functions must be called from it during an entry; a call from another
 * thread does nothing, returns 0 or NULL and writes a line on stderr.
 * Drawing in the window VelmDC is presented at each VelmDoEvents and when
 * VelmPlugInMain or Effect returns.
 *
 * Picture plug-ins (`spi`) and archive plug-ins (`arc`) keep their own
 * interface: a `.spi`/`.arc` name is loaded as the `.so` of the same name
 * from the game folder, through the same library cache, and its entries are
 * those of the picture and archive plug-in interface (see the engine's
 * README); they do not export VelmPlugInAbi.
 */
#ifndef VELMARIN_PLUGIN_H
#define VELMARIN_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VELMARIN_PLUGIN_ABI 1

/* 24-bit, rows bottom-up, blue-green-red; stride >= 3*width, a multiple of 4. */
typedef struct VelmDC {
	uint8_t *bits;
	int32_t width, height, stride;
} VelmDC;

/* Filled by AllocDIB: the picture's surface size (all cells), its palette
 * entry count (0 for 24-bit pictures, 256 for 8-bit ones) and a copy of its
 * pixel rows (stride x height bytes, rows bottom-up, padded to 4 bytes; the
 * palette is not copied). reserved is written 0. */
typedef struct PluginDib {
	int32_t width, height, palette_count, reserved;
	uint8_t *pixels;
} PluginDib;

#if defined(__cplusplus)
static_assert(sizeof(VelmDC) == 24, "VelmDC is 24 bytes");
static_assert(sizeof(PluginDib) == 24, "PluginDib is 24 bytes");
static_assert(offsetof(PluginDib, pixels) == 16, "PluginDib pixels at offset 16");
#else
_Static_assert(sizeof(VelmDC) == 24, "VelmDC is 24 bytes");
_Static_assert(sizeof(PluginDib) == 24, "PluginDib is 24 bytes");
_Static_assert(offsetof(PluginDib, pixels) == 16, "PluginDib pixels at offset 16");
#endif

/* exported by the engine */
void AllocDIB(PluginDib *dib, const char *tag);
void FreeDIB(PluginDib *dib);
int32_t BltBGTo(VelmDC *dc);
int32_t BltSpriteTo(VelmDC *dc, int32_t sprite);
int32_t DrawBG(void);
void DrawClear(void);
void DrawFill(int32_t red, int32_t green, int32_t blue);
void DrawBG2(int32_t x, int32_t y, int32_t scale_x, int32_t scale_y, int32_t angle);
void DrawSP(int32_t sprite, int32_t cell, int32_t alpha, int32_t x, int32_t y);
void DrawSP2(int32_t sprite, int32_t cell, int32_t alpha, int32_t x, int32_t y,
             int32_t scale_x, int32_t scale_y, int32_t angle);
void RenderSprite(int32_t sprite, int32_t cell, int32_t x, int32_t y, int32_t alpha);
int32_t GetSpriteData(int32_t sprite, int32_t *width, int32_t *height, int32_t *cells);
int32_t KROGetFile(const char *name, char *archive_path, int32_t *offset, int32_t *size);
int32_t VelmDoEvents(void);
uint32_t VelmGetTime(void);
void VelmRefreshWindow(void);
VelmDC *VelmGetDestDC(void);
VelmDC *VelmGetSrcDC(void);
VelmDC *VelmGetWindow(void);
void VelmGetWindowSize(int32_t *width, int32_t *height);
void VelmGetFontType(char *face /* 256 bytes */, int32_t *index);

/* exported by a plug-in (each kind its own) */
int32_t VelmPlugInAbi(void); /* every layer, exec_dll and effect plug-in: returns VELMARIN_PLUGIN_ABI */
int32_t Initialize(const char *parameters);
int32_t Finalize(void);
int32_t Timer(void);
int32_t Draw(uint8_t *bits, const int32_t *rect); /* left, top, right, bottom; right/bottom one past */
int32_t Message(const char *text, int32_t *value, char *result_text /* 256 bytes */);
int32_t VelmPlugInMain(void *instance, VelmDC *window, const char *parameters,
                       int32_t *value, char *result_text /* 256 bytes */);
int32_t Effect(VelmDC *window, VelmDC *display, VelmDC *composition, uint8_t *display_bits,
               uint8_t *composition_bits, const int32_t *rect /* inclusive */, const char *parameters,
               int32_t duration_ms);

#ifdef __cplusplus
}
#endif

#endif /* VELMARIN_PLUGIN_H */
