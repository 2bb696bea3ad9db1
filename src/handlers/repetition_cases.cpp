/*
 * Drives the main player's dungeon queue from the server's messages: joining, waiting, being
 * offered entry or invited, fighting, then the reset countdown and its reward. Two states move
 * together, the team's, which decides which messages are accepted, and the queue's, which goes out
 * with the events. The usual path is kQueued, kOffered, kInTeam, kResetting and back to kNone, and
 * a sync message can restore either of the last two before kNone. Handlers get the team from
 * Team(), which is null outside the game screen, and raise events once the queue's fields are
 * written.
 */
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
#include "world/dungeon_team.h"
#include "world/player.h"
#include "world/purse.h"
#include "world/world_events.h"

namespace {

// The countdown of an entry offer and of an invitation.
constexpr int32_t kAnswerSeconds = 30;
// Size of the name buffer with its terminator, taken from the member entry so that a name read
// here fits there.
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

// The queue's answers wait for the chat's set-up, a state the chat window alone keeps.
bool IsChatReady() {
    const CChatUI* chat = CChatUI::Find();
    return chat != nullptr && chat->IsReady();
}

std::wstring QueueKeyText(const char* key) { return TextTable::Instance()->GetMessage(key); }

void QueueNotice(const std::wstring& text) {
    WorldEvents().Raise(PlayerNotice{
        .board = PlayerNotice::Board::Personal, .channel = PERSONAL_MSG_OTHER, .text = text.c_str()});
}

void TellQueue(const DungeonQueueChanged& change) { WorldEvents().Raise(change); }

// The error text of a code: the key "ERROR_%.4x" in upper case.
std::wstring ErrorText(int32_t code) {
    char key[24];
    // The code is printed as at least four hex digits: 26 gives ERROR_001a, then ERROR_001A. A
    // negative code prints as eight digits, -1 as ERROR_FFFFFFFF, which still fits the buffer.
    std::snprintf(key, sizeof key, "ERROR_%.4x", static_cast<unsigned>(code));
    for (char* c = key; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return TextTable::Instance()->GetErrorMessage(key);
}

// Leaves the queue: both states none, the icon hidden.
void EndQueue(DungeonTeam& team) {
    // Read before the state is overwritten, because QueueLeft tells listeners which state was
    // left.
    const int32_t was = team.queue.state;
    team.state = DungeonTeam::kNone;
    team.queue.state = DungeonQueue::kNone;
    TellQueue(QueueLeft{.was = was});
}

std::string ReadName(const MessageReader& m, size_t offset, size_t width) {
    // The return builds a string up to the first null, so the read must leave the buffer
    // terminated.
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
    // Code 0 joins the queue, and 1 to 3 each tell their reason and leave it. Another code only
    // shows its error text and keeps both states, so an unlisted error does not take the player
    // out of a queue.
    switch (code) {
        case 0:
            QueueNotice(QueueKeyText("RepQueOk"));
            team->queue.state = DungeonQueue::kWaiting;
            team->queue.regionId = m.I32(4);
            team->state = DungeonTeam::kQueued;
            TellQueue(QueueJoined{.queue = team->queue});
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
    // Kept for the event, which reports the state before the offer alongside the new one.
    const int32_t was = team->queue.state;
    team->queue.state = DungeonQueue::kEntryOffered;
    team->queue.StartCountdown(kAnswerSeconds);
    TellQueue(EntryOffered{.queue = team->queue, .was = was});
    // The icon offers the entry for as long as the answer may come.
    MainPlayer->ShowQueueIcon(kAnswerSeconds);
    // Set last, so the icon call above still runs with the earlier team state. From here on
    // OnRepetitionQueInfo ignores waiting counts.
    team->state = DungeonTeam::kOffered;
}

void OnRepetitionQueInfo(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_QUE_INFO");
    DungeonTeam* team = Team();
    // Accepted only while queued: a count arriving after an offer would otherwise set the queue
    // back to waiting and hide that offer.
    if (team == nullptr || team->state != DungeonTeam::kQueued) return;
    MessageReader m(packet);
    team->queueId = m.I32(4);
    team->queue.waiting = m.I32(8);
    team->queue.state = DungeonQueue::kWaiting;
    TellQueue(QueueCounted{.queue = team->queue});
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
    // The message has one id for both purposes, so the region is the queue id read from offset 4.
    team->queue.regionId = team->queueId;
    team->queue.inviteText = text;
    team->queue.state = DungeonQueue::kInvited;
    team->queue.StartCountdown(kAnswerSeconds);
    TellQueue(DungeonInvited{.queue = team->queue});
    MainPlayer->ShowQueueIcon(kAnswerSeconds);
}

void OnRepetitionSeparate(const NetPacket&) {
    LogPrint("_MSG_REPETITION_SEPARATE");
    if (Team() != nullptr) QueueNotice(QueueKeyText("Separate"));
}

void OnRepetitionReflash(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_REFLASH");
    // The whole packet goes on with its size, so offsets there count from the start of the
    // message.
    if (Team() != nullptr) MainPlayer->SetRepetitionMembers(packet.GetData(), packet.GetSize());
}

void OnRepetitionMember(const NetPacket& packet) {
    // The server's trace name for this message is the invitation's.
    LogPrint("_MSG_REPETITION_INVITE_OK");
    if (Team() == nullptr) return;
    MessageReader m(packet);
    // Zeroed first, since the message brings only a name: apart from the name and the state set
    // below, the entry stays 0.
    MemberEntry entry{};
    const std::string name = ReadName(m, 4, 0);
    platform::CopyAnsiField(entry.name, sizeof entry.name, name);
    // Invited and not yet confirmed.
    entry.extra[RepMemberInfo::kStateAt] = RepMemberInfo::kInvited;
    MainPlayer->AddRepetitionInvitee(entry);
    WorldEvents().Raise(DungeonInviteeAdded{.invitee = entry});
}

void OnRepetitionPlayerReturn(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_PLAYER_RETURN");
    if (Team() == nullptr) return;
    MessageReader m(packet);
    const std::string name = ReadName(m, 4, kNameField);
    const int32_t code = m.I32(36);
    // Code 0 takes the invitee off the list without a word and needs no chat. Another code leaves
    // the list alone and shows the name with its error text, once the chat is ready.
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
    // The name is compared before the team is looked up, so a message meant for another player
    // ends here with just a trace.
    if (MainPlayer == nullptr || name != MainPlayer->GetName()) {
        LogPrint("_MSG_REPETITION_REPLACELEADER  Error!!");
        return;
    }
    LogPrint("_MSG_REPETITION_REPLACELEADER");
    DungeonTeam* team = Team();
    if (team == nullptr) return;
    // The event marks the change to leader and is raised once; the notice appears again with each
    // repeated message.
    if (team->leader == 0) {
        team->leader = 1;
        WorldEvents().Raise(DungeonTeamLed{});
    }
    QueueNotice(QueueKeyText("RepLeader"));
}

void OnRepetitionResult(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_RESULT");
    DungeonTeam* team = Team();
    if (team == nullptr || team->state != DungeonTeam::kInTeam) return;
    MessageReader m(packet);
    // A result for another queue id is ignored, so the outcome of a different run is not announced
    // for this one.
    if (m.I32(4) != team->queueId) return;
    if (m.I32(8) == 0) QueueNotice(QueueKeyText("RepFail"));
    if (m.I32(8) == 1) QueueNotice(QueueKeyText("RepWin"));
}

void OnRepetitionFightInfo(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_FIGHT_INFO");
    DungeonTeam* team = Team();
    if (team == nullptr || team->state != DungeonTeam::kInTeam) return;
    MessageReader m(packet);
    team->queue.state = DungeonQueue::kScores;
    // Kind 1 fills the last two score fields with 0, and kind 2 reads them from 20 and 24. For
    // another kind the earlier score stays, yet the state still changes and the event is raised.
    const int32_t kind = m.I32(8);
    if (kind == 1) team->queue.score = {m.I32(4), m.I32(16), 1, m.I32(12), 0, 0};
    if (kind == 2) team->queue.score = {m.I32(4), m.I32(16), 2, m.I32(12), m.I32(20), m.I32(24)};
    TellQueue(ScoreTold{.queue = team->queue});
}

void OnRepetitionReward(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_REWARD");
    DungeonTeam* team = Team();
    // The reward is taken only during the reset, so the reset or sync message that sets this state
    // has to come first.
    if (team == nullptr || team->state != DungeonTeam::kResetting) return;
    MessageReader m(packet);
    ItemData data;
    ItemRecord item;
    // If the bytes are not there or no manager exists, the record stays as created, and the test
    // below counts on that having no base.
    if (m.Bytes(kRewardItem, sizeof data, &data))
        if (const ItemManager* items = ItemManager::Instance()) items->CreateItem(&data, &item);
    if (item.base == nullptr || item.count < 1)
        sbase::LogMsg("_MSG_REPETITION_REWARD names item %d with %d units; no item given", data.itemId,
                      data.count);
    else if (MainPlayer->AddItemToBags(item))
        WorldEvents().Raise(BagsChanged{});
    // Reached whether or not the item could be given: the amounts are applied in each case.
    const int32_t money = m.I32(kRewardMoney);
    const int32_t bijou = m.I32(kRewardBijou);
    const int32_t prestige = m.I32(kRewardPrestige);
    MainPlayer->money = ChangedPurse(MainPlayer->money, money);
    MainPlayer->bijou = ChangedPurse(MainPlayer->bijou, bijou);
    // The sum is made in 64 bits and clamped before narrowing to 16, where it would otherwise
    // wrap. A prestige of 65000 plus 1000 becomes 65535, and 100 minus 300 becomes 0.
    MainPlayer->prestige =
        static_cast<uint16_t>(std::clamp<int64_t>(int64_t{MainPlayer->prestige} + prestige, 0, UINT16_MAX));
    // Shows the amounts the message named, not the change after clamping.
    const std::wstring line = QueueKeyText("Get") + L" " + std::to_wstring(money) + QueueKeyText("Silver") +
                              L" " + std::to_wstring(bijou) + QueueKeyText("Gold") + L" " +
                              std::to_wstring(prestige) + QueueKeyText("Prestige") + L" !";
    WorldEvents().Raise(PlayerNotice{.board = PlayerNotice::Board::ChatSystem, .text = line.c_str()});
}

void OnRepetitionReset(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_RESET");
    DungeonTeam* team = Team();
    if (team == nullptr) return;
    if (team->state != DungeonTeam::kInTeam && team->state != DungeonTeam::kResetting) return;
    MessageReader m(packet);
    const int32_t seconds = m.I32(4);
    // Zero seconds ends the team at once. Leadership and members are cleared before the events, so
    // listeners find the team already empty.
    if (seconds == 0) {
        team->leader = 0;
        team->members.clear();
        EndQueue(*team);
        WorldEvents().Raise(DungeonTeamEnded{});
        return;
    }
    const int32_t was = team->queue.state;
    team->queue.state = DungeonQueue::kReset;
    // A reset already running counts from the second it showed last.
    team->queue.StartCountdown(team->state == DungeonTeam::kInTeam ? seconds
                                                                   : std::max(seconds, INT32_MIN + 1) - 1);
    // Must follow the countdown, which uses the old state to tell a first reset from a repeated
    // one. A first reset of 30 starts at 30, a repeated one of 20 at 19. Set earlier, this would
    // cost the first reset a second too. The max above keeps the subtraction from overflowing at
    // the lowest integer.
    team->state = DungeonTeam::kResetting;
    TellQueue(ResetCounting{.queue = team->queue, .was = was});
}

void OnRepetitionSyn(const NetPacket& packet) {
    LogPrint("_MSG_REPETITION_SYN");
    DungeonTeam* team = Team();
    if (team == nullptr) return;
    MessageReader m(packet);
    // The fields here are 16 bits wide, and the state at 10 sits between the two sync values at 8
    // and 12.
    team->queueId = m.I16(4);
    team->room = m.I16(6);
    team->syncValues[0] = m.I16(8);
    team->syncValues[1] = m.I16(12);
    // A state other than kInTeam is taken as resetting. No countdown is started here, and the
    // leader flag and members stay as they are.
    const bool inTeam = m.I16(10) == DungeonTeam::kInTeam;
    team->queue.state = inTeam ? DungeonQueue::kScores : DungeonQueue::kReset;
    team->state = inTeam ? DungeonTeam::kInTeam : DungeonTeam::kResetting;
    TellQueue(QueueRestored{.queue = team->queue});
}
