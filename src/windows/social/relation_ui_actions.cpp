/*
 * Carries out what the player clicks in the relation window and its boxes, and sets which guild
 * buttons he can press. BindClicks and BindRows attach the handlers, called from Init. A handler
 * takes its name from a box's edit, an active row or the picked guild member, then sends a request
 * or opens a message box that asks first. Names typed or answered pass through FieldName, so they
 * fit a 32-byte field. Guild actions share selectedMemberName_, which must stay set while such a
 * box waits for its answer.
 */
#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/igui_manager.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/relation_rows.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"
#include "world/relation_requests.h"
#include "world/team_requests.h"

namespace {

constexpr uint8_t kFriendKind = 0;
constexpr uint8_t kEnemyKind = 1;
constexpr size_t kNameField = 32;
// The guild's second duty: its buttons but the chairman's own.
constexpr int32_t kDeputyDuty = 4;
// The duty texts of the four duty buttons, in button order.
constexpr const char* kDutyKeys[] = {"G6", "G4", "G3", "G2"};

void Notice(const std::wstring& text) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find()) notices->AddMessage(PERSONAL_MSG_OTHER, text.c_str());
}

// A name as a 32-byte field holds it: cut on a whole character, the last byte zero.
std::string FieldName(const std::string& name) {
    // A name of 40 one-byte characters comes back as 31, the last byte being the closing zero.
    char field[kNameField];
    platform::CopyAnsiField(field, sizeof field, name);
    return field;
}

void Hide(UI::IGUIElement* element) {
    if (element) element->SetVisible(false);
}

void ShowOnTop(UI::IGUIElement* element) {
    if (!element) return;
    element->SetVisible(true);
    if (g_pGUIManager) g_pGUIManager->BringToTop(element);
}

}  // namespace

// Looks each button up in the window first and then in the five boxes, which stand outside it, so
// Init must have found them all. A click handler gives false, which lets the event go on.
void CRelationUI::BindClicks() {
    const auto click = [this](int32_t id, auto action) {
        UI::IGUIElement* element = GetFrame()->GetChildById(id, true);
        if (!element)
            for (UI::IGUIElement* box : {friendBox_.box.Get(), enemyBox_.box.Get(), repInviteBox_.box.Get(),
                                         repRemoveBox_.Get(), promptBox_.Get()})
                if (box && (element = box->GetChildById(id, true)) != nullptr) break;
        On(element, UI::Clicked, [action](UI::GUIEvent&) {
            action();
            return false;
        });
    };
    click(kAddFriend, [this] { OpenNameBox(friendBox_); });
    click(kFriendOk, [this] { ConfirmFriendName(); });
    click(kFriendCancel, [this] { CloseNameBox(friendBox_); });
    // The row and the player's record of the friend go while the argument is worked out, so before
    // the request is sent and without waiting for an answer.
    click(kDeleteFriend, [this] { SendRelationChange(TakeSelectedFriend(), kFriendKind); });
    click(kWhisperFriend, [this] {
        const std::string name = GetSelectedFriend();
        if (CChatUI* chat = CChatUI::Find(); chat && !name.empty())
            chat->BeginWhisper(platform::AnsiToWideText(name));
    });
    click(kTeamFriend, [this] {
        if (const std::string name = GetSelectedFriend(); !name.empty()) SendTeamRequest(name.c_str());
    });
    click(kAddEnemy, [this] { OpenNameBox(enemyBox_); });
    click(kEnemyOk, [this] { ConfirmEnemyName(); });
    click(kEnemyCancel, [this] { CloseNameBox(enemyBox_); });
    click(kDeleteEnemy, [this] { SendRelationChange(TakeSelectedEnemy(), kEnemyKind); });
    click(kPromptOk, [this] { AnswerPrompt(1); });
    click(kPromptCancel, [this] { AnswerPrompt(0); });
    click(kRepInvite, [this] { OpenNameBox(repInviteBox_); });
    click(kRepInviteOk, [this] { ConfirmRepInvite(); });
    click(kRepInviteCancel, [this] { CloseNameBox(repInviteBox_); });
    click(kRepRemove, [this] { AskRepRemoval(); });
    click(kRepRemoveOk, [this] { RemoveSelectedRepMember(); });
    click(kRepRemoveCancel, [this] { Hide(repRemoveBox_.Get()); });
    click(kGuildAppoint, [this] { ToggleDutyMenu(); });
    // Each handler copies its own button id; a reference to the loop variable would not outlive
    // the loop.
    for (int32_t button = kFirstDutyButton; button <= kLastDutyButton; ++button)
        click(button, [this, button] { AskAppointment(button); });
    // The box only asks: the name in its text is a copy, and the removal later goes by the pick
    // itself.
    click(kGuildRemove, [this] {
        if (!HasGuildPick()) return;
        OpenBox(MSGBOX_GUILD_MEMBER_REMOVE, MSGBOX_OK_CANCEL,
                MessageText("Sure") + platform::AnsiToWideText(selectedMemberName_) +
                    MessageText("RemoveConsortia"));
    });
    click(kGuildTeam, [this] { InviteGuildMember(); });
    click(kGuildDisband,
          [this] { OpenBox(MSGBOX_GUILD_DISBAND, MSGBOX_OK_CANCEL, MessageText("DisbandConsortia")); });
    click(kGuildLeave,
          [this] { OpenBox(MSGBOX_GUILD_LEAVE, MSGBOX_OK_CANCEL, MessageText("leaveConsortia")); });
    // Closed, the window forgets the guild member picked on it: the buttons act on a lit row only.
    On(GetFrame(), UI::WindowHidden, [this](UI::GUIEvent&) {
        DropGuildPick();
        return false;
    });
    // A dragged window comes back inside the screen; the event climbs on.
    for (UI::IGUIElement* window : {GetFrame(), friendBox_.box.Get(), enemyBox_.box.Get(),
                                    repInviteBox_.box.Get(), repRemoveBox_.Get(), promptBox_.Get()})
        On(window, UI::WindowMoved, [window](UI::GUIEvent&) {
            if (!g_pGUIManager) return false;
            const UI::GUIRect now = window->GetAbsoluteRect();
            const UI::GUIRect kept = ClampToScreen(now, g_pGUIManager->GetRect());
            const UI::GUIRect relative = window->GetRelativeRect();
            // The rectangles compared are absolute, but the position set is relative to the
            // parent, so only the shift is added. Relative left -130 at absolute -30, brought to
            // 0, becomes -130 + 0 + 30 = -100.
            if (!(kept == now))
                window->SetPosition(relative.left + kept.left - now.left, relative.top + kept.top - now.top);
            return false;
        });
}

void CRelationUI::BindRows() {
    OnRows(friendRows_.Box(), UI::ItemClicked, [this](UI::GUIEvent&) {
        OnFriendRowClicked();
        return true;
    });
    OnRows(enemyRows_.Box(), UI::ItemClicked, [this](UI::GUIEvent&) {
        SetEnabled(kDeleteEnemy, true);
        return true;
    });
    OnRows(repRows_.Box(), UI::ItemClicked, [this](UI::GUIEvent&) {
        OnRepRowClicked();
        return true;
    });
    OnRows(guildRows_.Box(), UI::ItemClicked, [this](UI::GUIEvent&) {
        OnGuildRowClicked();
        return true;
    });
}

// The online flag is read from the player's friends at the click, not from the row. A name not
// found there counts as offline and can only be deleted.
void CRelationUI::OnFriendRowClicked() {
    const std::string name = GetSelectedFriend();
    bool online = false;
    for (const RelationRecord& record : Lists().friends)
        if (RelationName(record) == name) {
            online = record.online != 0;
            break;
        }
    SetEnabled(kDeleteFriend, true);
    SetEnabled({kWhisperFriend, kTeamFriend}, online);
}

void CRelationUI::OnRepRowClicked() {
    if (!IsRepLeader()) {
        SetEnabled({kRepInvite, kRepRemove}, false);
        return;
    }
    SetEnabled(kRepInvite, true);
    // The leader's own row leaves the button off, so he cannot pick himself for removal.
    SetEnabled(kRepRemove, player_ == nullptr || GetSelectedRepMember() != player_->GetName());
}

void CRelationUI::OpenNameBox(const NameBox& box) { ShowOnTop(box.box.Get()); }

// Emptied here, the edit is blank the next time the box opens; OpenNameBox clears nothing.
void CRelationUI::CloseNameBox(const NameBox& box) {
    if (UI::GUIEdit* edit = box.edit.Get()) edit->SetText(L"");
    Hide(box.box.Get());
}

std::string CRelationUI::EditName(const NameBox& box) {
    UI::GUIEdit* edit = box.edit.Get();
    return edit ? FieldName(platform::WideToAnsiText(edit->GetText())) : std::string();
}

// The name is read before closing, which empties the edit. For a name that has a row nothing is
// sent, and the box stays open, emptied, for another try.
void CRelationUI::ConfirmFriendName() {
    const std::string name = EditName(friendBox_);
    if (friendRows_.Has(name)) {
        Notice(platform::AnsiToWideText(name) + MessageText("IsYourFriend"));
        if (UI::GUIEdit* edit = friendBox_.edit.Get()) edit->SetText(L"");
        return;
    }
    SendRelationRequest(name, kFriendKind);
    CloseNameBox(friendBox_);
}

void CRelationUI::ConfirmEnemyName() {
    SendRelationRequest(EditName(enemyBox_), kEnemyKind);
    CloseNameBox(enemyBox_);
}

void CRelationUI::ConfirmRepInvite() {
    const std::string name = EditName(repInviteBox_);
    if (repRows_.Has(name)) {
        Notice(platform::AnsiToWideText(name) + MessageText("IsInGroup"));
        if (UI::GUIEdit* edit = repInviteBox_.edit.Get()) edit->SetText(L"");
        return;
    }
    if (player_ != nullptr) player_->SendRepetitionInviteOk(name.c_str());
    CloseNameBox(repInviteBox_);
}

// The name is what the element shows, or prompt_ without one. It is copied before the text is
// cleared, because the response needs it.
void CRelationUI::AnswerPrompt(uint8_t answer) {
    UI::IGUIElement* text = promptName_.Get();
    const std::wstring name = text ? text->GetText() : prompt_;
    SendRelationResponse(FieldName(platform::WideToAnsiText(name)), answer);
    if (text) text->SetText(L"");
    prompt_.clear();
    promptShown_ = false;
    Hide(promptBox_.Get());
}

void CRelationUI::AskRepRemoval() {
    if (IsLoginBoxShown()) return;
    const std::string name = FieldName(GetSelectedRepMember());
    // No active row gives an empty name, which matches no kept member and so ends in the refusal
    // box.
    if (IsRemovalRefused(name)) {
        OpenBox(kRemovalRefusedBox, MSGBOX_OK, MessageText("DelError"));
        return;
    }
    // The name first: a box whose questions wait takes the name with the question.
    if (MessageBoxUI* box = MessageBoxUI::Find()) platform::CopyAnsiField(box->name, sizeof box->name, name);
    OpenBox(MSGBOX_REPETITION_REMOVE, MSGBOX_OK_CANCEL, MessageText("SureDelRepMem"));
}

// Takes the row and the kept entries before sending the name. With no active row nothing is sent,
// but the box still closes.
void CRelationUI::RemoveSelectedRepMember() {
    const std::string name = TakeSelectedRepMember();
    if (player_ != nullptr && !name.empty()) player_->SendRepetitionInvite(name.c_str());
    Hide(repRemoveBox_.Get());
}

// The menu's own visibility is the only state, so the next click opens it again after
// AskAppointment has hidden it.
void CRelationUI::ToggleDutyMenu() {
    UI::IGUIElement* menu = dutyMenu_.Get();
    if (!menu) return;
    const bool show = !menu->visible;
    menu->SetEnable(show);
    if (show)
        ShowOnTop(menu);
    else
        menu->SetVisible(false);
}

void CRelationUI::AskAppointment(int32_t button) {
    Hide(dutyMenu_.Get());
    if (!HasGuildPick()) return;
    // Button 129803 gives index 2 and the key G3. The button must lie between kFirstDutyButton and
    // kLastDutyButton, or the index leaves the table.
    const std::wstring duty = MessageText(kDutyKeys[button - kFirstDutyButton]);
    OpenBox(MSGBOX_GUILD_APPOINT, MSGBOX_OK_CANCEL,
            MessageText("Sure") + platform::AnsiToWideText(selectedMemberName_) + MessageText("AppointAs") +
                MessageText("To") + duty + MessageText("Question"));
    lastDutyButtonId_ = button;
}

void CRelationUI::InviteGuildMember() {
    if (!HasGuildPick()) return;
    // Asked at the click from the guild's member map, since he may have gone offline after being
    // picked.
    if (IsGuildMemberOnline(selectedMemberName_)) {
        SendTeamRequest(selectedMemberName_.c_str());
        return;
    }
    OpenBox(kCloseOnlyBox, MSGBOX_OK_CANCEL, MessageText("NotOnline"));
}

void CRelationUI::OpenBox(int32_t action, int32_t buttons, const std::wstring& text) {
    ReplaceLoginBox(action, buttons, text.c_str());
}

void CRelationUI::RefreshGuildInfo() {
    const bool hasGuild = player_ != nullptr && player_->consortia != nullptr;
    // No guild has two values: -1 is kept, so that HasGuildInfo is false, and 0 serves the tests
    // below, so that the page's buttons are disabled.
    guildButtonsDuty_ = hasGuild ? player_->duty : -1;
    if (hasGuild) guildMembersCleared_ = false;
    const int32_t duty = hasGuild ? player_->duty : 0;
    const bool chairman = duty == ConsortiaMember::kChairman;
    const bool deputy = duty == kDeputyDuty;
    const bool member = duty != 0;
    // Duty 4, for example, leaves these three disabled and enables the four buttons set below.
    SetEnabled({kGuildAppoint, kGuildRemove, kGuildDisband}, chairman);
    SetEnabled({120323, kGuildTeam, kGuildLeave}, member);
    SetEnabled(120326, chairman || deputy);
    if (chairman) {
        // Alone in the guild, the chairman has nobody to appoint, so the duty buttons are
        // disabled; a later refresh with a second member enables them.
        const bool alone = player_->consortia->MemberCount() == 1;
        for (int32_t button = kFirstDutyButton; button <= kLastDutyButton; ++button) {
            if (UI::IGUIElement* element =
                    dutyMenu_.Get() ? dutyMenu_.Get()->GetChildById(button, true) : nullptr)
                element->SetEnable(!alone);
        }
    }
    FillGuildPage();
}
