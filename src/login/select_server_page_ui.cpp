/*
 * Runs the choice of a game server in the login stage. For each server, AddServer stores the
 * request and AddServerRow appends the visible row; both must be called in the same order, because
 * a row's index is the key its record is found by. Row clicks set selectedRow_, and Enter or the
 * confirm button sends that row's record unless its server is offline or full. Reset empties rows
 * and records together and allows a new confirmation, while the server states outlive it.
 */
#include "login/select_server_page_ui.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "data/text_table.h"
#include "login/bill_board_page_ui.h"
#include "login/login_module_manager.h"
#include "login/page_window.h"
#include "platform/win/code_page.h"
#include "platform/win/virtual_keys.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/module_request.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_manager.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"

namespace {

// The game's pages that open web pages ask the login stage who logged in where through this.
struct LoginIdentityNaming {
    // The object exists only for this constructor, which hands over the function while static
    // objects are built, so no page has to register it.
    LoginIdentityNaming() { SetLoginIdentitySource(&KeptLoginIdentity); }
} g_loginIdentityNaming;

// The state text's column, right of the server's name.
constexpr float kStateColumn = 130.0f;

}  // namespace

bool CSelectServerPageUI::Init() {
    // Without a GUI there is nothing to look up, and that does not count as a failure.
    if (!g_pGUIManager) return true;
    Require(background_, "SelectServerBackground");
    UI::IGUIElement* window = Require(window_, "SelectServerWin");
    Require(returnButton_, window, "ReturnBtn");
    Require(confirmButton_, window, "ConfirmBtn");
    Require(list_, window, "SvrContent");
    Require(topButton_, window, "topbutton");
    Require(downButton_, window, "downbutton");
    // The scroll bar's middle is looked up without Require, and nothing in this page's code
    // depends on it.
    scrollMid_ = FindDecoration(window, "SScrollMid");
    if (IsInert()) return false;
    // The list has its own element type, so the cast gives the braced list one common pointer
    // type.
    for (UI::IGUIElement* element : {returnButton_.Get(), confirmButton_.Get(), topButton_.Get(),
                                     downButton_.Get(), static_cast<UI::IGUIElement*>(list_.Get())})
        Listen(element);
    BindEvents();
    return true;
}

// Every event climbs on: the page only watches.
void CSelectServerPageUI::BindEvents() {
    // Enter counts when the key is released, and char events are left out, so one press confirms
    // once. The shown_ test keeps a hidden page from confirming.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        if (event.type != UI::GUIEventKey) return std::nullopt;
        if (!event.keyDown && !event.isChar && event.keyCode == platform::VK_RETURN && shown_) Confirm();
        return false;
    });
    OnIds(kScrollDownId, 1, UI::Clicked, [this](UI::GUIEvent&) {
        Scroll(1.0f);
        return false;
    });
    OnIds(kScrollUpId, 1, UI::Clicked, [this](UI::GUIEvent&) {
        Scroll(-1.0f);
        return false;
    });
    OnIds(kConfirmId, 1, UI::Clicked, [this](UI::GUIEvent&) {
        Confirm();
        return false;
    });
    OnIds(kReturnId, 1, UI::Clicked, [this](UI::GUIEvent&) {
        ReturnToLogin();
        return false;
    });
    // A row's events come from the row, a child of the list, not from the list itself.
    for (UI::GUIEventKind kind : {UI::ItemClicked, UI::ItemReselected})
        OnRows(list_.Get(), kind, [this](UI::GUIEvent&) {
            if (UI::GUIListBox* list = list_.Get()) selectedRow_ = list->GetActive();
            return false;
        });
}

void CSelectServerPageUI::Show(bool show) {
    // An inert page stays hidden.
    show = show && !IsInert();
    if (UI::IGUIElement* background = background_.Get()) background->SetVisible(show);
    if (UI::IGUIElement* window = window_.Get()) window->SetVisible(show);
    // Kept for the Enter handler and IsShown, which do not ask the windows themselves.
    shown_ = show;
}

UI::GUIListBox* CSelectServerPageUI::GetList() const { return list_.Get(); }

// Rows and records must go together: a record left behind would answer for a new row with the same
// index. With selectedRow_ at -1, Confirm does nothing until a row is selected.
void CSelectServerPageUI::Reset() {
    rowPosition_ = 16;
    selectedRow_ = -1;
    recordCount_ = 0;
    records_.clear();
    if (UI::GUIListBox* list = list_.Get()) list->Clear();
    confirmAllowed_ = true;
}

// The id is cut to a byte just as AddServer cuts it, so both sides agree: 300 is stored as 44 and
// is found again by 300, but also by 44. The key has to match as well.
bool CSelectServerPageUI::HasServer(int32_t serverId, int32_t key) const {
    return std::any_of(records_.begin(), records_.end(), [&](const auto& entry) {
        return entry.second.serverId == static_cast<uint8_t>(serverId) && entry.second.serverKey == key;
    });
}

void CSelectServerPageUI::AddServer(int32_t key, int32_t serverId, const char* account) {
    SelectServerRecord record;
    // The record is sent as raw bytes, so the padding must be cleared too.
    std::memset(&record, 0, sizeof record);
    record.header.usSize = sizeof record;
    record.header.usType = 3;
    platform::CopyAnsiField(record.account, sizeof record.account, account ? account : "");
    record.serverId = static_cast<uint8_t>(serverId);
    record.serverKey = key;
    // The old count is the key: the first record after Reset gets 0, the index of the first row.
    records_[recordCount_++] = record;
}

void CSelectServerPageUI::AddServerRow(const wchar_t* name, const wchar_t* stateText, const Color& colour) {
    UI::GUIListBox* list = list_.Get();
    if (!list) return;
    const WidgetTemplate* serverFont = InterfaceMgr::GetInstance()->GetTemplate("T_Serverch");
    const WidgetTemplate* rowLook = InterfaceMgr::GetInstance()->GetTemplate("T_ListItem");
    UI::GUIFont* font = serverFont ? serverFont->GetFont() : nullptr;
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";

    // The row is made at the design size and scaled with the rest of the GUI.
    UI::GUIScale scale = g_pGUIManager->GetScale();
    // A scale of 0 would make the divisions below fail, so the default scale stands in for it.
    if (scale.x == 0.0f || scale.y == 0.0f) scale = UI::GUIScale{};
    // The GUI's scale is undone while the row is built and restored by the second Scale call. At a
    // scale of 1.25 the factors are 0.8 and then 1.25. Leaving between the two calls would leave
    // the whole GUI at the wrong size.
    g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);
    UI::GUIListItem* row = list->AddItem();
    row->Create(atlas.c_str(), atlas.c_str());
    if (rowLook) {
        row->SetTexturePos(rowLook->maskPos.x, rowLook->maskPos.y);
        // The highlight picture lies one row height below the normal one in the same texture.
        row->SetHighlightPos(rowLook->maskPos.x,
                             rowLook->maskPos.y + static_cast<float>(list->GetRowHeight()));
    }
    const auto height = static_cast<float>(list->GetRowHeight());
    const auto left = static_cast<float>(rowPosition_);
    // With rowPosition_ at 16, the name spans 16 to 146 and the state 146 to 276.
    const UI::GUIRect columns[] = {
        {0.0f, height, left, left + kStateColumn},
        {0.0f, height, left + kStateColumn, left + 2.0f * kStateColumn},
    };
    const wchar_t* texts[] = {name ? name : L"", stateText ? stateText : L""};
    for (size_t i = 0; i < 2; ++i) {
        UI::GUIText* text = g_pGUIManager->AddText(columns[i], row, -1);
        text->Create(nullptr, font, colour);
        text->SetFontColor(colour);
        text->SetText(texts[i]);
        // The texts ignore the mouse so that a click on them reaches the row, whose events set the
        // selection.
        text->SetIgnoreMouse(true);
    }
    g_pGUIManager->Scale(scale.x, scale.y);
    list->UpdateRenderBuffer();

    // Runs for each added row, so adding one while the player is choosing moves the selection back
    // to the first.
    list->SetActive(0);
    // The highlighted row is the one a confirmation judges.
    selectedRow_ = list->GetActive();
    if (UI::GUIScrollBar* bar = list->GetScrollBar()) bar->SetScrollPos(0.0f);
    list->ScrollTo(0);
}

// The state array starts zeroed and SERVER_OFFLINE is 0, so a server whose state was never set
// counts as offline and is refused by Confirm.
int32_t CSelectServerPageUI::GetServerState(int32_t serverId) const {
    return serverId >= 0 && serverId < kServerIds ? serverState_[serverId] : SERVER_OFFLINE;
}

void CSelectServerPageUI::SetServerState(int32_t serverId, int32_t state) {
    if (serverId >= 0 && serverId < kServerIds) serverState_[serverId] = state;
}

// The pointer leads into the map: adding records leaves it valid, Reset does not. A row without a
// record, such as -1, gives null.
const SelectServerRecord* CSelectServerPageUI::GetRecord(int32_t row) const {
    auto found = records_.find(row);
    return found == records_.end() ? nullptr : &found->second;
}

void CSelectServerPageUI::Scroll(float step) {
    UI::GUIListBox* list = list_.Get();
    UI::GUIScrollBar* bar = list ? list->GetScrollBar() : nullptr;
    const int32_t count = list ? list->GetItemCount() : 0;
    if (!bar || count == 0) return;
    const int32_t last = std::max(0, count - list->GetVisibleRows());
    // The bar's position is a fraction of the item count, and adding 0.5 rounds to the nearest
    // row. With 20 items, 8 of them visible, a position of 0.25 is row 5; a step of 1 gives row 6
    // and position 0.3. The last allowed first row is 12.
    const auto first = static_cast<int32_t>(bar->GetScrollPos() * static_cast<float>(count) + 0.5f);
    const int32_t next = std::clamp(first + static_cast<int32_t>(step), 0, last);
    bar->SetScrollPos(static_cast<float>(next) / static_cast<float>(count));
}

void CSelectServerPageUI::Confirm() {
    if (selectedRow_ < 0 || !confirmAllowed_) return;
    // The flag falls before anything is sent, so a second Enter or click cannot send another
    // request; Reset raises it again.
    confirmAllowed_ = false;
    const SelectServerRecord* record = GetRecord(selectedRow_);
    if (!record) return;
    const int32_t state = GetServerState(record->serverId);
    // A busy server is accepted like a normal one.
    if (state == SERVER_OFFLINE || state == SERVER_FULL) {
        OpenLoginBox(
            MSGBOX_NOTICE, MSGBOX_OK,
            TextTable::Instance()->GetMessage(state == SERVER_OFFLINE ? "ServerOffline" : "ServerFull"));
        return;
    }
    if (g_pNetClient) g_pNetClient->Send(record, sizeof *record);
    chosenServerId_ = record->serverId;
    chosenKey_ = record->serverKey;
    LoginWatch& watch = CLoginModuleManager::GetInstance()->watch;
    watch.Await(LoginRequest::kServerChoice, "the choice of server " + std::to_string(chosenServerId_));
    // A connection lost on the way to this server is reported again.
    watch.ArmDisconnectNotice();
}

void CSelectServerPageUI::ReturnToLogin() {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->ResetRolePage();
    pages->SetPage(LOGIN_PAGE_LOGIN);
    RequestModule(MODULE_LOGIN);
    if (g_pNetClient) g_pNetClient->Close();
}
