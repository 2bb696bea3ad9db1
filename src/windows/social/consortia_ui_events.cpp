// The guild window's answers to the player: sorting, the member menu, the boxes.
#include <cstring>
#include <variant>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/suspend_win.h"
#include "windows/social/chat_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/consortia.h"
#include "world/consortia_requests.h"
#include "world/player.h"
#include "world/target_request_senders.h"
#include "world/team_requests.h"

namespace {

// A key without a text gives an empty string: a std::wstring must not be built from a null
// pointer, and the callers join the result with other texts.
std::wstring MenuMsg(const char* key) {
    const wchar_t* text = TextTable::Instance()->GetMessage(key);
    return text != nullptr ? text : L"";
}

// The longest texts the boxes send, in bytes of the system code page.
constexpr size_t kGuildNameBytes = 32;
// The largest of the three limits, and the one that sizes ReadEdit's buffer: a limit raised above
// it would be cut back to it there.
constexpr size_t kGuildProclamationBytes = 127;
constexpr size_t kGuildInviteeBytes = 31;

// The asker the server answers the guild window's team query for.
constexpr uint8_t kGuildWindowQuery = 2;

// The sort ids run without a gap from first to last, because a clicked id less the first is the
// index into kSortButtonColumns.
enum : int32_t {
    kGuildBtnSortFirst = 390110,
    kGuildBtnSortLast = 390115,
    kGuildBtnLevelText = 390141,
    kGuildBtnWhisper = 390162,
    kGuildBtnTeamInvite = 390163,
    kGuildBtnInvite = 390164,
    kGuildBtnChangeProclaim = 390165,
    kGuildBtnChangeChairman = 390166,
    kGuildBtnExitGuild = 390167,
    kGuildBtnNameOk = 390206,
    kGuildBtnNameCancel = 390209,
    kGuildBtnProclaimOk = 390306,
    kGuildBtnProclaimCancel = 390309,
    kGuildBtnInviteOk = 390406,
    kGuildBtnInviteCancel = 390409,
    kGuildBtnRemove = 390502,
    kGuildBtnPromote = 390503,
    kGuildBtnDemote = 390504,
};
// The sort buttons in the order of their ids (name, profession, level, duty, bijou, money) and the
// columns they sort.
constexpr int32_t kSortButtonColumns[6] = {0, 1, 2, 3, 5, 4};

}  // namespace

CConsortiaUI::CConsortiaUI()
    : guildTold_(WorldEvents().Subscribe<GuildChanged>([this](const GuildChanged& change) {
          // The overload of OnGuildChanged is picked by the type the variant holds, so a new kind
          // of change without a matching overload does not compile.
          std::visit([this](const auto& told) { OnGuildChanged(told); }, change);
      })) {
    // Only the window's own elements and its boxes' are answered; every other notice climbs on.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        // No answer here leaves the event to the handlers set up in AnswerNotices. Events of other
        // types and those without a caller pass this way too, since there is no element to look
        // up.
        if (IsInert() || event.type != UI::GUIEventGUI || !event.caller || Owns(event.caller))
            return std::nullopt;
        return false;
    });
}

// Handlers for particular elements are registered ahead of the catch-all for the same notice,
// which takes what they leave. Keep that order when adding one.
void CConsortiaUI::AnswerNotices() {
    OnIds(kGuildBtnLevelText, 1, UI::Hovered, [this](UI::GUIEvent& event) {
        const UI::GUIRect rect = event.caller->GetAbsoluteRect();
        ShowLevelTip(rect.left + 10.0f, rect.top);
        return true;
    });
    OnAny(UI::Hovered, [](UI::GUIEvent&) { return true; });
    OnAny(UI::Left, [](UI::GUIEvent&) {
        if (CSuspendWin* tip = CSuspendWin::Find()) tip->Clear();
        return true;
    });
    // The state is read back from the check box, not from the event, so the rebuilt list follows
    // what the box shows.
    OnAny(UI::CheckChanged, [this](UI::GUIEvent&) {
        SortMembers(IsShowOfflineChecked());
        return true;
    });
    // A list tells of a click with the clicked row as the caller.
    OnListAndRows(memberList_.Get(), UI::ItemClicked, [this](UI::GUIEvent&) {
        OnMemberRowClicked();
        return true;
    });
    OnListAndRows(buildingList_.Get(), UI::ItemClicked, [this](UI::GUIEvent&) {
        ShowBuildingInfo();
        return true;
    });
    OnAny(UI::ItemClicked, [](UI::GUIEvent&) { return true; });
    OnElement(GetFrame(), UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return true;
    });
    // The boxes stand alone on the screen: their rectangle is their place.
    for (UI::IGUIElement* box : {nameBox_.Get(), proclaimBox_.Get(), inviteBox_.Get()})
        OnElement(box, UI::WindowMoved, [](UI::GUIEvent& event) {
            // Without a manager there is no screen to clamp to; the box stays where it is and the
            // notice still counts as answered.
            if (g_pGUIManager == nullptr) return true;
            const UI::GUIRect inside =
                ClampToScreen(event.caller->GetAbsoluteRect(), g_pGUIManager->GetRect());
            event.caller->SetPosition(inside.left, inside.top);
            return true;
        });
    OnAny(UI::WindowMoved, [](UI::GUIEvent&) { return true; });
    AnswerClicks();
}

void CConsortiaUI::AnswerClicks() {
    // Six ids are covered, 390110 to 390115. The button 390114 has index 4 and sorts column 5
    // (bijou), while 390115 has index 5 and sorts column 4 (money).
    OnIds(kGuildBtnSortFirst, kGuildBtnSortLast - kGuildBtnSortFirst + 1, UI::Clicked,
          [this](UI::GUIEvent& event) {
              ClickSortColumn(kSortButtonColumns[event.caller->GetID() - kGuildBtnSortFirst]);
              return true;
          });
    // Wraps an action that needs no event. The click counts as answered even when the action finds
    // nothing to do.
    const auto click = [this](int32_t id, auto action) {
        OnIds(id, 1, UI::Clicked, [action](UI::GUIEvent&) {
            action();
            return true;
        });
    };
    click(kGuildBtnNameOk, [this] { ConfirmGuildName(); });
    click(kGuildBtnNameCancel, [this] { CloseBox(nameBox_.Get(), nameEdit_); });
    click(kGuildBtnChangeProclaim, [this] { OpenBox(proclaimBox_.Get()); });
    click(kGuildBtnProclaimOk, [this] { ConfirmProclamation(); });
    click(kGuildBtnProclaimCancel, [this] { CloseBox(proclaimBox_.Get(), proclaimEdit_); });
    click(kGuildBtnInvite, [this] { OpenBox(inviteBox_.Get()); });
    click(kGuildBtnInviteOk, [this] { ConfirmInvitation(); });
    click(kGuildBtnInviteCancel, [this] { CloseBox(inviteBox_.Get(), inviteEdit_); });
    // Whispering and inviting to the team need another member who is online.
    const auto otherOnline = [this](auto action) {
        // The selection is read at the click, not when the handler is made. The action is captured
        // by copy because the handler outlives this call.
        return [this, action] {
            const std::string selected = SelectedMember();
            if (!selected.empty() && MainPlayer != nullptr && selected != MainPlayer->GetName() &&
                IsOnline(selected))
                action(selected);
        };
    };
    click(kGuildBtnWhisper, otherOnline([](const std::string& selected) {
              if (CChatUI* chat = CChatUI::Find()) chat->BeginWhisper(platform::AnsiToWideText(selected));
          }));
    click(kGuildBtnTeamInvite,
          otherOnline([](const std::string& selected) { SendTeamRequest(selected.c_str()); }));
    click(kGuildBtnChangeChairman, [this] { AskChairman(); });
    click(kGuildBtnExitGuild, [this] { AskLeave(); });
    // ShowMemberMenu keeps the duty rule for this button by enabling or disabling it; here an
    // empty selection stops the request.
    click(kGuildBtnRemove, [this] {
        if (const std::string selected = SelectedMember(); !selected.empty())
            SendConsortiaMemberDel(selected);
    });
    click(kGuildBtnPromote, [this] { SendDutyChange(1); });
    click(kGuildBtnDemote, [this] { SendDutyChange(-1); });
}

// Climbs from the element through its parents. The boxes are compared on their own because they do
// not hang under the frame, and an unbound box cannot match since the loop ends before the element
// is null.
bool CConsortiaUI::Owns(const UI::IGUIElement* element) const {
    for (; element != nullptr; element = element->parent)
        if (element == GetFrame() || element == nameBox_.Get() || element == proclaimBox_.Get() ||
            element == inviteBox_.Get())
            return true;
    return false;
}

// ShowMemberMenu turns the team button off before the query asks for the member's team state. The
// player's own row sends no query.
void CConsortiaUI::OnMemberRowClicked() {
    ShowMemberMenu();
    UpdateMemberButtons(nullptr);
    const std::string name = SelectedMember();
    if (!name.empty() && MainPlayer != nullptr && name != MainPlayer->GetName())
        SendTeamInfoQuery(name, kGuildWindowQuery);
}

// The request carries the new duty, not the step: a member of duty 3 is sent as 4 by a promotion
// and as 2 by a demotion. Duty 1 is the lowest, so lowering it sends nothing.
void CConsortiaUI::SendDutyChange(int32_t step) {
    const std::string selected = SelectedMember();
    if (selected.empty() || MainPlayer == nullptr || MainPlayer->consortia == nullptr) return;
    const int32_t duty = MainPlayer->consortia->FindMember(selected).duty;
    if (step < 0 && duty == 1) return;
    SendConsortiaDuty(selected, static_cast<int8_t>(duty + step));
}

// Reads the guild through ShownGuild, so a record replaced since is not touched. Without a guild,
// a selected row or a player the menu is left as it was.
void CConsortiaUI::ShowMemberMenu() {
    const std::string selected = SelectedMember();
    const Consortia* guild = ShownGuild();
    if (guild == nullptr || selected.empty() || MainPlayer == nullptr) return;
    if (UI::IGUIElement* menu = menu_.Get()) menu->SetVisible(true);
    const ConsortiaMember& member = guild->FindMember(selected);
    // The field holds either kOffline or the place that GetMapNameText turns into a map name.
    const bool online = member.online != kOffline;
    if (UI::GUIText* text = description_.Get()) {
        text->Clear();
        text->AddText((MenuMsg("Map") + GetMapNameText(member.online)).c_str());
        const std::wstring login = online ? MenuMsg("LastLoginTime") + L": " + MenuMsg("Online")
                                          : LastLoginText(member.minutesSinceLogin);
        text->AddText(login.c_str());
    }
    const int32_t own = OwnDuty();
    const int32_t duty = member.duty;
    const bool leader = own == ConsortiaMember::kAssistant || own == ConsortiaMember::kChairman;
    const bool self = selected == MainPlayer->GetName();
    // A promoted member must still stand below the player: one who is a single duty under him
    // would reach his rank, so the gap has to be two or more.
    Enable(promoteButton_.Get(), leader && duty <= own - 2);
    Enable(degradeButton_.Get(), leader && duty < own && duty != 1);
    // The team state is not known yet, so the button starts off; SetTeamButtonState sets it once
    // the state is told.
    Enable(teamButton_.Get(), false);
    Enable(whisperButton_.Get(), !self && online);
    if (self)
        Enable(chairmanButton_.Get(), false);
    else if (own == ConsortiaMember::kChairman)
        Enable(chairmanButton_.Get(), true);
    // Leaving and removing exclude each other: the player's own row shows the exit button, another
    // member's row the remove button.
    if (UI::IGUIElement* exit = exitButton_.Get()) {
        exit->SetVisible(self);
        exit->SetEnable(self);
    }
    if (UI::IGUIElement* remove = delButton_.Get()) {
        remove->SetVisible(!self);
        // The player's duty must lie from 4 up to kChairman and above the member's: with duty 4 he
        // can remove a member of 3 but not another of 4.
        remove->SetEnable(!self && own >= 4 && own <= ConsortiaMember::kChairman && duty < own);
    }
}

std::string CConsortiaUI::ReadEdit(UI::ElementRef<UI::GUIEdit>& edit, size_t maxBytes) const {
    UI::GUIEdit* element = edit.Get();
    if (element == nullptr) return {};
    char field[kGuildProclamationBytes + 1] = {};
    // The size counts the closing zero, so the 31 bytes of an invitee's name make a field of 32.
    platform::CopyAnsiField(field, std::min(maxBytes + 1, sizeof field),
                            platform::WideToAnsiText(element->GetText()));
    return field;
}

void CConsortiaUI::OpenBox(UI::IGUIElement* box) {
    if (box == nullptr) return;
    box->SetVisible(true);
    // The box blocks the guild window's rectangle instead of the whole screen. An element that is
    // not a window is shown without a modal area.
    if (auto* window = dynamic_cast<UI::IGUIWindow*>(box)) window->SetModalRect(GetRectangle());
    if (g_pGUIManager != nullptr) g_pGUIManager->BringToTop(box);
}

// Confirming and cancelling both end here, and the text is wiped, so the confirming methods must
// read the edit before they call this.
void CConsortiaUI::CloseBox(UI::IGUIElement* box, UI::ElementRef<UI::GUIEdit>& edit) {
    if (UI::GUIEdit* element = edit.Get()) element->SetText(L"");
    if (box != nullptr) box->SetVisible(false);
}

void CConsortiaUI::ConfirmGuildName() {
    const std::string name = ReadEdit(nameEdit_, kGuildNameBytes);
    // An empty name leaves the box open for another try; the other two boxes close whatever was
    // typed.
    if (name.empty()) {
        if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
            notices->AddMessage(PERSONAL_MSG_OTHER, MenuMsg("NameNotNull").c_str());
        return;
    }
    SendConsortiaCreate(name);
    CloseBox(nameBox_.Get(), nameEdit_);
}

void CConsortiaUI::ConfirmProclamation() {
    SendConsortiaText(ReadEdit(proclaimEdit_, kGuildProclamationBytes));
    CloseBox(proclaimBox_.Get(), proclaimEdit_);
}

void CConsortiaUI::ConfirmInvitation() {
    // A player without a guild sends nothing, yet the box closes.
    if (MainPlayer != nullptr && MainPlayer->consortia != nullptr)
        SendConsortiaInvite(ReadEdit(inviteEdit_, kGuildInviteeBytes));
    CloseBox(inviteBox_.Get(), inviteEdit_);
}

void CConsortiaUI::AskChairman() {
    MessageBoxUI* box = MessageBoxUI::Find();
    const std::string selected = SelectedMember();
    // A box already showing keeps its question. The check comes before chairCandidate is set, so
    // the candidate of a pending question is not swapped.
    if (box == nullptr || box->IsShown() || selected.empty()) return;
    // Kept apart from the list's selection, which may change while the box asks;
    // SendChangeChairman uses this name.
    chairCandidate = selected;
    box->Show(true);
    box->code = MSGBOX_CHANGE_CHAIRMAN;
    box->SetButtons(MSGBOX_OK_CANCEL);
    // The text resets the modal area to the whole screen: the guild window's follows it.
    box->SetText(L"Change Chairman?");
    box->SetModalArea(GetRectangle());
}

// Needs no stored name, since the question concerns the player himself. The modal area is set
// after the text for the same reason as in AskChairman.
void CConsortiaUI::AskLeave() {
    MessageBoxUI* box = MessageBoxUI::Find();
    if (box == nullptr || box->IsShown()) return;
    box->Show(true);
    box->code = MSGBOX_GUILD_LEAVE;
    box->SetButtons(MSGBOX_OK_CANCEL);
    box->SetText(MenuMsg("DetachConsortia").c_str());
    box->SetModalArea(GetRectangle());
}
