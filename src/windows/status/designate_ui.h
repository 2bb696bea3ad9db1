#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/title_list.h"
#include "world/world_events.h"

class CPlayer;

namespace UI {
class GUIListBox;
}

// The title window: the five title types in one list, the titles the player owns of the chosen
// type in another, the chosen title's name, description and time left; a title is worn or the
// worn one hidden by request, and the server's answer is told as a notice.
class DesignateUI : public GameWindowOf<DesignateUI> {
public:
    static constexpr int32_t kWindowId = 430000;
    static constexpr int32_t kChangeButton = 430001;
    static constexpr int32_t kHideButton = 430002;
    static constexpr int32_t kTitleList = 430009;

    using GameWindowBase::Init;
    // "/UI/XML/DesignateUI.xml" for the player's titles, the window hidden.
    void Init(CPlayer* player);
    CPlayer* GetPlayer() const { return player_; }

    // Both selections none, both lists and the texts emptied.
    void Clear();
    // The five type names, type 0 selected and its titles listed.
    void BuildTypeList();
    // The titles of a type by name; types the player's list never keeps have none.
    void BuildTitleList(int32_t type);
    // The name, description and, for a limited title, the time left of a title of the selected
    // type.
    void ShowTitleInfo(int32_t index);
    // Asks to wear the selected title; the server's answer changes the player's title list.
    void ChangeTitle();

    const std::vector<std::wstring>& GetTypeList() const { return typeList_; }
    const std::vector<std::wstring>& GetTitleList() const { return titleList_; }
    int32_t GetSelectedType() const { return selectedType_; }
    int32_t GetSelectedTitle() const { return selectedTitle_; }

private:
    friend class GameWindowOf<DesignateUI>;
    DesignateUI() = default;
    // The player's titles told anew: the window hides and lists them from the first type.
    void OnTitlesListed();
    // The hide button's hint, the buttons, the two lists and the window kept on the screen.
    void AnswerNotices();

    // The entries of the selected type, or null when no type 0 to 4 is selected.
    const std::vector<TitleEntry>* SelectedEntries() const;
    bool IsOwnElement(const UI::IGUIElement* element) const;
    void SetText(UI::ElementRef<UI::IGUIElement>& text, const std::wstring& value);

    CPlayer* player_ = nullptr;
    std::vector<std::wstring> typeList_;
    std::vector<std::wstring> titleList_;
    int32_t selectedType_ = -1;
    int32_t selectedTitle_ = -1;
    UI::ElementRef<UI::IGUIElement> changeButton_;
    UI::ElementRef<UI::IGUIElement> hideButton_;
    UI::ElementRef<UI::IGUIElement> selectButton_;
    UI::ElementRef<UI::IGUIElement> typeText_;
    UI::ElementRef<UI::IGUIElement> nameText_;
    UI::ElementRef<UI::IGUIElement> infoText_;
    UI::ElementRef<UI::IGUIElement> scrollMid_;
    UI::ElementRef<UI::GUIListBox> typeListElement_;
    UI::ElementRef<UI::GUIListBox> titleListElement_;
    Subscription titlesListed_ =
        WorldEvents().Subscribe<TitlesListed>([this](const TitlesListed&) { OnTitlesListed(); });
};

// The time-left line of a limited title with `minutes` left: months of 30 days, days or hours,
// "<1" hour below one.
std::wstring TitleTimeLeft(int32_t minutes);
