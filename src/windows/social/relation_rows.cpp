/*
 * Builds the rows of the relation window's lists for friends, enemies and team members. Each row
 * starts in AddRelationRow and then gets its texts, and in some lists a portrait, as child widgets
 * at fixed places. Without a list or a GUI manager no row comes back, and the helpers that add
 * children do nothing for a null row. The names behind the rows are not recorded here; that is
 * left to the caller.
 */
#include "windows/social/relation_rows.h"

#include <cstring>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"

namespace {

constexpr float kHighlightX = 324.0f;
constexpr float kHighlightY = 20.0f;
// The portraits' columns by camp flag and rows by state.
constexpr float kPortraitX[2] = {898.0f, 856.0f};
constexpr float kPortraitOnlineY = 790.0f;
constexpr float kPortraitOfflineY = 705.0f;

// Rects read top, bottom, left, right. A friend row has two lines of text, 8 to 27 and 31 to 50,
// and the 42 by 42 portrait spans both to the left of them.
constexpr UI::GUIRect kNameRect{8.0f, 27.0f, 60.0f, 220.0f};
constexpr UI::GUIRect kProfessionRect{8.0f, 27.0f, 200.0f, 300.0f};
constexpr UI::GUIRect kLevelRect{31.0f, 50.0f, 200.0f, 300.0f};
constexpr UI::GUIRect kLineRect{31.0f, 50.0f, 70.0f, 220.0f};
constexpr UI::GUIRect kPortraitRect{8.0f, 50.0f, 14.0f, 56.0f};
constexpr UI::GUIRect kEnemyNameRect{15.0f, 35.0f, 60.0f, 200.0f};

std::string Atlas() { return sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo"; }

// The number itself is the text key, so profession 3 looks up "3".
std::wstring ProfessionText(unsigned profession) { return MessageText(std::to_string(profession).c_str()); }

std::wstring LevelText(unsigned level) { return std::to_wstring(level) + L" " + MessageText("Level2"); }

// A line without a map name gives an empty text, because a std::wstring must not be built from
// null.
std::wstring LineText(int32_t line) {
    const wchar_t* text = GetMapNameText(line);
    return text ? text : L"";
}

// Any nonzero camp takes the second column, so camp 1 while offline shows the picture at 856, 705.
void AddPortrait(UI::GUIListItem* row, uint16_t camp, bool online) {
    if (!row || !g_pGUIManager) return;
    const std::string atlas = Atlas();
    UI::GUIText* portrait = g_pGUIManager->AddText(kPortraitRect, row, -1);
    portrait->Create(atlas.c_str(), nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
    portrait->SetTexturePos(kPortraitX[camp != 0 ? 1 : 0], online ? kPortraitOnlineY : kPortraitOfflineY);
    // The portrait lies on top of the row, so it ignores the mouse to leave clicks to the row.
    portrait->SetIgnoreMouse(true);
}

// The profession, name and line texts that friend and dungeon-team rows share.
void AddPersonTexts(UI::GUIListItem* row, const std::string& name, unsigned profession,
                    const std::wstring& state, bool bright) {
    AddRelationRowText(row, "T_Friend", kNameRect, L" " + platform::AnsiToWideText(name), bright);
    AddRelationRowText(row, "T_Friend", kProfessionRect, ProfessionText(profession), bright);
    AddRelationRowText(row, "T_Friend", kLineRect, state, bright);
}

}  // namespace

// The caller must handle null, or pass it only to helpers that accept it.
UI::GUIListItem* AddRelationRow(UI::GUIListBox* list) {
    if (!list || !g_pGUIManager) return nullptr;
    const std::string atlas = Atlas();
    UI::GUIListItem* row = list->AddItem();
    row->Create(nullptr, atlas.c_str());
    row->SetHighlightPos(kHighlightX, kHighlightY);
    row->SetTexturePos(0.0f, 0.0f);
    return row;
}

// Returns null without adding anything when the row is null, which lets callers chain it after
// AddRelationRow unchecked.
UI::GUIText* AddRelationRowText(UI::GUIListItem* row, const char* look, const UI::GUIRect& rect,
                                const std::wstring& text, bool online) {
    if (!row || !g_pGUIManager) return nullptr;
    const WidgetTemplate* shape = InterfaceMgr::GetInstance()->GetTemplate(look);
    UI::GUIText* label = g_pGUIManager->AddText(rect, row, -1);
    // A missing template costs only the font and the text format; the label is still created and
    // shown.
    label->Create(nullptr, shape ? shape->GetFont() : nullptr,
                  online ? kRelationRowOnline : kRelationRowGrey);
    label->SetIgnoreMouse(true);
    if (shape) label->textFormat = shape->textFormat;
    label->SetText(text.c_str());
    label->SetVisible(true);
    return label;
}

// The length is bounded by the array, so a name that fills it without a terminator is not read
// past its end.
std::string RepMemberName(const MemberEntry& member) {
    return std::string(member.name, strnlen(member.name, sizeof member.name));
}

// Unpacks the bytes of extra: level from offset 0, line from offset 2, then portrait and
// profession as single bytes at 4 and 5. The numbers are copied with memcpy because a byte array
// promises no alignment for wider types.
RepMemberInfo ReadRepMember(const MemberEntry& member) {
    RepMemberInfo info{};
    std::memcpy(&info.level, member.extra, sizeof info.level);
    std::memcpy(&info.line, member.extra + 2, sizeof info.line);
    info.portrait = member.extra[4];
    info.profession = member.extra[5];
    info.state = member.extra[RepMemberInfo::kStateAt];
    return info;
}

// The shown values are camp, profession and line, in that order, and the level comes from the
// record's sort key. An offline friend keeps level and portrait, but grey and with the offline
// portrait, and the line value is not used.
void AddFriendRow(UI::GUIListBox* list, const RelationRecord& record) {
    UI::GUIListItem* row = AddRelationRow(list);
    if (!row) return;
    const bool online = record.online != 0;
    const uint16_t camp = record.shownValues[0];
    const uint16_t profession = record.shownValues[1];
    const uint16_t line = record.shownValues[2];
    AddPersonTexts(row, RelationName(record), profession, online ? LineText(line) : MessageText("Offline"),
                   online);
    AddRelationRowText(row, "T_Friend", kLevelRect, LevelText(record.sortKey), online);
    AddPortrait(row, camp, online);
}

// Needs no null check of its own, since AddRelationRowText ignores a null row.
void AddEnemyRow(UI::GUIListBox* list, const RelationRecord& record) {
    UI::GUIListItem* row = AddRelationRow(list);
    AddRelationRowText(row, "T_Enmy", kEnemyNameRect, platform::AnsiToWideText(RelationName(record)),
                       record.online != 0);
}

void AddRepRow(UI::GUIListBox* list, const MemberEntry& member) {
    UI::GUIListItem* row = AddRelationRow(list);
    if (!row) return;
    const RepMemberInfo info = ReadRepMember(member);
    // An invited member counts as present: his row is bright and has level and portrait, with the
    // waiting text in place of a line.
    const bool present = info.state != RepMemberInfo::kOffline;
    const std::wstring state = info.state == RepMemberInfo::kOnline    ? LineText(info.line)
                               : info.state == RepMemberInfo::kInvited ? MessageText("WaitSure")
                                                                       : MessageText("Offline");
    AddPersonTexts(row, RepMemberName(member), info.profession, state, present);
    // An offline member's row ends with the three grey texts, without level or portrait, unlike an
    // offline friend's.
    if (!present) return;
    AddRelationRowText(row, "T_Friend", kLevelRect, LevelText(info.level), true);
    AddPortrait(row, info.portrait, true);
}
