#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/login_identity.h"
#include "ui/element_ref.h"
#include "ui/gui_event.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUICheckBox;
class GUIContainer;
class GUIEdit;
class GUIListBox;
class IGUIElement;
}  // namespace UI

// The login page: account and password, the notice board and the list of interface skins.
// The account it last sent is what the server list and the game server's login name.
class CBillBoardPageUI : public GameWindowOf<CBillBoardPageUI> {
public:
    static constexpr int32_t kLoginButtonId = 190003;
    static constexpr int32_t kQuitButtonId = 190011;
    // The longest account or password the login request holds with its terminating zero.
    static constexpr size_t kMaxFieldBytes = 31;

    // Loads the login layout, fills the interface list, shows the kept account (记住帐号) and
    // gives the account box the focus; false when the layout does not load or an element the
    // page works with is missing (the page then stays inert).
    bool Init() override;
    // Shows or hides the login, board and interface list windows; shown, the account box has the
    // focus.
    void Show(bool show) override;
    bool IsShown() const override { return shown_; }
    UI::GUIEdit* GetAccountBox() const;
    UI::GUIEdit* GetPasswordBox() const;

    using Account = char[32];
    // The account of the last login request, or an empty one while the page does not exist.
    static const Account& KeptAccount();

    // The account of the last login request (system code page, zero-padded).
    Account account = {};

private:
    friend class GameWindowOf<CBillBoardPageUI>;
    CBillBoardPageUI() = default;
    // Tab moves the focus between the two boxes; Enter while the board is shown and the login
    // button log in; the quit button closes the main window; the arrows scroll the board.
    void BindEvents();
    void SwitchFocus();
    void FillInterfaceList();
    // 记住帐号: the account kept from an earlier start in the account box, the box ticked.
    void ShowKeptAccount();
    // The account just sent kept for the next start while the box is ticked; unticked, none.
    void KeepAccountForNextStart();
    void Login();
    void SaveInterfaceChoices();

    UI::ElementRef<UI::IGUIElement> loginWin_;
    UI::ElementRef<UI::IGUIElement> billboardWin_;
    UI::ElementRef<UI::IGUIElement> title_;
    UI::ElementRef<UI::GUIContainer> container_;
    UI::ElementRef<UI::IGUIElement> upButton_;
    UI::ElementRef<UI::IGUIElement> downButton_;
    UI::ElementRef<UI::IGUIElement> titleName_;
    UI::ElementRef<UI::IGUIElement> titlePassword_;
    UI::ElementRef<UI::GUIEdit> editName_;
    UI::ElementRef<UI::GUIEdit> editPassword_;
    UI::ElementRef<UI::IGUIElement> checkBox_;
    UI::ElementRef<UI::IGUIElement> okButton_;
    UI::ElementRef<UI::IGUIElement> escapeButton_;
    UI::ElementRef<UI::IGUIElement> editNameText_;
    UI::ElementRef<UI::IGUIElement> editPasswordText_;
    UI::ElementRef<UI::IGUIElement> scrollMid_;
    UI::ElementRef<UI::IGUIElement> leftMid_;
    UI::ElementRef<UI::IGUIElement> contentText_;
    UI::ElementRef<UI::IGUIElement> interfaceWin_;
    UI::ElementRef<UI::GUIListBox> interfaceList_;
    // One check box per interface row, in the loader's order.
    std::vector<UI::ElementRef<UI::GUICheckBox>> interfaceChecks_;
    // The identifying name of each row's interface, as the loader's active list holds it.
    std::vector<std::string> interfacePaths_;
    bool shown_ = false;
};

// The account KeptAccount gives and the server the server page chose, for CurrentLoginIdentity
// (state/login_identity.h); the two pages name it as its source when they are linked in.
LoginIdentity KeptLoginIdentity();
