/*
 * Shows the player's titles by type and asks the server to change or hide the one worn. Init binds
 * the layout and the handlers; OnTitlesListed then rebuilds the type list, which fills the title
 * list for type 0. A click on a type refills the titles, and a click on a title shows its
 * description and makes it the one the change button sends. Row numbers serve directly as type
 * numbers and as indexes into the player's entries, so the rows must keep the order of that data.
 */
#include "windows/status/designate_ui.h"

#include <cstdio>
#include <string>

#include "data/text_table.h"
#include "protocol/change_desig_request.h"
#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/igui_manager.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/suspend_win.h"
#include "windows/status/autoway_row.h"
#include "world/player.h"

namespace {

// Minutes in a month (of 30 days), a day and an hour.
constexpr int32_t kMonthMinutes = 43200;
constexpr int32_t kDayMinutes = 1440;
constexpr int32_t kHourMinutes = 60;
// Title kinds that run out.
constexpr uint8_t kLimitedKindA = 2;
constexpr uint8_t kLimitedKindB = 3;
// The guild's title shows over the head in place of a hidden one.
constexpr const wchar_t* kHideTitleHint = L"隐藏称谓后将显示公会称谓";

// A string cannot be built from a null pointer, so a text the table does not have becomes an empty
// one.
std::wstring DesigText(const wchar_t* text) { return text != nullptr ? text : L""; }

std::wstring DesigMessage(const char* key) { return DesigText(TextTable::Instance()->GetMessage(key)); }

// The format must hold exactly one integer place: "DesigType%d" with 2 looks up "DesigType2". A
// key is cut at 31 characters.
std::wstring DesigKeyed(const char* format, int32_t value) {
    char key[32];
    std::snprintf(key, sizeof key, format, value);
    return DesigMessage(key);
}

}  // namespace

// Gives only the largest whole unit, rounded down: 4000 minutes show as 2 days, 43199 as 29 days
// and 100 as 1 hour. Less than an hour, zero and negative values included, shows as "<1" hour.
std::wstring TitleTimeLeft(int32_t minutes) {
    const std::wstring surplus = DesigMessage("DesigSurplus");
    if (minutes >= kMonthMinutes)
        return surplus + L": " + std::to_wstring(minutes / kMonthMinutes) + DesigMessage("Mouth");
    if (minutes >= kDayMinutes)
        return surplus + L": " + std::to_wstring(minutes / kDayMinutes) + DesigMessage("Day");
    if (minutes >= kHourMinutes)
        return surplus + L": " + std::to_wstring(minutes / kHourMinutes) + DesigMessage("Hour");
    return surplus + L": <1" + DesigMessage("Hour");
}

void DesignateUI::Init(CPlayer* player) {
    // Kept as a plain pointer and set before the layout is checked, so the player is known even
    // when the window stays inert.
    player_ = player;
    if (!LoadLayout("DesignateUI.xml", kWindowId)) return;
    UI::IGUIElement* window = GetFrame();
    Require(changeButton_, "ChangeDesBtn");
    Require(hideButton_, "HideDesBtn");
    Require(selectButton_, "SelectListBtn");
    Require(typeText_, "DesTypeText");
    Require(nameText_, "DesNameText");
    Require(infoText_, "DesInfoText");
    Require(scrollMid_, "ListBoxScrollMID");
    UI::GUIListBox* types = Require(typeListElement_, "ListBoxType");
    UI::GUIListBox* titles = Require(titleListElement_, "ListBox");
    // Every element above is asked for before this check; past it the code may use them without
    // testing each for null.
    if (IsInert()) return;
    Listen(window);
    // The casts give the braced list a single element type, which the loop needs.
    for (UI::IGUIElement* element :
         {changeButton_.Get(), hideButton_.Get(), selectButton_.Get(), static_cast<UI::IGUIElement*>(types),
          static_cast<UI::IGUIElement*>(titles)})
        Listen(element);
    if (UI::GUIScrollBar* bar = titles->GetScrollBar()) bar->SetTexture(nullptr);
    types->SetTexture(nullptr);
    if (UI::GUIScrollBar* bar = types->GetScrollBar()) {
        bar->SetVisible(false);
        if (UI::IGUIElement* thumb = bar->GetThumb()) thumb->SetVisible(false);
        bar->SetResponseMouse(false);
    }
    scrollMid_.Get()->OnScale(1.0f, 168.0f);
    window->UpdateRenderBuffer();
    window->SetVisible(false);
    // Comes after the binding, because the handlers are attached to the elements found above.
    AnswerNotices();
    CloseOnEsc(GetFrame());
}

void DesignateUI::SetText(UI::ElementRef<UI::IGUIElement>& text, const std::wstring& value) {
    if (UI::IGUIElement* element = text.Get()) element->SetText(value.c_str());
}

// The selections are row numbers, so they are dropped together with the rows. Missing elements are
// passed over.
void DesignateUI::Clear() {
    selectedType_ = -1;
    selectedTitle_ = -1;
    typeList_.clear();
    titleList_.clear();
    if (UI::GUIListBox* list = typeListElement_.Get()) list->Clear();
    if (UI::GUIListBox* list = titleListElement_.Get()) list->Clear();
    for (auto* text : {&typeText_, &nameText_, &infoText_}) SetText(*text, L"");
}

void DesignateUI::BuildTypeList() {
    typeList_.clear();
    UI::GUIListBox* list = typeListElement_.Get();
    if (list) list->Clear();
    // One row per type in rising order, so that the active row's number is the type itself.
    for (int32_t type = 0; type < TitleList::kTypes; ++type) {
        typeList_.push_back(DesigKeyed("DesigType%d", type));
        AddAutowayRow(list, typeList_.back());
    }
    if (UI::IGUIElement* window = GetFrame()) window->UpdateRenderBuffer();
    selectedType_ = 0;
    // Comes after the rows are added, since it also marks the row of type 0 as active.
    BuildTitleList(0);
}

// Leaves selectedType_ to the callers, who set it to the same type; otherwise the rows shown and
// the entries used by SelectedEntries would differ.
void DesignateUI::BuildTitleList(int32_t type) {
    SetText(typeText_, DesigKeyed("DesigType%d", type));
    SetText(infoText_, DesigKeyed("DesigInfo%d", type));
    SetText(nameText_, L"");
    titleList_.clear();
    UI::GUIListBox* list = titleListElement_.Get();
    if (list) list->Clear();
    if (player_ != nullptr && type >= 0 && type < TitleList::kTypes) {
        // Rows follow the order of the player's entries, so a row's number finds its entry again
        // in ShowTitleInfo and ChangeTitle.
        for (const TitleEntry& entry : player_->titleList.GetByType(type)) {
            titleList_.push_back(DesigText(TextTable::Instance()->GetDesigName(entry.titleId)));
            AddAutowayRow(list, titleList_.back());
        }
    }
    if (UI::IGUIElement* window = GetFrame()) window->UpdateRenderBuffer();
    // A number from the previous type would point at another title here; -1 keeps ChangeTitle from
    // sending until a new title is clicked.
    selectedTitle_ = -1;
    if (list) list->SetActive(-1);
    if (UI::GUIListBox* types = typeListElement_.Get()) types->SetActive(type);
}

// Points into the player's own list, not at a copy. The entries can change after the rows were
// built, so callers check their index against the current size and do not keep the pointer.
const std::vector<TitleEntry>* DesignateUI::SelectedEntries() const {
    if (player_ == nullptr || selectedType_ < 0 || selectedType_ >= TitleList::kTypes) return nullptr;
    return &player_->titleList.GetByType(selectedType_);
}

void DesignateUI::ShowTitleInfo(int32_t index) {
    const std::vector<TitleEntry>* entries = SelectedEntries();
    // An index out of range, such as -1 for no row, leaves the texts as they were.
    if (entries == nullptr || index < 0 || static_cast<size_t>(index) >= entries->size()) return;
    const TitleEntry& entry = (*entries)[static_cast<size_t>(index)];
    TextTable* texts = TextTable::Instance();
    SetText(nameText_, DesigText(texts->GetDesigName(entry.titleId)));
    std::wstring info = DesigText(texts->GetDesigInfo(entry.titleId));
    // For these two kinds the entry's value is the time left in minutes: 130 adds a line that
    // tells of 2 hours.
    if (entry.flag == kLimitedKindA || entry.flag == kLimitedKindB)
        info += L"\n" + TitleTimeLeft(entry.value);
    SetText(infoText_, info);
}

void DesignateUI::ChangeTitle() {
    const std::vector<TitleEntry>* entries = SelectedEntries();
    if (entries == nullptr || selectedTitle_ < 0 || static_cast<size_t>(selectedTitle_) >= entries->size())
        return;
    // Only sends the request; unlike the hide button, this does not touch the current title here.
    SendChangeDesig(static_cast<uint32_t>((*entries)[static_cast<size_t>(selectedTitle_)].titleId));
}

// Hides the window and starts over from the player's present titles, with type 0 and no title
// selected.
void DesignateUI::OnTitlesListed() {
    Show(false);
    Clear();
    BuildTypeList();
}

// Climbs the parents until it meets the window, which counts as its own element. A null element,
// or a window without its layout, gives false.
bool DesignateUI::IsOwnElement(const UI::IGUIElement* element) const {
    const UI::IGUIElement* window = GetFrame();
    for (; element != nullptr; element = element->parent)
        if (element == window) return true;
    return false;
}

void DesignateUI::AnswerNotices() {
    OnElement(hideButton_.Get(), UI::Hovered, [this](UI::GUIEvent& event) {
        // The hint speaks of the guild's title, so a player without a guild gets none.
        if (player_ == nullptr || player_->consortia == nullptr) return false;
        if (CSuspendWin* tooltip = CSuspendWin::Find()) {
            tooltip->Clear();
            tooltip->AddText(kHideTitleHint);
            UI::GUIRect at = event.caller->GetAbsoluteRect();
            at.left += 10.0f;
            tooltip->ShowAt(false, at);
        }
        return false;
    });
    // The window's own clicks end here; others offered to it pass on.
    OnIds(kChangeButton, 1, UI::Clicked, [this](UI::GUIEvent& event) {
        if (!IsOwnElement(event.caller)) return false;
        ChangeTitle();
        return true;
    });
    OnIds(kHideButton, 1, UI::Clicked, [this](UI::GUIEvent& event) {
        if (!IsOwnElement(event.caller)) return false;
        // With no title worn there is nothing to hide and no request goes out, but the click still
        // ends here. The local fields are zeroed before sending, so a second click sends nothing.
        if (player_ != nullptr && player_->titleList.currentId != 0) {
            player_->titleList.currentId = 0;
            player_->titleList.shown = 0;
            SendChangeDesig(0);
        }
        return true;
    });
    OnAny(UI::Clicked, [this](UI::GUIEvent& event) { return IsOwnElement(event.caller); });
    OnListAndRows(typeListElement_.Get(), UI::ItemClicked, [this](UI::GUIEvent&) {
        // Set before the rebuild, so that the next title click looks into the entries of this
        // type.
        selectedType_ = typeListElement_.Get()->GetActive();
        BuildTitleList(selectedType_);
        return true;
    });
    OnListAndRows(titleListElement_.Get(), UI::ItemClicked, [this](UI::GUIEvent&) {
        // Kept for the change button, which sends the title at this row.
        selectedTitle_ = titleListElement_.Get()->GetActive();
        ShowTitleInfo(selectedTitle_);
        return true;
    });
    OnElement(GetFrame(), UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
}
