// The relation window's guild page: the guild's members, by name, to pick one for the appoint,
// remove and team buttons, and the guild's name, member counts, chairman, level and the player's
// own duty.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "windows/social/chat_ui.h"
#include "windows/social/relation_rows.h"
#include "windows/social/relation_ui.h"
#include "world/consortia.h"
#include "world/player.h"

namespace {

// FillGuildPage looks these ids up through Element and skips an id that has no element.
constexpr int32_t kGuildNameText = 120329;
constexpr int32_t kMemberCountText = 120330;
constexpr int32_t kOnlineCountText = 120331;
constexpr int32_t kChairmanText = 120332;
constexpr int32_t kLevelText = 120333;
constexpr int32_t kDutyText = 120334;
// The page's rows are 20 pixels high: the name, then the member's duty.
constexpr UI::GUIRect kMemberNameRect{2.0f, 18.0f, 10.0f, 150.0f};
// Both rects read top, bottom, left, right: name and duty share the band from 2 to 18, the name
// from 10 to 150 across and the duty from 160 to 260.
constexpr UI::GUIRect kMemberDutyRect{2.0f, 18.0f, 160.0f, 260.0f};

std::wstring PageText(const char* key) {
    const wchar_t* text = TextTable::Instance()->GetMessage(key);
    return text != nullptr ? text : L"";
}

// Duty 3 looks up "G3"; the longest key, "G-2147483648", takes 13 bytes with its terminator and
// fits.
std::wstring DutyText(int32_t duty) {
    char key[16];
    std::snprintf(key, sizeof key, "G%d", duty);
    return PageText(key);
}

std::wstring Counted(const char* key, int32_t value, int32_t of) {
    return PageText(key) + L" " + std::to_wstring(value) + L"/" + std::to_wstring(of);
}

}  // namespace

// Rebuilds the page from the player's guild, emptying the rows first. Without a guild the pick is
// dropped as well, while the page's texts stay as they were.
void CRelationUI::FillGuildPage() {
    guildRows_.Clear();
    const Consortia* guild = player_ != nullptr ? player_->consortia.get() : nullptr;
    if (guild == nullptr) {
        selectedMemberName_.clear();
        return;
    }
    std::wstring chairman;
    for (const auto& [name, member] : guild->GetMemberMap())
        if (member.duty == ConsortiaMember::kChairman) chairman = platform::AnsiToWideText(name);
    const auto set = [this](int32_t id, const std::wstring& text) {
        if (UI::IGUIElement* element = Element(id)) element->SetText(text.c_str());
    };
    set(kGuildNameText,
        platform::AnsiToWideText(std::string(guild->name, strnlen(guild->name, sizeof guild->name))));
    set(kMemberCountText, Counted("MemberMax200", guild->MemberCount(), guild->memberLimit));
    set(kOnlineCountText, Counted("OnlineNum", guild->CountOnline(), guild->MemberCount()));
    set(kChairmanText, chairman);
    set(kLevelText, PageText("ConsortiaLevel") + L" " + std::to_wstring(guild->level));
    set(kDutyText, DutyText(player_->duty));
    // Comes before the shown check, so a member who left is forgotten even while the window is
    // hidden.
    if (!guild->GetMemberMap().contains(selectedMemberName_)) selectedMemberName_.clear();
    // A hidden window stops here with current texts but no rows.
    if (!IsShown()) return;
    int32_t picked = -1;
    for (const auto& [name, member] : guild->GetMemberMap()) {
        const bool online = member.online != -1;
        // Without a list box no row is made, yet the name is still appended below, so the picked
        // index stays valid.
        if (UI::GUIListItem* row = AddRelationRow(guildRows_.Box())) {
            AddRelationRowText(row, "T_Friend", kMemberNameRect, L" " + platform::AnsiToWideText(name),
                               online);
            AddRelationRowText(row, "T_Friend", kMemberDutyRect, DutyText(member.duty), online);
        }
        // Taken before the append, when the number of names equals the index of the coming row:
        // with two names listed, the third member is row 2.
        if (name == selectedMemberName_) picked = static_cast<int32_t>(guildRows_.Names().size());
        guildRows_.Append(name);
    }
    // The picked member keeps his row lit while the guild still lists him.
    guildRows_.SetActive(picked);
}

// Keeps the name, not the row number, because a refill may put the member on another row.
void CRelationUI::OnGuildRowClicked() { selectedMemberName_ = guildRows_.Selected(); }

// Both must go: a name left behind would light its row again at the next fill.
void CRelationUI::DropGuildPick() {
    selectedMemberName_.clear();
    guildRows_.SetActive(-1);
}

bool CRelationUI::HasGuildPick() {
    if (!selectedMemberName_.empty()) return true;
    if (CChatUI* chat = CChatUI::Find()) chat->AddSystemLine(PageText("NoMemberChoice"));
    return false;
}
