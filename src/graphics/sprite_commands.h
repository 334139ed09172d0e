// graphics/sprite_commands.h: the commands on the 1000 sprites of the scene.
//
// Sprite changes only mark areas dirty; they reach the screen at the next
// display (print, an effect operand, a wait that shows the dirty rectangle).
// A sprite whose tag starts with '*' shows a layer plug-in and marks the
// whole screen.
#pragma once
#include <cstdint>

namespace velmarin {

struct Engine;
struct Sprite;

// Marks the area the sprite covers (the whole screen for a layer sprite).
void MarkSprite(Engine &e, const Sprite &sp);
// The sprite record for a command that needs a tag: a sprite without one is
// the fatal "undefined sprite" error.
Sprite &DefinedSprite(Engine &e, int32_t number);

void CmdLsp(Engine &e);
void CmdLsph(Engine &e);
void CmdCsp(Engine &e);
void CmdVsp(Engine &e);
void CmdCell(Engine &e);
void CmdMsp(Engine &e);
void CmdAmsp(Engine &e);
void CmdAllsphide(Engine &e);
void CmdAllspresume(Engine &e);
void CmdSpreload(Engine &e);
void CmdSpwait(Engine &e);

// string_sprite_commands.cpp
void CmdSpfont(Engine &e);
void CmdStrsp(Engine &e);
void CmdStrsph(Engine &e);
void CmdLogsp(Engine &e);
void CmdLogsph(Engine &e);
void CmdLogsp2(Engine &e);
void CmdLogsph2(Engine &e);
void CmdSpRgbGradation(Engine &e);

}  // namespace velmarin
