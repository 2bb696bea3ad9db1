#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/gui_event.h"

namespace UI {
class GUICheckBox;
class GUIContainer;
class GUIEdit;
class GUIListBox;
class IGUIElement;
}  // namespace UI

// The login page: account and password, the notice board and the list of interface skins.
// The account it last sent is what the server list and the game server's login name.
class CBillBoardPageUI : public UI::IEventReceiver {
public:
    static constexpr int32_t kLoginButtonId = 190003;
    static constexpr int32_t kQuitButtonId = 190011;
    // The longest account or password the login request holds with its terminating zero.
    static constexpr size_t kMaxFieldBytes = 31;

    // Made on first use.
    static CBillBoardPageUI* GetInstance();
    static void DestroyInstance();

    // Loads the login layout, fills the interface list, makes the message box and gives the
    // account box the focus; false when the layout does not load.
    bool Init();
    // Tab moves the focus between the two boxes; Enter while the board is shown and the login
    // button log in; the quit button closes the main window. Always false.
    bool OnEvent(UI::GUIEvent* event) override;
    // Shows or hides the login and board windows; shown, the account box has the focus.
    void Show(bool show);
    bool IsShown() const { return shown_; }
    // The interface list stays up through the whole login stage, apart from the pages; it goes
    // only when the game is entered.
    void HideInterfaceList();

    UI::GUIEdit* GetAccountBox() const { return editName_; }
    UI::GUIEdit* GetPasswordBox() const { return editPassword_; }
    const std::vector<UI::GUICheckBox*>& GetInterfaceChecks() const { return interfaceChecks_; }

    // The account of the last login request (system code page, zero-padded).
    char account[32] = {};

private:
    CBillBoardPageUI() = default;
    void FillInterfaceList();
    void Login();
    void SaveInterfaceChoices();

    UI::IGUIElement* loginWin_ = nullptr;
    UI::IGUIElement* billboardWin_ = nullptr;
    UI::IGUIElement* title_ = nullptr;
    UI::GUIContainer* container_ = nullptr;
    UI::IGUIElement* upButton_ = nullptr;
    UI::IGUIElement* downButton_ = nullptr;
    UI::IGUIElement* titleName_ = nullptr;
    UI::IGUIElement* titlePassword_ = nullptr;
    UI::GUIEdit* editName_ = nullptr;
    UI::GUIEdit* editPassword_ = nullptr;
    UI::IGUIElement* checkBox_ = nullptr;
    UI::IGUIElement* okButton_ = nullptr;
    UI::IGUIElement* escapeButton_ = nullptr;
    UI::IGUIElement* editNameText_ = nullptr;
    UI::IGUIElement* editPasswordText_ = nullptr;
    UI::IGUIElement* scrollMid_ = nullptr;
    UI::IGUIElement* leftMid_ = nullptr;
    UI::IGUIElement* contentText_ = nullptr;
    UI::IGUIElement* interfaceWin_ = nullptr;
    UI::GUIListBox* interfaceList_ = nullptr;
    // One check box per interface row, in the loader's order.
    std::vector<UI::GUICheckBox*> interfaceChecks_;
    // The identifying name of each row's interface, as the loader's active list holds it.
    std::vector<std::string> interfacePaths_;
    bool shown_ = false;

    static CBillBoardPageUI* instance_;
};
