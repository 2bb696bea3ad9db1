#include "login/bill_board_page_ui.h"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/application.h"
#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/login_sequence.h"
#include "login/page_window.h"
#include "login/wait_login_page_ui.h"
#include "platform/win/code_page.h"
#include "platform/win/message_loop.h"
#include "platform/win/virtual_keys.h"
#include "platform/win/window_message.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_container.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"
#include "windows/message_box_ui.h"

CBillBoardPageUI* CBillBoardPageUI::instance_ = nullptr;

namespace {

// The login stage's text buffers: the edit boxes' texts in the system code page.
constexpr size_t kTextBuffer = 128;

UI::IGUIElement* LoginChild(UI::IGUIElement* window, const char* name) {
    UI::IGUIElement* element = window ? window->GetChildByName(name, true) : nullptr;
    if (!element) sbase::LogMsg("login page element %s is missing", name);
    return element;
}

// The box's text in the system code page, cut on a whole character to fit the zeroed buffer
// with its terminating zero.
void EditTextInCodePage(UI::GUIEdit* box, char (&buffer)[kTextBuffer]) {
    std::string text = platform::WideToAnsiText(box->GetText());
    const size_t length = platform::AnsiPrefixLength(text, kTextBuffer - 1);
    std::memcpy(buffer, text.data(), length);
    explicit_bzero(text.data(), text.size());
}

}  // namespace

CBillBoardPageUI* CBillBoardPageUI::GetInstance() {
    if (!instance_) instance_ = new CBillBoardPageUI();
    return instance_;
}

void CBillBoardPageUI::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

bool CBillBoardPageUI::Init() {
    if (!g_pGUIManager) return false;
    if (!InterfaceMgr::GetInstance()->LoadUI(sbase::GetLocalizationRoot() + "/UI/XML/LoginUI.xml", false)) {
        sbase::LogMsg("the login layout /UI/XML/LoginUI.xml does not load");
        return false;
    }
    interfaceWin_ = g_pGUIManager->GetElementByName("InterfaceWin", false);
    interfaceList_ = dynamic_cast<UI::GUIListBox*>(LoginChild(interfaceWin_, "list"));
    FillInterfaceList();

    loginWin_ = g_pGUIManager->GetElementByName("LoginWin", false);
    HideCloseButton(loginWin_);
    titleName_ = LoginChild(loginWin_, "Title_Name");
    titlePassword_ = LoginChild(loginWin_, "Title_Password");
    editName_ = dynamic_cast<UI::GUIEdit*>(LoginChild(loginWin_, "Edit_Name"));
    editPassword_ = dynamic_cast<UI::GUIEdit*>(LoginChild(loginWin_, "Edit_Password"));
    checkBox_ = LoginChild(loginWin_, "CheckBox");
    okButton_ = LoginChild(loginWin_, "OKBtn");
    escapeButton_ = LoginChild(loginWin_, "EscapeBtn");
    editNameText_ = LoginChild(loginWin_, "Edit_NameText");
    editPasswordText_ = LoginChild(loginWin_, "Edit_PasswordText");
    for (UI::IGUIElement* element :
         {static_cast<UI::IGUIElement*>(editName_), static_cast<UI::IGUIElement*>(editPassword_), checkBox_,
          okButton_, escapeButton_})
        if (element) element->SetEventReceiver(this);
    if (editName_) editName_->SetFocus(true);

    billboardWin_ = g_pGUIManager->GetElementByName("BillboardWin", false);
    HideCloseButton(billboardWin_);
    if (billboardWin_) billboardWin_->SetVisible(true);
    title_ = LoginChild(billboardWin_, "Title");
    container_ = dynamic_cast<UI::GUIContainer*>(LoginChild(billboardWin_, "Container"));
    upButton_ = LoginChild(billboardWin_, "UpButton");
    downButton_ = LoginChild(billboardWin_, "DownButton");
    scrollMid_ = LoginChild(billboardWin_, "BscrollMid");
    leftMid_ = LoginChild(billboardWin_, "BLeftMid");
    contentText_ = LoginChild(billboardWin_, "ContentText");
    if (contentText_) contentText_->SetText(TextTable::Instance()->GetBillboardMessage());
    if (container_) container_->Auto();
    for (UI::IGUIElement* button : {upButton_, downButton_})
        if (button) button->SetEventReceiver(this);
    shown_ = loginWin_ && loginWin_->visible;
    return true;
}

void CBillBoardPageUI::FillInterfaceList() {
    interfaceChecks_.clear();
    interfacePaths_.clear();
    if (!interfaceList_) return;
    interfaceList_->Clear();
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    const WidgetTemplate* check = loader->GetTemplate("InterfaceCheck");
    const WidgetTemplate* name = loader->GetTemplate("InterfaceName");
    const WidgetTemplate* help = loader->GetTemplate("InterfaceHelp");
    if (!check || !name || !help) {
        sbase::LogMsg("interface list templates are missing");
        return;
    }
    const std::vector<std::string>& active = loader->GetActiveInterfaces();

    // Rows are made at the design size and scaled with the rest of the GUI.
    UI::GUIScale scale = g_pGUIManager->GetScale();
    if (scale.x == 0.0f || scale.y == 0.0f) scale = UI::GUIScale{};
    g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);
    for (const auto& [path, info] : loader->GetInterfaces()) {
        UI::GUIListItem* row = interfaceList_->AddItem();
        row->Create(nullptr, nullptr);
        UI::GUICheckBox* box = g_pGUIManager->AddCheckBox(check->rect, row, check->id);
        box->Create(check->texture.empty() ? nullptr : check->texture.c_str(), check->GetFont(),
                    check->fontColor);
        box->SetTexturePos(check->texturePos.x, check->texturePos.y);
        box->SetChecked(std::find(active.begin(), active.end(), path) != active.end());
        for (const auto& [record, text] : {std::pair{name, &info.name}, std::pair{help, &info.help}}) {
            UI::GUIText* label = g_pGUIManager->AddText(record->rect, row, record->id);
            label->Create(nullptr, record->GetFont(), record->fontColor);
            label->textFormat = record->textFormat;
            label->SetText(text->c_str());
            label->SetIgnoreMouse(true);
        }
        interfaceChecks_.push_back(box);
        interfacePaths_.push_back(path);
    }
    g_pGUIManager->Scale(scale.x, scale.y);
    interfaceList_->UpdateRenderBuffer();
}

void CBillBoardPageUI::Show(bool show) {
    if (loginWin_) loginWin_->SetVisible(show);
    if (billboardWin_) billboardWin_->SetVisible(show);
    if (editName_) editName_->SetFocus(show);
    if (editPassword_) editPassword_->SetFocus(false);
    shown_ = show;
}

void CBillBoardPageUI::HideInterfaceList() {
    if (interfaceWin_) interfaceWin_->SetVisible(false);
}

bool CBillBoardPageUI::OnEvent(UI::GUIEvent* event) {
    if (!event) return false;
    if (event->type == UI::GUIEventKey) {
        if (event->keyDown) {
            if (!event->isChar && event->keyCode == platform::VK_TAB && editName_ && editPassword_) {
                if (editName_->IsFocused()) {
                    editName_->SetFocus(false);
                    editPassword_->SetFocus(true);
                } else if (editPassword_->IsFocused()) {
                    editPassword_->SetFocus(false);
                    editName_->SetFocus(true);
                }
            }
            return false;
        }
        if (!event->isChar && event->keyCode == platform::VK_RETURN && billboardWin_ &&
            billboardWin_->visible)
            Login();
        return false;
    }
    if (event->type != UI::GUIEventGUI || event->guiKind != UI::Clicked || !event->caller) return false;
    if (event->caller->GetID() == kLoginButtonId)
        Login();
    else if (event->caller->GetID() == kQuitButtonId)
        platform::PostMessage(g_hMainWnd, platform::WM_CLOSE, 0, 0);
    else if (event->caller == upButton_ && container_)
        container_->ScrollUp();
    else if (event->caller == downButton_ && container_)
        container_->ScrollDown();
    return false;
}

void CBillBoardPageUI::Login() {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    CWaitLoginPageUI* wait = CWaitLoginPageUI::GetInstance();
    pages->SetPage(LOGIN_PAGE_WAIT);
    if (!editName_ || !editPassword_ || editName_->IsTextEmpty() || editPassword_->IsTextEmpty()) {
        wait->OnLoginResult(LOGIN_RESULT_EMPTY);
        return;
    }
    char name[kTextBuffer] = {};
    char password[kTextBuffer] = {};
    EditTextInCodePage(editName_, name);
    EditTextInCodePage(editPassword_, password);
    // The request's fields hold 31 bytes and the terminating zero; a longer text would go out
    // unterminated.
    const bool fits = std::strlen(name) <= kMaxFieldBytes && std::strlen(password) <= kMaxFieldBytes;
    if (!fits || CheckAccountName(false, name) == kAccountIllegal ||
        CheckAccountName(true, password) == kAccountIllegal) {
        explicit_bzero(password, sizeof password);
        wait->OnLoginResult(LOGIN_RESULT_ILLEGAL);
        return;
    }
    ConnectAndLogin(name, password);
    explicit_bzero(password, sizeof password);
    std::memcpy(account, name, sizeof account);
    pages->SetPage(LOGIN_PAGE_WAIT);
    wait->OnLoginResult(LOGIN_RESULT_VERIFYING);
    SaveInterfaceChoices();
}

void CBillBoardPageUI::SaveInterfaceChoices() {
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    for (size_t row = 0; row < interfaceChecks_.size(); ++row) {
        if (interfaceChecks_[row]->IsChecked())
            loader->ActivateInterface(interfacePaths_[row]);
        else
            loader->DeactivateInterface(interfacePaths_[row]);
    }
    loader->SaveInterfaceStates();
}
