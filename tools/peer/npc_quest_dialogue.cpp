// The smith's answers to the quest dialogue and the quest log: what the player sees of the
// offered quest, its acceptance, its hand-in with a chosen reward, a cancel and the search.
#include "peer/fight_scenario.h"
#include "peer/npc_quest_scenario.h"
#include "peer/peer_server.h"
#include "peer/quest_dialogue_requests.h"

namespace peer {

namespace {

// The search result lists the ids 100 to 124.
constexpr int32_t kFirstBounty = 100;
constexpr int kBounties = 25;

}  // namespace

// Starts from the smith's quest and changes only what the dialogue shows differently: target slots
// 1 to 3 are emptied while slot 0 stays, and the second reward gets its own item. That gives the
// player the two choices, 0 and 1, that OnHandIn accepts.
QuestBlock NpcQuestScenario::DialogueQuest() {
    QuestBlock block = SmithQuest();
    for (size_t k = 1; k < 4; ++k) {
        block.itemTargets[k] = kNoTarget;
        block.monsterTargets[k] = kNoTarget;
    }
    block.rewards[1].itemId = kSecondRewardItem;
    return block;
}

std::vector<int32_t> NpcQuestScenario::Bounties() {
    std::vector<int32_t> ids;
    for (int k = 0; k < kBounties; ++k) ids.push_back(kFirstBounty + k);
    return ids;
}

// The handlers hold this object's address, so it must outlive the server's use of them.
void NpcQuestScenario::InstallDialogue(PeerServer& server) {
    server.SetHandler(Port::kGame, kMsgNpcQuestView,
                      [this](Link& link, const ByteReader& request) { OnQuestView(link, request); });
    server.SetHandler(Port::kGame, kMsgNpcAcceptQuest,
                      [this](Link& link, const ByteReader& request) { OnAccept(link, request); });
    server.SetHandler(Port::kGame, kMsgNpcCompleteQuest,
                      [this](Link& link, const ByteReader& request) { OnHandIn(link, request); });
    server.SetHandler(Port::kGame, kMsgNpcCancelQuest,
                      [this](Link& link, const ByteReader& request) { OnCancel(link, request); });
    server.SetHandler(Port::kGame, kMsgFindQuest,
                      [this](Link& link, const ByteReader& request) { OnFindQuest(link, request); });
}

void NpcQuestScenario::OnQuestView(Link& link, const ByteReader& request) {
    std::string fault;
    const auto quest = ReadQuestViewRequest(request, &fault);
    const auto found = visits_.find(link.Id());
    if (!quest || found == visits_.end()) {
        // A broken layout wins over a missing NPC: the reader's fault is logged if there is one,
        // and the NPC is blamed only for a request that was read well.
        Log("bad request: MSG_NPC_QUESTVIEW: " + (quest ? "no NPC in the scene" : fault));
        return;
    }
    if (*quest != kSmithQuest) {
        Log("bad request: MSG_NPC_QUESTVIEW: quest " + std::to_string(*quest) + " is not offered");
        return;
    }
    link.Send(NpcQuestView(static_cast<int32_t>(found->second.npc), kSmithQuest, DialogueQuest()));
}

void NpcQuestScenario::OnAccept(Link& link, const ByteReader& request) {
    std::string fault;
    const auto quest = ReadAcceptQuestRequest(request, &fault);
    const auto found = visits_.find(link.Id());
    if (!quest || found == visits_.end()) {
        Log("bad request: MSG_NPC_ACCEPTQUEST: " + (quest ? "no NPC in the scene" : fault));
        return;
    }
    // The flag lives in the connection's visit, so a second acceptance during the same visit is
    // refused and logged.
    if (*quest != kSmithQuest || found->second.acceptedInDialogue) {
        Log("bad request: MSG_NPC_ACCEPTQUEST: quest " + std::to_string(*quest) + " cannot be taken");
        return;
    }
    found->second.acceptedInDialogue = true;
    const auto npc = static_cast<int32_t>(found->second.npc);
    Log("quest: quest " + std::to_string(kSmithQuest) + " accepted");
    // Sends the same block as OnQuestView, so the accepted quest matches the one the player was
    // shown.
    link.Send(NpcAcceptQuest(npc, npc, kSmithQuest, DialogueQuest()));
}

void NpcQuestScenario::OnHandIn(Link& link, const ByteReader& request) {
    std::string fault;
    const auto handIn = ReadCompleteQuestRequest(request, &fault);
    const auto found = visits_.find(link.Id());
    if (!handIn || found == visits_.end()) {
        Log("bad request: MSG_NPC_COMPLETEQUEST: " + (handIn ? "no NPC in the scene" : fault));
        return;
    }
    Visit& visit = found->second;
    // The quest must be complete and not yet rewarded, and the choice must be 0 or 1. A refused
    // hand-in changes nothing, so the player can still send a valid one afterwards.
    if (handIn->quest != kSmithQuest || !visit.complete || visit.rewarded || handIn->reward < 0 ||
        handIn->reward > 1) {
        Log("bad request: MSG_NPC_COMPLETEQUEST: quest " + std::to_string(handIn->quest) + " reward " +
            std::to_string(handIn->reward) + " cannot be handed in");
        return;
    }
    // Marks the visit before the answer goes out, so repeating the request can't earn a second
    // reward.
    visit.rewarded = true;
    const auto npc = static_cast<int32_t>(visit.npc);
    Log("quest: quest " + std::to_string(kSmithQuest) + " handed in with reward " +
        std::to_string(handIn->reward));
    // The skill points sent are a sum, those of the kill and those of the reward together, and the
    // experience is worked out from the visit.
    link.Send(NpcRewardQuest(npc, npc, kSmithQuest, handIn->reward, RewardedExperience(visit),
                             FightScenario::kKillSkillPoints + kRewardSkillPoints));
    ++handIns_;
    ++rewards_;
    // Runs after the reward message is sent and counted, and is told the quest's own experience,
    // not the figure worked out from the visit for the message.
    if (rewardListener_) rewardListener_(link, kRewardExperience);
}

// The quest id is echoed as the client sent it, without a comparison with the smith's quest, and
// none of the visit's flags change, so an earlier acceptance or reward still stands.
void NpcQuestScenario::OnCancel(Link& link, const ByteReader& request) {
    std::string fault;
    const auto quest = ReadCancelQuestRequest(request, &fault);
    const auto found = visits_.find(link.Id());
    if (!quest || found == visits_.end()) {
        Log("bad request: MSG_NPCCANCELQUEST: " + (quest ? "no NPC in the scene" : fault));
        return;
    }
    const auto npc = static_cast<int32_t>(found->second.npc);
    Log("quest: quest " + std::to_string(*quest) + " cancelled");
    link.Send(NpcCancelQuest(npc, npc, *quest, 0));
}

// Needs no visit, unlike the other handlers here, so a search is answered even on a connection
// without an NPC. Only well-formed searches are counted.
void NpcQuestScenario::OnFindQuest(Link& link, const ByteReader& request) {
    std::string fault;
    if (!ReadFindQuestRequest(request, &fault)) {
        Log("bad request: MSG_FindQuest: " + fault);
        return;
    }
    ++searches_;
    link.Send(FindQuestResult(Bounties()));
}

}  // namespace peer
