/*
 * Plays the server's side of one NPC's quest business, holding a Visit for each game connection.
 * Begin opens the visit and sends the quest list, and Forget drops it; talks and kills on a
 * connection without a visit do nothing. Kills move the visit towards completion, and a later talk
 * may pay the reward, so the flags in Visit decide what a request or event still triggers. Install
 * must come first, because it registers the data request handler and supplies the server that Log
 * writes to.
 */
#include "peer/npc_quest_scenario.h"

#include "peer/fight_scenario.h"
#include "peer/game_messages.h"
#include "peer/peer_server.h"

namespace peer {

namespace {

// How many wolves quest 12 asks for, and how many fangs.
constexpr uint16_t kWolvesAsked = 1;
// OnKill compares only the wolf count, so asking for more fangs than wolves would complete the
// quest before the fangs are gathered.
constexpr uint16_t kFangsAsked = 1;
// How much ore and charcoal quest 1 asks for, and how much the player brought so far.
constexpr uint16_t kOreAsked = 5;
constexpr uint16_t kCharcoalAsked = 3;
constexpr uint16_t kOreBrought = 2;
// The goods' currency kind: money.
constexpr uint8_t kMoney = 2;

}  // namespace

// The server pointer is kept and the shop installed even when the scenario is off; the shop is
// told the state and decides for itself. The handler captures `this`.
void NpcQuestScenario::Install(PeerServer& server) {
    server_ = &server;
    shop_.Install(server, on_);
    if (!on_) return;
    server.SetHandler(Port::kGame, kMsgNpcDataRequest,
                      [this](Link& link, const ByteReader& request) { OnDataRequest(link, request); });
    InstallDialogue(server);
}

// Lines logged before Install are dropped.
void NpcQuestScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

std::vector<NpcGoods> NpcQuestScenario::Goods() {
    NpcGoods potion;
    potion.itemId = 4001;
    potion.priceKinds = {kMoney, 0, 0};
    potion.prices = {10, 0, 0};
    potion.priceCount = 1;
    NpcGoods sword;
    sword.itemId = 1001;
    sword.priceKinds = {kMoney, 0, 0};
    sword.prices = {120, 0, 0};
    sword.priceCount = 1;
    return {potion, sword};
}

// The unused target slots need kNoTarget, as the arrays would otherwise hold 0. The item to choose
// goes into the slot that OnTalk later names as the chosen reward.
QuestBlock NpcQuestScenario::SmithQuest() {
    QuestBlock block;
    block.itemTargets = {kFangTarget, kNoTarget, kNoTarget, kNoTarget};
    block.monsterTargets = {kWolfTarget, kNoTarget, kNoTarget, kNoTarget};
    block.itemCounts = {kFangsAsked, 0, 0, 0};
    block.monsterCounts = {kWolvesAsked, 0, 0, 0};
    block.values = {0, 0, kRewardMoney, kRewardBijou};
    block.rewards[kChosenReward].itemId = kRewardItem;
    return block;
}

// Two of five ore and none of three charcoal are brought, which fits the in-progress state.
PlayerQuest NpcQuestScenario::EntryQuest() {
    PlayerQuest quest;
    quest.quest = kEntryQuest;
    quest.rewardValues = {0, 0, 50, 0};
    quest.killTargets = {kNoTarget, kNoTarget, kNoTarget, kNoTarget};
    quest.useTargets = {kOreTarget, kCharcoalTarget, kNoTarget, kNoTarget};
    quest.usesRequired = {kOreAsked, kCharcoalAsked, 0, 0};
    quest.uses = {kOreBrought, 0, 0, 0};
    quest.state = kQuestInProgress;
    return quest;
}

// The same NPC fills both NPC fields: it gives the quest and is the second NPC too.
std::vector<uint8_t> NpcQuestScenario::Acceptance(uint32_t npc) {
    const auto id = static_cast<int32_t>(npc);
    return NpcAcceptQuest(id, id, kSmithQuest, SmithQuest());
}

void NpcQuestScenario::Begin(Link& link, const PlayerState& player, uint32_t npc) {
    if (!on_) return;
    Visit visit;
    visit.npc = npc;
    visit.experience = static_cast<int32_t>(player.experience);
    // Assigning replaces an earlier visit of the same connection, so entering again starts with
    // fresh counts and flags.
    visits_[link.Id()] = visit;
    link.Send(PlayerAcceptQuests({EntryQuest()}));
}

void NpcQuestScenario::Forget(int connection) { visits_.erase(connection); }

void NpcQuestScenario::ShownAgain(const Link& link) {
    const auto found = visits_.find(link.Id());
    // Only the data request is allowed again; kills, completion and reward carry over.
    if (found != visits_.end()) found->second.dataSent = false;
}

void NpcQuestScenario::OnTalk(Link& link, uint32_t npc) {
    const auto found = visits_.find(link.Id());
    if (!on_ || found == visits_.end() || found->second.npc != npc) return;
    Visit& visit = found->second;
    ++talks_;
    const auto id = static_cast<int32_t>(npc);
    link.Send(TalkNpcAnswer(id, kNpcFirstValue, kNpcSecondValue, kGreetingKey));
    // The greeting has already gone out, so an unfinished or already rewarded quest still gets its
    // answer.
    if (!visit.complete || visit.rewarded) return;
    if (visit.acceptedInDialogue || heldOnly_) return;
    // The reward dialogue is not in the client yet: talking to the NPC stands for choosing.
    visit.rewarded = true;
    Log("quest: quest " + std::to_string(kSmithQuest) + " rewarded");
    link.Send(NpcRewardQuest(id, id, kSmithQuest, kChosenReward, RewardedExperience(visit),
                             FightScenario::kKillSkillPoints + kRewardSkillPoints));
    ++rewards_;
    // The listener gets the quest's own 150, whereas the message above carries the player's new
    // total.
    if (rewardListener_) rewardListener_(link, kRewardExperience);
}

void NpcQuestScenario::OnDataRequest(Link& link, const ByteReader& request) {
    std::string fault;
    const auto npc = ReadNpcDataRequest(request, &fault);
    if (!npc) {
        Log("bad request: MSG_NPC_DATA_REQUEST: " + fault);
        return;
    }
    const auto found = visits_.find(link.Id());
    // The other NPCs' callback is asked first, so a request it takes is neither answered nor
    // counted, even without a visit.
    if (otherDataRequests_ && otherDataRequests_(link, *npc)) {
        Log("npc: NPC " + std::to_string(*npc) + " has no goods or quests to tell");
        return;
    }
    if (found == visits_.end() || static_cast<int32_t>(found->second.npc) != *npc) {
        Log("bad request: MSG_NPC_DATA_REQUEST: NPC " + std::to_string(*npc) + " is not in the scene");
        return;
    }
    Visit& visit = found->second;
    if (visit.dataSent) {
        Log("bad request: MSG_NPC_DATA_REQUEST: NPC " + std::to_string(*npc) + " asked for again");
        ++repeatedDataRequests_;
        return;
    }
    // Set before the answers go out; until ShownAgain or a new Begin clears it, a further request
    // is only logged and counted.
    visit.dataSent = true;
    link.Send(NpcItemData(*npc, 0, Goods()));
    link.Send(NpcStorageData(*npc, kWarehouseSlots));
    link.Send(NpcQuests(*npc, {OfferedQuest{kSmithQuest, 1}}));
    link.Send(NpcQuestReward(*npc, {kEntryQuest, kSmithQuest}));
    ++dataRequests_;
}

int32_t NpcQuestScenario::RewardedExperience(const Visit& visit) const {
    // Without the held-only rule the kills after the quest's completion were never counted.
    const int kills = heldOnly_ ? visit.slain : visit.kills;
    return visit.experience + kills * FightScenario::kKillExperience + kRewardExperience;
}

void NpcQuestScenario::OnKill(Link& link) {
    const auto found = visits_.find(link.Id());
    if (!on_ || found == visits_.end()) return;
    Visit& visit = found->second;
    // Counted ahead of the early return, because the held-only reward total includes kills made
    // before acceptance and after completion.
    ++visit.slain;
    if (visit.complete || (heldOnly_ && !visit.acceptedInDialogue)) return;
    ++visit.kills;
    link.Send(NpcQuestKillOrCast(kSmithQuest, 1, kWolfTarget));
    link.Send(NpcQuestKillOrCast(kSmithQuest, 0, kFangTarget));
    // The first kill makes this 1 < 1, which is false, so the quest completes at once, after both
    // progress messages.
    if (visit.kills < kWolvesAsked) return;
    visit.complete = true;
    Log("quest: quest " + std::to_string(kSmithQuest) + " complete");
    link.Send(NpcCompleteQuest(static_cast<int32_t>(visit.npc), kSmithQuest));
}

}  // namespace peer
