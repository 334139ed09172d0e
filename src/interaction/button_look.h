// interaction/button_look.h: the button wait's hit test and the looks of
// its buttons. Internal to the button wait (button_wait.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

#include "interaction/buttons.h"

namespace velmarin {

struct Engine;
struct Sprite;

enum class ButtonKind { Picture, Sprite, Extended, Option };
ButtonKind KindOf(const ButtonRecord &b);
// The sprite of a sprite or extended button, or nullptr when it has none.
Sprite *ButtonSprite(Engine &e, const ButtonRecord &b);

// What the mouse is over: a table button or a text button of the page.
struct Hit {
	enum { None, Table, Text } kind = None;
	size_t index = 0;
	bool operator==(const Hit &) const = default;
};

// With transbtn, a sprite's transparent pixels are no part of its button.
bool OpaqueAt(const Sprite &s, int x, int y);
// The value is above the mask.
bool Active(const Engine &e, int32_t value);
// The last active table button under the point, then the text buttons, which win.
Hit HitTest(Engine &e, int mx, int my);
bool HasOptionButtons(const Engine &e);
bool HasExtended(const Engine &e);
// cselbtn's option text in the selection colours.
void DrawOptionButton(Engine &e, const ButtonRecord &b, bool on);
// Shows the sprite at that cell (marks it dirty when it changes).
void SetSpriteCell(Engine &e, Sprite *s, int32_t cell);
// The button's resting look again, and its highlighted look.
void Restore(Engine &e, const Hit &h);
void Highlight(Engine &e, const Hit &h);

}  // namespace velmarin
