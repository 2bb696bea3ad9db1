#include "windows/services/message_box_game_actions.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/request.h"
#include "state/scene_registry.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/prentice.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/target_info.h"
#include "world/consortia_requests.h"
#include "world/player.h"
#include "world/team_requests.h"

namespace {

// The relation window's duty buttons, the lowest first: the appointment sends the button's
// place among them.
constexpr int32_t kFirstDutyButton = 129801;
constexpr int32_t kLastDutyButton = 129804;
// The master and apprentice record's operation field, and the answers to an invitation.
constexpr size_t kPrenticeOperation = 4;
constexpr int32_t kPrenticeAccept = 6;
constexpr int32_t kPrenticeRefuse = 7;

// The box's name: the other party's, terminated within its field whatever the opener wrote.
std::string BoxName(const MessageBoxUI& box) {
    return std::string(box.name, strnlen(box.name, sizeof box.name));
}

// The guild member the relation window has selected, or empty.
std::string SelectedMember() {
    const CRelationUI* relations = CRelationUI::Find();
    return relations ? relations->GetSelectedMemberName() : std::string();
}

// The bag item a question was asked about, as long as it is still the same item in the same
// slot: the box holds its id, bag and slot, and by the press the item may have gone.
ItemRecord* AskedBagItem(const MessageBoxUI& box) {
    CPlayer* player = MainPlayer;
    ItemRecord* item = player ? player->GetBagItem(box.p2, box.p3) : nullptr;
    return item && item->base && item->base->id == box.p1 ? item : nullptr;
}

bool LetGoOfCursor(MessageBoxUI&) {
    if (HandUI* hand = HandUI::Find(); hand && hand->IsHolding()) hand->Clear();
    return false;
}

bool UseBindingItem(MessageBoxUI& box) {
    ItemBagsUI* bags = ItemBagsUI::Find();
    if (ItemRecord* item = AskedBagItem(box); item && bags) bags->UseItem(item, box.p2, box.p3);
    return false;
}

bool EquipBindingItem(MessageBoxUI& box) {
    ItemBagsUI* bags = ItemBagsUI::Find();
    if (ItemRecord* item = AskedBagItem(box); item && bags) bags->MoveItem(item, box.p4, box.p2, box.p3);
    return false;
}

bool SellAskedItem(MessageBoxUI& box) {
    ItemBagsUI* bags = ItemBagsUI::Find();
    if (ItemRecord* item = AskedBagItem(box); item && bags) bags->SellItem(item, box.p2, box.p3);
    return false;
}

bool CancelSelectedQuest(MessageBoxUI&) {
    if (QuestInfoUI* log = QuestInfoUI::Find()) log->SendCancel();
    return false;
}

// The purchase goes once: a later box with the code and nothing prepared sends nothing, nor
// does one whose seller has left the scene since or whose slot no longer offers the good at the
// price the box asked about.
bool BuyStallSlot(MessageBoxUI&) {
    StallBuyUI* window = StallBuyUI::Find();
    if (!window) return false;
    if (const std::optional<MsgStallBuyItem> purchase = window->TakeConfirmedPurchase())
        SendRequest(*purchase);
    return false;
}

bool KeepStallOpen(MessageBoxUI&) {
    StallBuyUI* window = StallBuyUI::Find();
    if (!window) return false;
    window->pendingPurchase.reset();
    if (!window->IsShown()) window->Show(true);
    return false;
}

bool AcceptTeamInvitation(MessageBoxUI& box) {
    SendTeamAccept(BoxName(box).c_str());
    return false;
}

bool RefuseTeamInvitation(MessageBoxUI& box) {
    SendTeamRefuse(BoxName(box).c_str());
    return false;
}

bool AcceptTeamRequest(MessageBoxUI&) {
    SendTeamMsg();
    return false;
}

bool RemoveGuildMember(MessageBoxUI&) {
    if (const std::string name = SelectedMember(); !name.empty()) SendConsortiaMemberDel(name);
    return false;
}

bool LeaveGuild(MessageBoxUI&) {
    SendConsortiaExit();
    return false;
}

// The guild's data goes at once, without waiting for the server's word.
bool DisbandGuild(MessageBoxUI&) {
    SendConsortiaDismiss();
    if (CPlayer* player = MainPlayer) player->DeleteConsortia();
    if (CRelationUI* relations = CRelationUI::Find()) {
        relations->ClearGuildMembers();
        relations->ClearGuildInfo();
    }
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_CONSORTIA, TextTable::Instance()->GetMessage("DismissConsortia1"));
    if (TargetInfo* target = TargetInfo::Find()) target->DisableGuildInviteButton();
    return false;
}

bool AppointGuildMember(MessageBoxUI&) {
    const CRelationUI* relations = CRelationUI::Find();
    const int32_t button = relations ? relations->GetLastDutyButtonId() : 0;
    const std::string name = SelectedMember();
    if (name.empty() || button < kFirstDutyButton || button > kLastDutyButton) return false;
    SendConsortiaDuty(name, static_cast<int8_t>(button - kFirstDutyButton));
    return false;
}

bool JoinGuild(MessageBoxUI& box) {
    SendConsortiaResponse(BoxName(box), false);
    return false;
}

bool DeclineGuild(MessageBoxUI& box) {
    SendConsortiaResponse(BoxName(box), true);
    return false;
}

// The dungeon team's removal goes out as the invitation's record (the same type and name
// field), which also forgets the name among the invitees.
bool RemoveRepetitionMember(MessageBoxUI& box) {
    if (CRelationUI* relations = CRelationUI::Find()) relations->TakeSelectedRepMember();
    if (CPlayer* player = MainPlayer) player->SendRepetitionInvite(BoxName(box).c_str());
    return false;
}

// The prepared master and apprentice record goes once; an invitation's answer is written into
// its operation field.
void SendPrenticeRecord(std::optional<int32_t> operation) {
    CPrentice* page = CPrentice::Find();
    if (!page || !page->HasPendingRequest()) return;
    std::array<uint8_t, CPrentice::kRequestSize> record;
    std::memcpy(record.data(), page->GetPendingRequest(), record.size());
    if (operation) std::memcpy(record.data() + kPrenticeOperation, &*operation, sizeof *operation);
    page->ClearPendingRequest();
    SendRequest(record);
}

bool AcceptPrentice(MessageBoxUI&) {
    SendPrenticeRecord(kPrenticeAccept);
    return false;
}

bool RefusePrentice(MessageBoxUI&) {
    SendPrenticeRecord(kPrenticeRefuse);
    return false;
}

bool LeavePrentice(MessageBoxUI&) {
    SendPrenticeRecord(std::nullopt);
    return false;
}

bool ChangeChairman(MessageBoxUI&) {
    if (CConsortiaUI* guild = CConsortiaUI::Find()) guild->SendChangeChairman();
    return false;
}

// A button without an action only closes the box.
using PressAction = bool (*)(MessageBoxUI&);
struct GameAction {
    int32_t code;
    PressAction ok;
    PressAction cancel;
};

constexpr GameAction kGameActions[] = {
    {MSGBOX_USE_BINDING_ITEM, &UseBindingItem, &LetGoOfCursor},
    {MSGBOX_EQUIP_BINDING_ITEM, &EquipBindingItem, &LetGoOfCursor},
    {MSGBOX_SELL_ITEM, &SellAskedItem, nullptr},
    {MSGBOX_TEAM_INVITATION, &AcceptTeamInvitation, &RefuseTeamInvitation},
    {MSGBOX_TEAM_REQUEST, &AcceptTeamRequest, nullptr},
    {MSGBOX_QUEST_CANCEL, &CancelSelectedQuest, nullptr},
    {MSGBOX_GUILD_MEMBER_REMOVE, &RemoveGuildMember, nullptr},
    {MSGBOX_GUILD_LEAVE, &LeaveGuild, nullptr},
    {MSGBOX_GUILD_DISBAND, &DisbandGuild, nullptr},
    {MSGBOX_GUILD_APPOINT, &AppointGuildMember, nullptr},
    {MSGBOX_GUILD_INVITATION, &JoinGuild, &DeclineGuild},
    {MSGBOX_REPETITION_REMOVE, &RemoveRepetitionMember, nullptr},
    {MSGBOX_PRENTICE_INVITATION, &AcceptPrentice, &RefusePrentice},
    {MSGBOX_PRENTICE_LEAVE, &LeavePrentice, nullptr},
    {MSGBOX_STALL_BIJOU_PURCHASE, &BuyStallSlot, &KeepStallOpen},
    {MSGBOX_CHANGE_CHAIRMAN, &ChangeChairman, nullptr},
};

}  // namespace

void RegisterGameBoxActions() {
    // A null action becomes an empty handler.
    for (const GameAction& action : kGameActions)
        MessageBoxActions::Register(action.code, action.ok, action.cancel);
}

void UnregisterGameBoxActions() {
    for (const GameAction& action : kGameActions) MessageBoxActions::Unregister(action.code);
}
