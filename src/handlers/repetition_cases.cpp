#include "handlers/repetition_cases.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "windows/social/chat_ui.h"
#include "windows/social/relation_rows.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/rep_que_ui.h"
#include "world/dungeon_team.h"
#include "world/player.h"
#include "world/purse.h"
#include "world/world_events.h"

namespace {

// The countdown of an entry offer and of an invitation.
constexpr int32_t kAnswerSeconds = 30;
constexpr size_t kNameField = sizeof(MemberEntry::name);
// An invitation's text keeps this many bytes at most.
constexpr size_t kInviteTextBytes = 1024;
// The reward: the item's description, then money, bijou and prestige.
constexpr size_t kRewardItem = 8;
constexpr size_t kRewardMoney = 48;
constexpr size_t kRewardBijou = 52;
constexpr size_t kRewardPrestige = 56;

bool InQueueScreen() { return g_nCurModuleID == MODULE_MAIN; }

// The main player's dungeon team, in the game screen only.
DungeonTeam* Team() { return InQueueScreen() && MainPlayer != nullptr ? &MainPlayer->dungeonTeam : nullptr; }

bool IsChatReady() {
    const CChatUI* chat = CChatUI::Find();
    return chat != nullptr && chat->IsReady();
}

std::wstring QueueKeyText(const char* key) { return TextTable::Instance()->GetMessage(key); }

void QueueNotice(const std::wstring& text) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find()) notices->AddMessage(PERSONAL_MSG_OTHER, text.c_str());
}

// The error text of a code: the key "ERROR_%.4x" in upper case.
std::wstring ErrorText(int32_t code) {
    char key[24];
    std::snprintf(key, sizeof key, "ERROR_%.4x", static_cast<unsigned>(code));
    for (char* c = key; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return TextTable::Instance()->GetErrorMessage(key);
}

// The queue window runs the queue's states; without it they have nowhere to show.
CRepQueUI* Queue() { return CRepQueUI::Find(); }

void SetQueueState(int32_t state) {
    if (CRepQueUI* queue = Queue()) queue->queueState = state;
}

// Leaves the queue: the icon hidden, both states none.
void EndQueue(DungeonTeam& team) {
    if (CRepQueUI* queue = Queue()) queue->HideIcon();
    team.state = DungeonTeam::kNone;
    SetQueueState(CRepQueUI::kNone);
}

std::string ReadName(const MessageReader& m, size_t offset, size_t width) {
    char name[kNameField];
    m.Text(offset, width, name, sizeof name);
    return name;
}

}  // namespace

void OnRepetitionCode(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_CODE");
    DungeonTeam* team = Team();
    if (team == nullptr || !IsChatReady()) return;
    MessageReader m(packet);
    const int32_t code = m.I32(8);
    switch (code) {
        case 0:
            QueueNotice(QueueKeyText("RepQueOk"));
            SetQueueState(CRepQueUI::kWaiting);
            if (CRepQueUI* queue = Queue()) {
                queue->SetRegionName(m.I32(4));
                queue->ShowIcon();
            }
            team->state = DungeonTeam::kQueued;
            return;
        case 1:
            QueueNotice(QueueKeyText("RepTimeOver"));
            EndQueue(*team);
            return;
        case 2:
            QueueNotice(QueueKeyText("RepCheckErr"));
            EndQueue(*team);
            return;
        case 3:
            QueueNotice(QueueKeyText("RepFull"));
            EndQueue(*team);
            return;
        default:
            QueueNotice(ErrorText(code));
            return;
    }
}

void OnRepetitionNotice(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_NOTICE");
    DungeonTeam* team = Team();
    if (team == nullptr) return;
    MessageReader m(packet);
    team->queueId = m.I32(4);
    team->room = m.I32(8);
    if (CRepQueUI* queue = Queue()) {
        queue->ShowIcon();
        queue->queueState = CRepQueUI::kEntryOffered;
        queue->SetState();
        queue->StartTimer(kAnswerSeconds);
    }
    // The icon offers the entry for as long as the answer may come.
    MainPlayer->ShowQueueIcon(kAnswerSeconds);
    team->state = DungeonTeam::kOffered;
}

void OnRepetitionQueInfo(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_QUE_INFO");
    DungeonTeam* team = Team();
    if (team == nullptr || team->state != DungeonTeam::kQueued) return;
    MessageReader m(packet);
    team->queueId = m.I32(4);
    if (CRepQueUI* queue = Queue()) {
        queue->SetCountText(m.I32(8));
        queue->queueState = CRepQueUI::kWaiting;
        queue->SetState();
    }
}

void OnRepetitionInviteOk(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_INVITE_OK");
    DungeonTeam* team = Team();
    if (team == nullptr) return;
    MessageReader m(packet);
    team->queueId = m.I32(4);
    team->room = m.I32(8);
    char text[kInviteTextBytes];
    m.Text(12, 0, text, sizeof text);
    team->state = DungeonTeam::kOffered;
    if (CRepQueUI* queue = Queue()) {
        queue->SetRegionName(team->queueId);
        queue->SetInviteText(text);
        queue->queueState = CRepQueUI::kInvited;
        queue->ShowIcon();
        queue->SetState();
        queue->StartTimer(kAnswerSeconds);
    }
    MainPlayer->ShowQueueIcon(kAnswerSeconds);
}

void OnRepetitionSeparate(const NetPacket&) {
    LogPrint("_MSG_REPETITION_SEPARATE");
    if (Team() != nullptr) QueueNotice(QueueKeyText("Separate"));
}

void OnRepetitionReflash(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_REFLASH");
    if (Team() != nullptr) MainPlayer->SetRepetitionMembers(packet.GetData(), packet.GetSize());
}

void OnRepetitionMember(const NetPacket& packet) {
    // The server's trace name for this message is the invitation's.
    LogPrint("_MSG_REPETITION_INVITE_OK");
    if (Team() == nullptr) return;
    MessageReader m(packet);
    MemberEntry entry{};
    const std::string name = ReadName(m, 4, 0);
    platform::CopyAnsiField(entry.name, sizeof entry.name, name);
    // Invited and not yet confirmed.
    entry.extra[RepMemberInfo::kStateAt] = RepMemberInfo::kInvited;
    MainPlayer->AddRepetitionInvitee(entry);
    if (CRelationUI* relations = CRelationUI::Find()) relations->AddRepMember(entry);
}

void OnRepetitionPlayerReturn(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_PLAYER_RETURN");
    if (Team() == nullptr) return;
    MessageReader m(packet);
    const std::string name = ReadName(m, 4, kNameField);
    const int32_t code = m.I32(36);
    if (code == 0) {
        MainPlayer->RemoveRepetitionInvitee(name);
        MainPlayer->RefreshRepetitionList();
        return;
    }
    if (IsChatReady()) QueueNotice(platform::AnsiToWideText(name) + L" " + ErrorText(code));
}

void OnRepetitionReplaceLeader(const NetPacket& packet) {
    MessageReader m(packet);
    const std::string name = ReadName(m, 4, kNameField);
    if (MainPlayer == nullptr || name != MainPlayer->GetName()) {
        LogPrint("_MSG_REPETITION_REPLACELEADER  Error!!");
        return;
    }
    LogPrint("_MSG_REPETITION_REPLACELEADER");
    DungeonTeam* team = Team();
    if (team == nullptr) return;
    if (team->leader == 0) {
        team->leader = 1;
        if (CRelationUI* relations = CRelationUI::Find()) relations->UpdateRepLeaderButtons(true);
    }
    QueueNotice(QueueKeyText("RepLeader"));
}

void OnRepetitionResult(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_RESULT");
    DungeonTeam* team = Team();
    if (team == nullptr || team->state != DungeonTeam::kInTeam) return;
    MessageReader m(packet);
    if (m.I32(4) != team->queueId) return;
    if (m.I32(8) == 0) QueueNotice(QueueKeyText("RepFail"));
    if (m.I32(8) == 1) QueueNotice(QueueKeyText("RepWin"));
}

void OnRepetitionFightInfo(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_FIGHT_INFO");
    DungeonTeam* team = Team();
    CRepQueUI* queue = Queue();
    if (team == nullptr || team->state != DungeonTeam::kInTeam || queue == nullptr) return;
    MessageReader m(packet);
    queue->queueState = CRepQueUI::kScores;
    const int32_t kind = m.I32(8);
    if (kind == 1) queue->ShowScore({m.I32(4), m.I32(16), 1, m.I32(12), 0, 0});
    if (kind == 2) queue->ShowScore({m.I32(4), m.I32(16), 2, m.I32(12), m.I32(20), m.I32(24)});
    queue->SetState();
}

void OnRepetitionReward(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_REWARD");
    DungeonTeam* team = Team();
    if (team == nullptr || team->state != DungeonTeam::kResetting) return;
    MessageReader m(packet);
    ItemData data;
    ItemRecord item;
    if (m.Bytes(kRewardItem, sizeof data, &data))
        if (const ItemManager* items = ItemManager::Instance()) items->CreateItem(&data, &item);
    if (item.base == nullptr || item.count < 1)
        sbase::LogMsg("_MSG_REPETITION_REWARD names item %d with %d units; no item given", data.itemId,
                      data.count);
    else if (MainPlayer->AddItemToBags(item))
        WorldEvents().Raise(BagsChanged{});
    const int32_t money = m.I32(kRewardMoney);
    const int32_t bijou = m.I32(kRewardBijou);
    const int32_t prestige = m.I32(kRewardPrestige);
    MainPlayer->money = ChangedPurse(MainPlayer->money, money);
    MainPlayer->bijou = ChangedPurse(MainPlayer->bijou, bijou);
    MainPlayer->prestige =
        static_cast<uint16_t>(std::clamp<int64_t>(int64_t{MainPlayer->prestige} + prestige, 0, UINT16_MAX));
    const std::wstring line = QueueKeyText("Get") + L" " + std::to_wstring(money) + QueueKeyText("Silver") +
                              L" " + std::to_wstring(bijou) + QueueKeyText("Gold") + L" " +
                              std::to_wstring(prestige) + QueueKeyText("Prestige") + L" !";
    if (CChatUI* chat = CChatUI::Find()) chat->AddSystemLine(line);
}

void OnRepetitionReset(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_RESET");
    DungeonTeam* team = Team();
    if (team == nullptr) return;
    if (team->state != DungeonTeam::kInTeam && team->state != DungeonTeam::kResetting) return;
    MessageReader m(packet);
    const int32_t seconds = m.I32(4);
    CRepQueUI* queue = Queue();
    if (seconds == 0) {
        EndQueue(*team);
        if (CRelationUI* relations = CRelationUI::Find()) relations->ClearRepMembers();
        team->leader = 0;
        team->members.clear();
        return;
    }
    if (queue != nullptr) {
        queue->ShowIcon();
        queue->queueState = CRepQueUI::kReset;
        queue->SetState();
        // A reset already running counts from the second it showed last.
        queue->StartTimer(team->state == DungeonTeam::kInTeam ? seconds
                                                              : std::max(seconds, INT32_MIN + 1) - 1);
    }
    team->state = DungeonTeam::kResetting;
}

void OnRepetitionSyn(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_SYN");
    DungeonTeam* team = Team();
    if (team == nullptr) return;
    MessageReader m(packet);
    team->queueId = m.I16(4);
    team->room = m.I16(6);
    team->syncValues[0] = m.I16(8);
    team->syncValues[1] = m.I16(12);
    const bool inTeam = m.I16(10) == DungeonTeam::kInTeam;
    SetQueueState(inTeam ? CRepQueUI::kScores : CRepQueUI::kReset);
    team->state = inTeam ? DungeonTeam::kInTeam : DungeonTeam::kResetting;
    if (CRepQueUI* queue = Queue()) queue->ShowIcon();
}
