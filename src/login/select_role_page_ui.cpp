/*
 * Runs the role page, where row i of the list box and records_[i] describe the same role, so
 * adding and deleting must change both. A server list fills them through SetRoleList, and a picked
 * row passes through SelectRow, which keeps the name for the entry request and dresses the
 * preview. Entering closes the enterAllowed_ latch until Reset opens it again. Deleting takes
 * three steps: AskDeleteRole opens the box, its handler runs SendDeleteRole, and OnRoleDeleted
 * drops the row once the server agrees. Init must come first, since it binds the elements and
 * handlers.
 */
#include "login/select_role_page_ui.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "login/bill_board_page_ui.h"
#include "login/login_module_manager.h"
#include "login/login_previews.h"
#include "login/page_window.h"
#include "login/select_server_page_ui.h"
#include "platform/net/net_client.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "platform/win/web_page.h"
#include "protocol/log_print.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_manager.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"
#include "v3d/core/camera.h"
#include "windows/services/live_support.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_ui.h"
#include "world/avatar_parts.h"
#include "world/player.h"

extern v3d::Camera* g_pCamera;

namespace {

constexpr int32_t kHandTwoHanded = 1;
constexpr int32_t kBowWeaponKind = 6;
// Compared with an item's base id, not with the id in the record: from this value up the head item
// is loaded as a circle.
constexpr int32_t kFirstHeadGear = 2500;
constexpr int32_t kArmourWithBack = 2190;
constexpr int32_t kEnterKey = 13;

const char kRowTexture[] = "/UI/Texture/main.rvo";
const char kRowTemplate[] = "T_Pmessage";

// The texture cells of the row frame's nine pieces, in the frame's piece order.
constexpr float kFrameCells[9][2] = {{110, 224}, {120, 224}, {130, 205}, {130, 215}, {110, 204},
                                     {120, 204}, {110, 214}, {120, 214}, {116, 210}};

// A text of the text tables converted to the system code page and cut to `bytes` on a whole
// character.
std::string AnsiText(const char* key, size_t bytes) {
    std::string text = platform::WideToAnsiText(TextTable::Instance()->GetMessage(key));
    text.resize(platform::AnsiPrefixLength(text, bytes));
    return text;
}

// Fills a fixed-width field, zero-padded. A text as long as the field or longer is cut and leaves
// no terminating zero, so readers must bound their scan with strnlen.
void CopyField(char* field, size_t width, std::string_view text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

}  // namespace

// The registered handlers capture this page, so they must not outlive it.
CSelectRolePageUI::~CSelectRolePageUI() {
    MessageBoxActions::Unregister(MSGBOX_DELETE_ROLE);
    MessageBoxActions::Unregister(MSGBOX_DISCONNECTED);
}

// The box handlers are registered before the element checks, so the delete and disconnect boxes
// have their actions even when Init returns false and the page stays inert.
bool CSelectRolePageUI::Init() {
    MessageBoxActions::Register(
        MSGBOX_DELETE_ROLE,
        [this](MessageBoxUI&) {
            SendDeleteRole();
            return false;
        },
        nullptr);
    const MessageBoxActions::Handler returnToLogin = [this](MessageBoxUI&) {
        ReturnToLogin();
        return false;
    };
    // Both handler slots get the same action, so whichever one the box runs leads back to the
    // login page.
    MessageBoxActions::Register(MSGBOX_DISCONNECTED, returnToLogin, returnToLogin);
    if (!g_pGUIManager) return false;
    UI::IGUIElement* background = Require(background_, "SelectRoleBackground");
    UI::IGUIElement* window = Require(window_, "SelectRoleWin");
    UI::GUIListBox* list = Require(list_, window, "content2");
    Require(deleteButton_, background, "deletebutton");
    Require(returnButton_, background, "returnbutton");
    Require(enterButton_, background, "entergamebutton");
    Require(supportButton_, background, "GmBtn");
    Require(createButton_, window, "createbutton");
    if (IsInert()) return false;
    for (UI::IGUIElement* w : {background, window}) {
        HideCloseButton(w);
        w->SetEnable(false);
    }
    background->SetTextureRect(UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
    list->SetTexture(nullptr);
    if (UI::GUIScrollBar* bar = list->GetScrollBar()) bar->SetVisible(false);
    for (UI::IGUIElement* e : {static_cast<UI::IGUIElement*>(list), deleteButton_.Get(), returnButton_.Get(),
                               enterButton_.Get(), supportButton_.Get(), createButton_.Get()})
        Listen(e);
    BindEvents();
    Show(false);
    selectedIndex_ = 0;
    return true;
}

// Every event climbs on but a deletion asked for with no row picked.
void CSelectRolePageUI::BindEvents() {
    // Key presses and character events are ruled out, so holding Enter down does not repeat the
    // entry. The visibility test keeps the key from entering the game while another page is shown.
    // Events that are not keys yield nullopt, which leaves them to the other handlers.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        if (event.type != UI::GUIEventKey) return std::nullopt;
        const UI::IGUIElement* window = window_.Get();
        if (!event.keyDown && !event.isChar && event.keyCode == kEnterKey && window && window->visible)
            EnterGame();
        return false;
    });
    // This handler is not tied to an element id, so it checks that the page is shown. The range
    // test matters because SelectRow indexes records_ without checking the row itself.
    OnAny(UI::ItemClicked, [this](UI::GUIEvent&) {
        const UI::GUIListBox* list = list_.Get();
        if (visible_ && list && list->GetActive() >= 0 && list->GetActive() < GetRoleCount())
            SelectRow(list->GetActive());
        return false;
    });
    OnIds(kReturnButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        ReturnToLogin();
        return false;
    });
    OnIds(kEnterGameButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        EnterGame();
        return false;
    });
    OnIds(kDeleteButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        const UI::GUIListBox* list = list_.Get();
        if (!list || list->GetActive() < 0) return true;
        AskDeleteRole();
        return false;
    });
    OnIds(kCreateButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        CreateRole();
        return false;
    });
    OnIds(kLiveSupportButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        OpenLiveSupport();
        return false;
    });
}

void CSelectRolePageUI::Show(bool show) {
    // An inert page stays hidden.
    show = show && !IsInert();
    if (UI::IGUIElement* background = background_.Get()) background->SetVisible(show);
    if (UI::IGUIElement* window = window_.Get()) window->SetVisible(show);
    visible_ = show ? 1 : 0;
}

// Clears rows and records together, as the row count also tells how many records are in use. It
// also reopens the latch that EnterGame closes; without that, a second entry would be refused.
void CSelectRolePageUI::Reset() {
    if (UI::GUIListBox* list = list_.Get()) list->Clear();
    records_ = {};
    selectedIndex_ = 0;
    enterAllowed_ = 1;
    StopRoleListTimer();
}

int32_t CSelectRolePageUI::GetRoleCount() const {
    const UI::GUIListBox* list = list_.Get();
    return list ? list->GetItemCount() : 0;
}

void CSelectRolePageUI::SetRoleList(const unsigned char* message, size_t size) {
    const RoleList roles = DecodeRoleList(message, size);
    // Logs a message too short for its own count, such as 3 claimed and 2 read. A claim above four
    // with four roles read is not logged, because the page has no place for more.
    if (roles.claimed > roles.count && roles.count < kMaxRoles)
        LogPrint("MSG_ROLE_INFO: %d roles claimed, %d in the message", roles.claimed, roles.count);
    if (roles.count == 0) return;
    // Emptied before adding, because StoreRoleRecord takes its slot from the current row count:
    // old rows would push the new roles to later slots or have them refused.
    if (UI::GUIListBox* list = list_.Get()) list->Clear();
    records_ = {};
    for (int i = 0; i < roles.count; ++i) AddRoleRow(roles.roles[static_cast<size_t>(i)]);
    SelectRow(0);
}

// The row must be a valid index into records_; callers pass 0 after filling the list, or a clicked
// row already checked. selectedIndex_ has to be set before ShowAvatar, which takes the equipment
// from the selected record rather than from its arguments.
void CSelectRolePageUI::SelectRow(int32_t row) {
    if (UI::GUIListBox* list = list_.Get()) list->SetActive(row);
    selectedIndex_ = row;
    const RoleRecord& record = records_[static_cast<size_t>(row)];
    // EnterGame sends this stored name, not the one in the record, so a change of selection has to
    // refresh it.
    CopyField(CLoginModuleManager::GetInstance()->roleName,
              sizeof CLoginModuleManager::GetInstance()->roleName, RoleName(record));
    ShowAvatar(record.sex, record.hair, record.face);
    RememberAppearance(record);
}

void CSelectRolePageUI::RememberAppearance(const RoleRecord& record) {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->sex = record.sex;
    pages->hair = record.hair;
    pages->face = record.face;
}

// The free slot is the current row count: with two rows listed the record goes to records_[2]. The
// count grows only when the row itself is added, so storing twice without adding a row overwrites
// the same slot.
bool CSelectRolePageUI::StoreRoleRecord(const RoleRecord& record) {
    const int32_t slot = GetRoleCount();
    if (slot >= kMaxRoles) return false;
    records_[static_cast<size_t>(slot)] = record;
    return true;
}

bool CSelectRolePageUI::AddRoleRow(const RoleRecord& record) {
    UI::GUIListBox* list = list_.Get();
    // The store comes last in the test, so nothing is written to records_ when the row cannot be
    // built. It also has to precede AddItem, which would raise the count and shift the slot by
    // one.
    if (!list || !g_pGUIManager || !StoreRoleRecord(record)) return false;
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate(kRowTemplate);
    UI::GUIFont* font = look ? look->GetFont() : nullptr;
    const Color colour = look ? look->fontColor : Color{1.0f, 1.0f, 1.0f, 1.0f};
    const std::string texture = sbase::GetLocalizationRoot() + kRowTexture;

    UI::GUIListItem* row = list->AddItem();
    row->Create(nullptr, nullptr);
    UI::GUIWindow* panel = g_pGUIManager->AddWindow(UI::GUIRect{7, 61, 9, 217}, false, 0, row, -1);
    panel->CreateFrame(texture.c_str(), 7, 7, font, colour);
    for (int i = 0; i < UI::IGUIWindow::kFramePieces; ++i)
        if (UI::GUIText* piece = panel->GetFramePiece(i))
            piece->SetTexturePos(kFrameCells[i][0], kFrameCells[i][1]);
    HideCloseButton(panel);
    // The panel and the texts lie over the row; ignoring the mouse leaves clicks to the list item.
    panel->SetIgnoreMouse(true);

    // Adds one element to the row. Images get the texture and are then placed on a cell of it by
    // the caller; plain texts get no texture.
    auto addText = [&](const UI::GUIRect& rect, const std::wstring& text, bool image) {
        UI::GUIText* element = g_pGUIManager->AddText(rect, row, -1);
        element->Create(image ? texture.c_str() : nullptr, font, colour);
        element->SetText(text.c_str());
        element->SetIgnoreMouse(true);
        return element;
    };
    addText(UI::GUIRect{10, 58, 13, 61}, L"", true)->SetTexturePos(42, 671);
    // Camp 1 takes the cell at 856; any other value falls to the one at 898.
    addText(UI::GUIRect{13, 52, 16, 55}, L"", true)->SetTexturePos(record.camp == 1 ? 856.0f : 898.0f, 790);
    addText(UI::GUIRect{13, 37, 64, 217}, platform::AnsiToWideText(RoleName(record)), false);
    char level[64];
    // The buffer cannot overflow: at most 31 bytes of text, three digits for a one-byte level and
    // the final zero make 35 of 64.
    std::snprintf(level, sizeof level, "%s%d", AnsiText("Level1", 31).c_str(), record.level);
    addText(UI::GUIRect{37, 58, 64, 130}, platform::AnsiToWideText(level), false);
    // The profession number itself is the text key, so profession 3 looks up "3".
    const std::string professionKey = std::to_string(record.profession);
    addText(UI::GUIRect{37, 58, 130, 210}, TextTable::Instance()->GetMessage(professionKey.c_str()), false);
    list->UpdateRenderBuffer();
    list->ScrollTo(0);
    return true;
}

// The look comes from the arguments but the equipment from the record at selectedIndex_, so
// callers set the selection first. A look out of range returns before any preview is touched,
// leaving the earlier one on screen.
void CSelectRolePageUI::ShowAvatar(uint8_t sex, uint8_t hair, uint8_t face) {
    if (!IsShowableAppearance(sex, hair, face)) return;
    // With no row selected the index is -1; equipment is then null, and the preview is dressed
    // with 0 in each position.
    const bool selected = selectedIndex_ >= 0 && selectedIndex_ < kMaxRoles;
    int32_t* equipment = selected ? records_[static_cast<size_t>(selectedIndex_)].equipment : nullptr;
    // Both -1 and 0 mean an empty position. This rewrites the stored record, so the lookups below
    // meet a single empty value.
    if (equipment)
        for (int i = 0; i < 15; ++i)
            if (equipment[i] == -1) equipment[i] = 0;
    ShowOnlyPreview(sex);
    PlacePreview(sex);
    ItemManager* items = ItemManager::Instance();
    auto base = [&](int position) { return equipment ? items->GetItemBaseId(equipment[position]) : 0; };
    DressPreview(sex, LoadAvatarHead, face);
    DressPreview(sex, LoadAvatarHair, hair);
    // A base id of 2500 goes to the circle loader; 2499, or 0 for a bare head, goes to the cap
    // worker instead.
    const int32_t head = base(kEquipHead);
    if (head >= kFirstHeadGear)
        DressPreview(sex, LoadAvatarCircle, head);
    else
        DressPreview(sex, ClearAvatarCap, head);
    // One body armour has a matching back piece, loaded under the same id. Other armours pass 0,
    // so that a role shown earlier does not leave its back piece behind.
    DressPreview(sex, LoadAvatarBack, base(kEquipBody) == kArmourWithBack ? kArmourWithBack : 0);
    DressPreview(sex, LoadAvatarBody, base(kEquipBody));
    DressPreview(sex, LoadAvatarGloves, base(kEquipGlove));
    DressPreview(sex, LoadAvatarBoots, base(kEquipShoes));
    DressPreview(sex, LoadAvatarSleeves, base(kEquipCuff));
    DressPreview(sex, LoadAvatarLeggins, base(kEquipLeggins));
    // These four get 0 first because the code below calls at most one worker for each hand.
    // Otherwise a role with a bow followed by one with a shield could show both.
    for (AvatarWorker worker :
         {LoadAvatarBow, LoadAvatarMainWeapon, LoadAvatarAssistantWeapon, LoadAvatarShield})
        DressPreview(sex, worker, 0);
    if (!equipment) return;
    // A two-handed item goes to the bow loader or the general weapon loader according to its
    // skillFlag; a one-handed one goes to the main weapon loader. An item that is not found leaves
    // the hand as cleared above.
    if (const ItemBase* main = items->FindItemBase(equipment[kEquipMainHand])) {
        if (main->hand == kHandTwoHanded)
            DressPreview(sex, main->skillFlag == kBowWeaponKind ? LoadAvatarBow : LoadAvatarWeapon, main->id);
        else
            DressPreview(sex, LoadAvatarMainWeapon, main->id);
    }
    if (const ItemBase* off = items->FindItemBase(equipment[kEquipOffHand]))
        DressPreview(sex, off->slotType == EquipSlotShield ? LoadAvatarShield : LoadAvatarAssistantWeapon,
                     off->id);
}

// Sends the entry request for the selected role. The latch is closed before anything is sent, so a
// second click or Enter cannot send another request; it only brings the waiting notice back.
void CSelectRolePageUI::EnterGame() {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    if (!enterAllowed_) {
        // The entry asked for is still under way: its notice, which Esc may have put away, says
        // so again rather than a button that does nothing, whatever row a deletion answered
        // meanwhile left selected.
        if (pages->watch.IsAwaiting(LoginRequest::kEntry))
            OpenLoginBox(MSGBOX_NOTICE, MSGBOX_NO_BUTTON, TextTable::Instance()->GetMessage("EnterGame"));
        return;
    }
    const UI::GUIListBox* list = list_.Get();
    // Both the list's active row and selectedIndex_ must be set. After Init or Reset
    // selectedIndex_ is 0 although the list may be empty, so it is not enough by itself.
    if (!list || list->GetActive() < 0 || selectedIndex_ < 0) return;
    enterAllowed_ = 0;
    RequestModule(MODULE_LOADING);
    // The mask keeps the index within the four records, and works because kMaxRoles is a power of
    // two.
    const RoleRecord& record = records_[static_cast<size_t>(selectedIndex_ & 3)];
    // A main player left from an earlier entry is reused, but its account and server are
    // refreshed, since the login may have changed them.
    if (!MainPlayer)
        MakeMainPlayer(record.sex);
    else
        GiveAccount(MainPlayer);
    pages->watch.Await(LoginRequest::kEntry,
                       "entering the world with role '" + std::string(RoleName(record)) + "'");
    auto request = MakeRequest<MsgEnterGame>(MSG_ENTER_GAME);
    // The stored name may fill its field to the last byte, so its length is bounded by the field's
    // size.
    CopyField(request.roleName, sizeof request.roleName,
              std::string_view(pages->roleName, strnlen(pages->roleName, sizeof pages->roleName)));
    // Copies the ticket field's full 25 bytes whatever they hold, so loginTicket must be at least
    // that long.
    std::memcpy(request.ticket, pages->loginTicket, sizeof request.ticket);
    SendRequest(request);
    std::memset(request.ticket, 0, sizeof request.ticket);
    pages->selectedRole = selectedIndex_;
    ShowAvatar(record.sex, record.hair, record.face);
    OpenLoginBox(MSGBOX_NOTICE, MSGBOX_NO_BUTTON, TextTable::Instance()->GetMessage("EnterGame"));
}

void CSelectRolePageUI::MakeMainPlayer(uint8_t sex) {
    // The server tells the id, name, place and appearance on entering; until then the player is
    // only the account's.
    MainPlayer = GetMainModuleState().registry.AddPlayer(0, "", 0.0f, 0.0f, sex);
    GiveAccount(MainPlayer);
}

// Copies at most one byte less than the field after zeroing it, so accountName always ends in a
// zero, unlike the fields CopyField fills. Without a server page the player keeps the server
// values it had.
void CSelectRolePageUI::GiveAccount(CPlayer* player) {
    const CBillBoardPageUI::Account& account = CBillBoardPageUI::KeptAccount();
    std::memset(player->accountName, 0, sizeof player->accountName);
    std::memcpy(player->accountName, account, strnlen(account, sizeof player->accountName - 1));
    if (const CSelectServerPageUI* servers = CSelectServerPageUI::Find()) {
        player->gameServerKey = servers->GetChosenKey();
        player->gameServerId = servers->GetChosenServerId();
    }
}

// Only asks: the request is sent by the handler Init registered for this box id, so the two must
// keep the same id.
void CSelectRolePageUI::AskDeleteRole() {
    std::wstring text = TextTable::Instance()->GetMessage("DeleteRole");
    text += TextTable::Instance()->GetMessage("DeleteRole1");
    OpenLoginBox(MSGBOX_DELETE_ROLE, MSGBOX_OK_CANCEL, text.c_str());
}

void CSelectRolePageUI::SendDeleteRole() {
    const UI::GUIListBox* list = list_.Get();
    // The server's answer does not say which role it deleted, so the row is remembered here for
    // OnRoleDeleted. The player may pick another row before the answer comes. With no list or no
    // active row it becomes -1, which OnRoleDeleted ignores.
    deletedRow_ = list ? list->GetActive() : -1;
    if (selectedIndex_ < 0 || selectedIndex_ >= GetRoleCount()) return;
    auto request = MakeRequest<MsgDeleteRole>(MSG_DELETE_ROLE);
    const CBillBoardPageUI::Account& account = CBillBoardPageUI::KeptAccount();
    CopyField(request.account, sizeof request.account,
              std::string_view(account, strnlen(account, sizeof account)));
    const std::string_view role = RoleName(records_[static_cast<size_t>(selectedIndex_)]);
    CopyField(request.roleName, sizeof request.roleName, role);
    SendRequest(request);
    CLoginModuleManager::GetInstance()->watch.Await(LoginRequest::kRoleChange,
                                                    "the deletion of role '" + std::string(role) + "'");
}

// Takes the row remembered by SendDeleteRole out of the list and then out of records_, so that the
// indexes agree again before a new role is selected.
void CSelectRolePageUI::OnRoleDeleted() {
    UI::GUIListBox* list = list_.Get();
    if (!list || deletedRow_ < 0 || deletedRow_ >= GetRoleCount()) return;
    list->RemoveItem(deletedRow_);
    RemoveRoleRecord(deletedRow_);
    selectedIndex_ = -1;
    SelectLastRole();
    // SelectLastRole changes the selection and the stored name but not the preview, so the
    // remaining role is dressed here. When none remains, the previews are hidden below instead.
    if (selectedIndex_ >= 0) {
        const RoleRecord& record = records_[static_cast<size_t>(selectedIndex_)];
        ShowAvatar(record.sex, record.hair, record.face);
    }
    HidePreviewsIfEmpty();
}

// Moves the later records down by one. With four roles and row 1 deleted, the list already counts
// 3: record 2 moves to 1 and record 3 to 2. Slot 3 keeps its old content, past the last row, until
// a new role is stored there. The second bound keeps i + 1 inside the array.
void CSelectRolePageUI::RemoveRoleRecord(int32_t row) {
    const int32_t count = GetRoleCount();
    for (int32_t i = row < 0 ? 0 : row; i < count && i + 1 < kMaxRoles; ++i)
        records_[static_cast<size_t>(i)] = records_[static_cast<size_t>(i + 1)];
}

// Clears both marks of a selection; EnterGame refuses when either is negative.
void CSelectRolePageUI::ClearSelection() {
    if (UI::GUIListBox* list = list_.Get()) list->SetActive(-1);
    selectedIndex_ = -1;
}

void CSelectRolePageUI::SelectLastRole() {
    const int32_t last = GetRoleCount() - 1;
    if (UI::GUIListBox* list = list_.Get()) list->SetActive(last);
    selectedIndex_ = last;
    // An empty list gives last = -1, which has already cleared the selection; the return keeps it
    // from indexing records_.
    if (last < 0) return;
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    CopyField(pages->roleName, sizeof pages->roleName, RoleName(records_[static_cast<size_t>(last)]));
}

void CSelectRolePageUI::HidePreviewsIfEmpty() {
    if (GetRoleCount() == 0) HidePreviews();
}

void CSelectRolePageUI::CreateRole() {
    if (GetRoleCount() > 0) {
        OpenLoginBox(MSGBOX_NOTICE, MSGBOX_OK, TextTable::Instance()->GetMessage("OneAccountOneRole"));
        return;
    }
    // Both previews are reset, not just the one shown, so that switching sex on the creation page
    // does not reveal equipment from a role viewed before.
    for (uint8_t sex : {uint8_t{1}, uint8_t{0}}) {
        for (AvatarWorker worker : {LoadAvatarHair, ClearAvatarCap, LoadAvatarBody, LoadAvatarGloves,
                                    LoadAvatarBoots, LoadAvatarSleeves, LoadAvatarLeggins, LoadAvatarBow,
                                    LoadAvatarMainWeapon, LoadAvatarAssistantWeapon, LoadAvatarShield})
            DressPreview(sex, worker, 0);
    }
    ShowOnlyPreview(kAvatarMale);
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_CREATE_ROLE);
}

void CSelectRolePageUI::OpenLiveSupport() { OpenLiveSupportPage(); }

void CSelectRolePageUI::StartRoleListTimer() {
    watchdog_.seconds = kRoleListSeconds;
    watchdog_.start = platform::CalendarTime();
}

// Zeroes both the length and the start, because IsRoleListTimerRunning counts the watchdog as
// running while either is set.
void CSelectRolePageUI::StopRoleListTimer() { watchdog_ = SecondsInterval{}; }

void CSelectRolePageUI::CheckRoleListTimeout() {
    if (!IsRoleListTimerRunning() || !IsIntervalElapsed(watchdog_)) return;
    // Stopped before closing, so that later checks do not close the connection again for the same
    // time-out.
    StopRoleListTimer();
    if (g_pNetClient) g_pNetClient->Close();
}

// Shared by the return button and the disconnect box, so it must work with or without a live
// connection or an open box. The camera is moved only if it exists; the other steps do not depend
// on it.
void CSelectRolePageUI::ReturnToLogin() {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->ResetRolePage();
    pages->SetPage(LOGIN_PAGE_LOGIN);
    RequestModule(MODULE_LOGIN);
    HidePreviews();
    if (g_pCamera) {
        g_pCamera->set_position(3.771f, 6.0f, -27.0f);
        g_pCamera->look_at(0.0f, 0.0f, 0.0f);
    }
    HideLoginBox();
}
