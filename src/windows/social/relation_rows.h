#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/color.h"
#include "ui/gui_rect.h"
#include "world/dungeon_team.h"
#include "world/relation_lists.h"

namespace UI {
class GUIListBox;
class GUIListItem;
class GUIText;
}  // namespace UI

// The rows of the relation window's lists and of the master and apprentice page. Rectangles are
// top, bottom, left, right within the row.

// Grey by default, orange for a player online (or invited to the dungeon team).
inline constexpr Color kRelationRowGrey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color kRelationRowOnline{1.0f, 0.6f, 0.0f, 1.0f};

// A row highlighted from the main atlas's row cell, with no image of its own; null without a
// list or a GUI.
UI::GUIListItem* AddRelationRow(UI::GUIListBox* list);
// A text of the row in the font of the widget template `look`, grey or orange.
UI::GUIText* AddRelationRowText(UI::GUIListItem* row, const char* look, const UI::GUIRect& rect,
                                const std::wstring& text, bool online);

// A friend: name, profession, level, the line or "Offline", and the portrait by camp and state.
void AddFriendRow(UI::GUIListBox* list, const RelationRecord& record);
// An enemy: the name alone.
void AddEnemyRow(UI::GUIListBox* list, const RelationRecord& record);
// A dungeon-team member: as a friend, the state in place of the line; an offline member shows
// neither level nor portrait.
void AddRepRow(UI::GUIListBox* list, const MemberEntry& member);

// The fields of a dungeon-team member record.
struct RepMemberInfo {
    static constexpr uint8_t kOffline = 0;
    static constexpr uint8_t kOnline = 1;
    static constexpr uint8_t kInvited = 2;
    // Where the state lies among the record's bytes after the name.
    static constexpr size_t kStateAt = 6;

    uint16_t level;
    uint16_t line;
    uint8_t portrait;
    uint8_t profession;
    uint8_t state;
};
RepMemberInfo ReadRepMember(const MemberEntry& member);
// The name of the fixed field, never past it (a relation's: RelationName).
std::string RepMemberName(const MemberEntry& member);
