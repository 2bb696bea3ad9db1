/*
 * Drives the login page from loading its layout to sending an account and password. Init collects
 * the elements, fills the skin rows and binds the events; a click on the login button or the Enter
 * key then runs Login, which reports each outcome to the wait page. A login that passes the checks
 * copies its name into the account field, and the kept account file, the server page's records and
 * KeptLoginIdentity take the account from there. The check boxes and paths of the skin rows are
 * filled together and read back after such a login.
 */
#include "login/bill_board_page_ui.h"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "data/text_table.h"
#include "login/kept_account_file.h"
#include "login/login_module_manager.h"
#include "login/login_sequence.h"
#include "login/page_window.h"
#include "login/select_server_page_ui.h"
#include "login/wait_login_page_ui.h"
#include "platform/win/code_page.h"
#include "platform/win/message_loop.h"
#include "platform/win/virtual_keys.h"
#include "platform/win/window_message.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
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
#include "windows/services/message_box_ui.h"

namespace {

// The game's pages that open web pages ask the login stage who logged in where through this.
struct LoginIdentityNaming {
    // Registers when the global is initialised, so nothing has to call it. The function does not
    // need the page to exist: it then gives an empty account.
    LoginIdentityNaming() { SetLoginIdentitySource(&KeptLoginIdentity); }
} g_loginIdentityNaming;

// The login stage's text buffers: the edit boxes' texts in the system code page.
constexpr size_t kTextBuffer = 128;

// The box's text in the system code page, cut on a whole character to fit the zeroed buffer
// with its terminating zero.
void EditTextInCodePage(UI::GUIEdit* box, char (&buffer)[kTextBuffer]) {
    std::string text = platform::WideToAnsiText(box->GetText());
    // A 200-byte text comes to 127 bytes, or to 126 when the cut would fall inside a two-byte
    // character.
    const size_t length = platform::AnsiPrefixLength(text, kTextBuffer - 1);
    std::memcpy(buffer, text.data(), length);
    // The string may hold the password, so its bytes are wiped before its memory is released; a
    // plain memset here could be optimised away.
    explicit_bzero(text.data(), text.size());
}

// The wait page's answer to the login attempt, once the login stage made it.
void AnswerWait(int32_t result) {
    // Without a wait page the result is dropped.
    if (CWaitLoginPageUI* wait = CWaitLoginPageUI::Find()) wait->OnLoginResult(result);
}

}  // namespace

bool CBillBoardPageUI::Init() {
    if (!g_pGUIManager) return false;
    if (!InterfaceMgr::GetInstance()->LoadUI(sbase::GetLocalizationRoot() + "/UI/XML/LoginUI.xml", false)) {
        sbase::LogMsg("the login layout /UI/XML/LoginUI.xml does not load");
        return false;
    }
    // An element fetched with Require makes the page inert when it is missing; one fetched with
    // FindDecoration may be absent.
    UI::IGUIElement* interfaceWin = Require(interfaceWin_, "InterfaceWin");
    Require(interfaceList_, interfaceWin, "list");
    UI::IGUIElement* loginWin = Require(loginWin_, "LoginWin");
    UI::GUIEdit* editName = Require(editName_, loginWin, "Edit_Name");
    UI::GUIEdit* editPassword = Require(editPassword_, loginWin, "Edit_Password");
    UI::IGUIElement* okButton = Require(okButton_, loginWin, "OKBtn");
    UI::IGUIElement* escapeButton = Require(escapeButton_, loginWin, "EscapeBtn");
    titleName_ = FindDecoration(loginWin, "Title_Name");
    titlePassword_ = FindDecoration(loginWin, "Title_Password");
    checkBox_ = FindDecoration(loginWin, "CheckBox");
    editNameText_ = FindDecoration(loginWin, "Edit_NameText");
    editPasswordText_ = FindDecoration(loginWin, "Edit_PasswordText");
    UI::IGUIElement* billboardWin = Require(billboardWin_, "BillboardWin");
    UI::GUIContainer* container = Require(container_, billboardWin, "Container");
    UI::IGUIElement* upButton = Require(upButton_, billboardWin, "UpButton");
    UI::IGUIElement* downButton = Require(downButton_, billboardWin, "DownButton");
    UI::IGUIElement* contentText = Require(contentText_, billboardWin, "ContentText");
    title_ = FindDecoration(billboardWin, "Title");
    scrollMid_ = FindDecoration(billboardWin, "BscrollMid");
    leftMid_ = FindDecoration(billboardWin, "BLeftMid");
    // Past this check the pointers from Require are used without a test of their own, so it has to
    // stay ahead of their first use.
    if (IsInert()) return false;

    FillInterfaceList();

    HideCloseButton(loginWin);
    // The check box is a decoration and may be null, which is why the loop below tests each
    // element.
    UI::IGUIElement* checkBox = checkBox_.Get();
    for (UI::IGUIElement* element :
         {static_cast<UI::IGUIElement*>(editName), static_cast<UI::IGUIElement*>(editPassword), checkBox,
          okButton, escapeButton})
        if (element) Listen(element);
    ShowKeptAccount();
    editName->SetFocus(true);

    HideCloseButton(billboardWin);
    billboardWin->SetVisible(true);
    contentText->SetText(TextTable::Instance()->GetBillboardMessage());
    container->Auto();
    for (UI::IGUIElement* button : {upButton, downButton}) Listen(button);
    BindEvents();
    // The login window's visibility comes from the layout, unlike the board's, which is forced on
    // above, so the flag copies it.
    shown_ = loginWin->visible;
    return true;
}

// Every event climbs on: the page only watches.
void CBillBoardPageUI::BindEvents() {
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        // Clicks get no answer here, which leaves them to the handlers bound below.
        if (event.type != UI::GUIEventKey) return std::nullopt;
        if (event.keyDown) {
            // Tab acts on the press and Enter on the release; the isChar tests keep a character
            // event of the same stroke from acting as well.
            if (!event.isChar && event.keyCode == platform::VK_TAB) SwitchFocus();
            return false;
        }
        // Show hides the board together with the login window, so this test keeps Enter from
        // logging in while a later page is up.
        const UI::IGUIElement* board = billboardWin_.Get();
        if (!event.isChar && event.keyCode == platform::VK_RETURN && board && board->visible) Login();
        return false;
    });
    OnIds(kLoginButtonId, 1, UI::Clicked, [this](UI::GUIEvent&) {
        Login();
        return false;
    });
    OnIds(kQuitButtonId, 1, UI::Clicked, [](UI::GUIEvent&) {
        // Posted, so the close is handled from the message queue and not inside this click.
        platform::PostMessage(g_hMainWnd, platform::WM_CLOSE, 0, 0);
        return false;
    });
    // The scroll buttons carry no id of their own: they are told apart by the element itself.
    OnElement(upButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        // The reference is asked again at each click, as the container may have gone since the
        // binding.
        if (UI::GUIContainer* container = container_.Get()) container->ScrollUp();
        return false;
    });
    OnElement(downButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        if (UI::GUIContainer* container = container_.Get()) container->ScrollDown();
        return false;
    });
}

// Nothing moves when neither box has the focus. The focused box gives it up before the other takes
// it, so the two do not hold it together in between.
void CBillBoardPageUI::SwitchFocus() {
    UI::GUIEdit* name = editName_.Get();
    UI::GUIEdit* password = editPassword_.Get();
    if (!name || !password) return;
    if (name->IsFocused()) {
        name->SetFocus(false);
        password->SetFocus(true);
    } else if (password->IsFocused()) {
        password->SetFocus(false);
        name->SetFocus(true);
    }
}

void CBillBoardPageUI::ShowKeptAccount() {
    const std::string kept = KeptAccountFile::Read();
    // An empty result leaves the account box and the tick as the layout made them.
    if (kept.empty()) return;
    if (UI::GUIEdit* box = editName_.Get()) box->SetText(platform::AnsiToWideText(kept).c_str());
    if (auto* remember = dynamic_cast<UI::GUICheckBox*>(checkBox_.Get())) remember->SetChecked(true);
}

// Reads the account field, so Login has to set that first. A missing check box counts as unticked,
// and the empty string then makes Write remove the account stored earlier.
void CBillBoardPageUI::KeepAccountForNextStart() {
    const auto* remember = dynamic_cast<const UI::GUICheckBox*>(checkBox_.Get());
    KeptAccountFile::Write(remember && remember->IsChecked()
                               ? std::string(account, strnlen(account, sizeof account))
                               : std::string());
}

void CBillBoardPageUI::FillInterfaceList() {
    // Both row vectors are emptied before any early return, so a missing list or template leaves
    // no rows and SaveInterfaceChoices then changes no interface.
    interfaceChecks_.clear();
    interfacePaths_.clear();
    UI::GUIListBox* list = interfaceList_.Get();
    if (!list) return;
    list->Clear();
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
    // A zero factor cannot be divided by below, so the default scale is used in its place.
    if (scale.x == 0.0f || scale.y == 0.0f) scale = UI::GUIScale{};
    // At a GUI scale of 2 the factor is 0.5 here and 2 after the loop: older elements end at the
    // size they had, and the new rows are scaled once. A return between the two calls would leave
    // the whole GUI at the design size.
    g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);
    for (const auto& [path, info] : loader->GetInterfaces()) {
        UI::GUIListItem* row = list->AddItem();
        row->Create(nullptr, nullptr);
        UI::GUICheckBox* box = g_pGUIManager->AddCheckBox(check->rect, row, check->id);
        box->Create(check->texture.empty() ? nullptr : check->texture.c_str(), check->GetFont(),
                    check->fontColor);
        box->SetTexturePos(check->texturePos.x, check->texturePos.y);
        // The path decides the tick, not the name shown in the row, because the active list holds
        // paths.
        box->SetChecked(std::find(active.begin(), active.end(), path) != active.end());
        // Two passes make the two labels: the name template with info.name, then the help template
        // with info.help.
        for (const auto& [record, text] : {std::pair{name, &info.name}, std::pair{help, &info.help}}) {
            UI::GUIText* label = g_pGUIManager->AddText(record->rect, row, record->id);
            label->Create(nullptr, record->GetFont(), record->fontColor);
            label->textFormat = record->textFormat;
            label->SetText(text->c_str());
            // The labels let the mouse through, so they do not take clicks meant for the row.
            label->SetIgnoreMouse(true);
        }
        // Both vectors grow in the same step, so an index names the same row in each;
        // SaveInterfaceChoices depends on that.
        interfaceChecks_.emplace_back(box);
        interfacePaths_.push_back(path);
    }
    g_pGUIManager->Scale(scale.x, scale.y);
    list->UpdateRenderBuffer();
}

void CBillBoardPageUI::Show(bool show) {
    // An inert page stays hidden.
    show = show && !IsInert();
    if (UI::IGUIElement* window = loginWin_.Get()) window->SetVisible(show);
    if (UI::IGUIElement* window = billboardWin_.Get()) window->SetVisible(show);
    // The interface list belongs to the login page: it would stand behind every later page.
    if (UI::IGUIElement* window = interfaceWin_.Get()) window->SetVisible(show);
    // Hiding takes the focus from both boxes, so neither keeps it behind a later page.
    if (UI::GUIEdit* box = editName_.Get()) box->SetFocus(show);
    if (UI::GUIEdit* box = editPassword_.Get()) box->SetFocus(false);
    shown_ = show;
}

UI::GUIEdit* CBillBoardPageUI::GetAccountBox() const { return editName_.Get(); }
UI::GUIEdit* CBillBoardPageUI::GetPasswordBox() const { return editPassword_.Get(); }

// Callers get a reference, not a copy. It points into the page and is valid only as long as the
// page is; the empty account is static so that it outlives the call.
const CBillBoardPageUI::Account& CBillBoardPageUI::KeptAccount() {
    static constexpr Account kNone = {};
    const CBillBoardPageUI* page = Find();
    return page ? page->account : kNone;
}

LoginIdentity KeptLoginIdentity() {
    LoginIdentity identity;
    const CBillBoardPageUI::Account& account = CBillBoardPageUI::KeptAccount();
    identity.account.assign(account, strnlen(account, sizeof account));
    // Without a server page the key and id keep the defaults of LoginIdentity.
    if (const CSelectServerPageUI* servers = CSelectServerPageUI::Find()) {
        identity.serverKey = servers->GetChosenKey();
        identity.serverId = servers->GetChosenServerId();
    }
    return identity;
}

void CBillBoardPageUI::Login() {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    // The wait page is brought up first because each outcome below is told to it through
    // AnswerWait.
    pages->SetPage(LOGIN_PAGE_WAIT);
    UI::GUIEdit* nameBox = editName_.Get();
    UI::GUIEdit* passwordBox = editPassword_.Get();
    if (!nameBox || !passwordBox || nameBox->IsTextEmpty() || passwordBox->IsTextEmpty()) {
        AnswerWait(LOGIN_RESULT_EMPTY);
        return;
    }
    char name[kTextBuffer] = {};
    char password[kTextBuffer] = {};
    EditTextInCodePage(nameBox, name);
    EditTextInCodePage(passwordBox, password);
    // The request's fields hold 31 bytes and the terminating zero; a longer text would go out
    // unterminated.
    const bool fits = std::strlen(name) <= kMaxFieldBytes && std::strlen(password) <= kMaxFieldBytes;
    if (!fits || CheckAccountName(false, name) == kAccountIllegal ||
        CheckAccountName(true, password) == kAccountIllegal) {
        // This early return needs its own wipe, or the password would stay behind on the stack.
        explicit_bzero(password, sizeof password);
        AnswerWait(LOGIN_RESULT_ILLEGAL);
        return;
    }
    ConnectAndLogin(name, password);
    explicit_bzero(password, sizeof password);
    // The name has at most 31 bytes and its buffer began zeroed, so the 32 bytes copied bring the
    // terminator and the padding along: a five-byte name is followed by 27 zeros. Refused attempts
    // returned above and leave the earlier account in place.
    std::memcpy(account, name, sizeof account);
    KeepAccountForNextStart();
    pages->SetPage(LOGIN_PAGE_WAIT);
    AnswerWait(LOGIN_RESULT_VERIFYING);
    SaveInterfaceChoices();
}

// Called from Login once the checks are passed, so ticks changed on the page without such a login
// are not stored. The states are saved once, after all rows are applied.
void CBillBoardPageUI::SaveInterfaceChoices() {
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    for (size_t row = 0; row < interfaceChecks_.size(); ++row) {
        // A row whose check box went with the list keeps the interface as it stands.
        const UI::GUICheckBox* box = interfaceChecks_[row].Get();
        if (!box) continue;
        if (box->IsChecked())
            loader->ActivateInterface(interfacePaths_[row]);
        else
            loader->DeactivateInterface(interfacePaths_[row]);
    }
    loader->SaveInterfaceStates();
}
