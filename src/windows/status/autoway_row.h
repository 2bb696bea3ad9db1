#pragma once
#include <string>

namespace UI {
class GUIListBox;
class GUIText;
}  // namespace UI

// A row of a plain name list (the seek-way destinations, the titles): highlighted from the main
// atlas while active, its text in the "T_Autoway" font, white, left and centred vertically, 106
// pixels wide, taking no mouse of its own. The text element, or null without a GUI.
UI::GUIText* AddAutowayRow(UI::GUIListBox* list, const std::wstring& text);
