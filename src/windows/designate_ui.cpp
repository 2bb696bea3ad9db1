/*
 * Fills the title window's lists from the text table and the player's titles, and turns title
 * answers into personal notices. BuildTypeList also builds the title list, so both match type 0
 * afterwards. The player given to Init must be set before the titles are listed, or the list stays
 * empty.
 */
#include "windows/designate_ui.h"

#include <cstdio>
#include <string>

#include "data/text_table.h"
#include "windows/special_msg_ui.h"
#include "world/player.h"

namespace {

// A notice keeps at most this many characters.
constexpr size_t kNoticeLimit = 260;

// A std::wstring must not be built from a null pointer, so a text that is not found becomes an
// empty one.
std::wstring DesigText(const wchar_t* text) { return text != nullptr ? text : L""; }

void TitleNotice(std::wstring text) {
    if (text.size() > kNoticeLimit) text.resize(kNoticeLimit);
    // Without a notice window the text is dropped.
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find()) notices->AddMessage(PERSONAL_MSG_OTHER, text.c_str());
}

}  // namespace

void DesignateUI::Clear() {
    selectedType_ = -1;
    selectedTitle_ = -1;
    typeList_.clear();
    titleList_.clear();
}

void DesignateUI::BuildTypeList() {
    typeList_.clear();
    for (int32_t type = 0; type < TitleList::kTypes; ++type) {
        char key[16];
        std::snprintf(key, sizeof key, "DesigType%d", type);
        typeList_.push_back(DesigText(TextTable::Instance()->GetMessage(key)));
    }
    selectedType_ = 0;
    BuildTitleList(0);
}

void DesignateUI::BuildTitleList(int32_t type) {
    titleList_.clear();
    // The old selection refers to the list just emptied, so it goes even when the type is refused
    // below.
    selectedTitle_ = -1;
    if (player_ == nullptr || type < 0 || type >= TitleList::kTypes) return;
    for (const TitleEntry& entry : player_->titleList.GetByType(type))
        titleList_.push_back(DesigText(TextTable::Instance()->GetDesigName(entry.titleId)));
}

void DesignateUI::OnIdentified(int32_t titleId) {
    TextTable* texts = TextTable::Instance();
    TitleNotice(DesigText(texts->GetMessage("Success_Identify")) + L"[" +
                DesigText(texts->GetDesigName(titleId)) + L"]" + DesigText(texts->GetMessage("Designation")));
}

void DesignateUI::OnChangeResult(int32_t titleId) {
    if (player_ != nullptr) {
        // Title 0 clears the shown flag and the current id together.
        player_->titleList.shown = titleId != 0 ? 1 : 0;
        player_->titleList.currentId = titleId;
    }
    TitleNotice(DesigText(
        TextTable::Instance()->GetMessage(titleId != 0 ? "ChangeDesigSuccess" : "HideDesigSuccess")));
}
