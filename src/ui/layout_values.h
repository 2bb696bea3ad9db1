#pragma once
#include <cstdint>
#include <string>

#include "ui/color.h"
#include "ui/gui_rect.h"
#include "ui/widget_template.h"

// The value forms of layout and template attributes. Every reader takes any text: what a
// form does not find reads 0, so a hand-written file with a slip still loads.

// The C library's decimal reading, limited to 32 bits: leading blanks and a sign, digits up
// to the first other character, none gives 0.
int32_t ReadLayoutInt(const char* value);
// True exactly when the integer reads 1.
bool ReadLayoutFlag(const char* value);
float ReadLayoutFloat(const char* value);
// "left,top,right,bottom"; a missing number reads 0, and each is held within +-32767.
UI::GUIRect ReadLayoutRect(const char* value);
// "x,y"; a missing number reads 0, and each is held within +-32767.
TemplatePoint ReadLayoutPoint(const char* value);
// UTF-8 cut at 4095 units; a backslash before "n" gives a line feed, before "t" a tab, and
// stays a backslash before anything else or at the end.
std::wstring ReadLayoutText(const char* value);
// The Lua global table of that name with the numbers r, g, b, a (0 to 255).
Color ReadLayoutColor(const char* globalName);
// The Lua global table of that name with name, size, path and flag.
TemplateFont ReadLayoutFont(const char* globalName);
// The string or number held by the Lua global of that name, as text; false (text untouched)
// for anything else.
bool ReadLayoutScriptText(const char* globalName, std::wstring& text);
