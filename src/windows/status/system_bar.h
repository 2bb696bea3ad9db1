#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUIButton;
class GUIText;
class GUIWindow;
}  // namespace UI

// The row of buttons at the screen's edge that opens the main windows, each explained by a
// tooltip naming its hot key, with the button that shows waiting invitations and the item mall's
// button. It also closes the windows it opens when a map loads, and keeps the camps' level-up
// texts.
class SystemBar : public GameWindowOf<SystemBar> {
public:
    static constexpr int32_t kBar = 211000;
    static constexpr int32_t kPersonalInfoButton = 211002;
    static constexpr int32_t kItemBagsButton = 211003;
    static constexpr int32_t kSkillButton = 211004;
    static constexpr int32_t kQuestButton = 211005;
    static constexpr int32_t kRelationButton = 211006;
    static constexpr int32_t kConsortiaButton = 211007;
    static constexpr int32_t kSystemButton = 211008;
    static constexpr int32_t kHelpButton = 211009;
    static constexpr int32_t kForgeButton = 211010;
    static constexpr int32_t kButtonCount = 9;
    static constexpr int32_t kRequestButton = 211020;
    static constexpr int32_t kMallButton = 211021;
    static constexpr int32_t kLevelUpWindow = 211100;
    // The longest level-up text kept, in characters.
    static constexpr size_t kMaxLevelUpText = 512;

    // Loads "/UI/XML/SystemBar.xml": the bar (shown, fixed in place) with its nine buttons, the
    // request and mall buttons, the hidden level-up window; then the camps' level-up texts.
    // False when the bar or the level-up window is missing.
    bool Load();
    // Closes the windows opened from the bar's buttons, without a sound; the map loader calls it
    // on a map change.
    void HideWindows();
    // Told every interface step whether invitations wait. The request button is shown while they
    // do; from the second step on it fades by 0.1 a step (when the first step had none waiting),
    // and it is back at full alpha once none wait.
    void SetRequestButton(bool on);
    bool IsRequestButtonShown() const { return requestShown_; }
    float GetRequestButtonAlpha() const { return requestAlpha_; }

    // Reads "/Settings/Sys/LevUpMsg.xml": under the root "LevUpMsg", the entries of "Athens" and
    // "Sparta", each a "Level" and a "Text" in the system code page; a later entry of a level
    // replaces an earlier one. A file that does not load leaves both tables empty.
    void LoadLevelUpTexts();
    const std::map<int32_t, std::wstring>& AthensLevelUps() const { return athens_; }
    const std::map<int32_t, std::wstring>& SpartaLevelUps() const { return sparta_; }

private:
    friend class GameWindowOf<SystemBar>;
    SystemBar() = default;

    // Clicks open or close the buttons' windows with their sounds; the mouse over a button shows
    // its hot key in the tooltip, to the button's upper left.
    void AnswerNotices();
    void ShowHotKey(UI::IGUIElement* button, const char* key);

    UI::ElementRef<UI::GUIButton> buttons_[kButtonCount];
    UI::ElementRef<UI::IGUIElement> requestButton_;
    UI::ElementRef<UI::IGUIElement> mallButton_;
    UI::ElementRef<UI::IGUIElement> levelUpWindow_;
    UI::ElementRef<UI::IGUIElement> levelUpButton_;
    UI::ElementRef<UI::GUIText> levelUpText_;
    std::map<int32_t, std::wstring> athens_;
    std::map<int32_t, std::wstring> sparta_;

    bool requestSeen_ = false;
    bool firstRequestValue_ = false;
    float requestAlpha_ = 1.0f;
    bool requestShown_ = false;
};
