#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/npc_quest_messages.h"
#include "peer/npc_shop_scenario.h"

namespace peer {

class Link;
class PeerServer;
struct PlayerState;

// The scene's NPC as the smith of the sample data: it greets, keeps a shop and a warehouse,
// offers quest 12 ("drive off the wolves") and takes back quests 1 and 12. On the scene entry the
// server tells the player its quest list (quest 1 under way). A talk to the NPC is answered with
// the greeting; the client's data request, expected once per connection, with the goods, the
// warehouse's size, the offered quest and the quests the NPC takes back. The quest dialogue's
// requests are not in the client yet, so the server counts the fight for the quest it offered:
// each kill of the fight's monster tells the player the wolf killed and the fang gained, and the
// quest completes with the first; the next talk to the NPC hands out the reward. Every request is
// read strictly first: one that breaks its layout is logged as a bad request and changes
// nothing. Runs on the server's thread; the counts may be read from any.
class NpcQuestScenario {
public:
    // With `heldOnly` (--world full) only a quest the player took in the dialogue counts kills and
    // is rewarded, by its hand-in: talking rewards nothing.
    explicit NpcQuestScenario(bool on, bool heldOnly = false) : on_(on), heldOnly_(heldOnly) {}
    // Installs the data request's handler when on; the scenario must outlive the server's running.
    void Install(PeerServer& server);
    bool On() const { return on_; }
    // The player entered the scene with the NPC `npc` in view: the quest list goes out.
    void Begin(Link& link, const PlayerState& player, uint32_t npc);
    void Forget(int connection);
    // A well-formed talk to an NPC (MSG_TALK_NPC has its handler in MonsterDeparture).
    void OnTalk(Link& link, uint32_t npc);
    // The fight's monster died on this connection.
    void OnKill(Link& link);
    // The NPC was announced afresh (the player arrived in another town): a new object to the
    // client, whose data it asks for once more.
    void ShownAgain(const Link& link);
    // Whether another NPC of the scene takes a data request that names it, which then is no fault.
    void TakeOtherDataRequests(std::function<bool(const Link&, int32_t npc)> takes) {
        otherDataRequests_ = std::move(takes);
    }
    // Told of every reward, after its message, with the experience the quest itself gives.
    void OnReward(std::function<void(Link&, int32_t experience)> listener) {
        rewardListener_ = std::move(listener);
    }

    static constexpr int32_t kEntryQuest = 1;
    static constexpr int32_t kSmithQuest = 12;
    // The quest targets the sample data names (QuestMonster.dat, QuestItem.dat).
    static constexpr uint16_t kWolfTarget = 101;
    static constexpr uint16_t kFangTarget = 201;
    // Quest 1's goods to bring the smith: iron ore and charcoal.
    static constexpr uint16_t kOreTarget = 202;
    static constexpr uint16_t kCharcoalTarget = 203;
    // A target slot that names nothing.
    static constexpr uint16_t kNoTarget = 0xFFFF;
    // The greeting's key in NPCDescription.dat, and the two values the talk answer carries.
    static constexpr const char* kGreetingKey = "smith_greeting";
    // The first value is the NPC's function mask: it sells, keeps the warehouse, takes masters'
    // invitations, and gives and takes back quests (0x127, the merchant of NPC.ini).
    static constexpr int32_t kNpcFirstValue = 0x127;
    static constexpr int32_t kNpcSecondValue = 7;
    static constexpr int32_t kWarehouseSlots = 48;
    // Quest 12's rewards: its money and bijou, the blade to choose, and what the reward message
    // adds to the experience and skill points the fight left.
    static constexpr int32_t kRewardMoney = 300;
    static constexpr int32_t kRewardBijou = 2;
    static constexpr int32_t kRewardItem = 1101;
    static constexpr int32_t kChosenReward = 0;
    static constexpr int32_t kRewardExperience = 150;
    static constexpr int32_t kRewardSkillPoints = 2;

    // What the answers carry.
    static std::vector<NpcGoods> Goods();
    static QuestBlock SmithQuest();
    static PlayerQuest EntryQuest();
    // MSG_NPC_ACCEPTQUEST for the smith's quest given by `npc`: what the server sends once the
    // player accepts it in the quest dialogue.
    static std::vector<uint8_t> Acceptance(uint32_t npc);

    // The quest dialogue and quest log's requests (npc_quest_dialogue.cpp): the quest view and
    // the acceptance answered with the dialogue's quest (two rewards to choose from), the hand-in
    // rewarded with the chosen one, the cancel answered, the search with the notice board's 25
    // bounties. A player who accepted through the dialogue hands the quest in through it, not by
    // talking.
    static QuestBlock DialogueQuest();
    static std::vector<int32_t> Bounties();
    static constexpr int32_t kSecondRewardItem = 1001;
    int HandIns() const { return handIns_.load(); }
    int Searches() const { return searches_.load(); }

    // Well-formed data requests answered, and those that asked a second time.
    int DataRequests() const { return dataRequests_.load(); }
    int RepeatedDataRequests() const { return repeatedDataRequests_.load(); }
    int Talks() const { return talks_.load(); }
    int Rewards() const { return rewards_.load(); }
    // The NPC's shop and title identification, installed with the scenario.
    const NpcShopScenario& Shop() const { return shop_; }

private:
    struct Visit {
        uint32_t npc = 0;
        int32_t experience = 0;  // the player's at the scene entry
        bool dataSent = false;
        int kills = 0;  // counted for the quest
        int slain = 0;  // every kill, held quest or not
        bool complete = false;
        bool rewarded = false;
        bool acceptedInDialogue = false;
    };

    void InstallDialogue(PeerServer& server);
    void OnQuestView(Link& link, const ByteReader& request);
    void OnAccept(Link& link, const ByteReader& request);
    void OnHandIn(Link& link, const ByteReader& request);
    void OnCancel(Link& link, const ByteReader& request);
    void OnFindQuest(Link& link, const ByteReader& request);
    void OnDataRequest(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;
    // The experience the reward message tells: the entry's, the kills' and the quest's.
    int32_t RewardedExperience(const Visit& visit) const;

    const bool on_;
    const bool heldOnly_;
    std::function<void(Link&, int32_t)> rewardListener_;
    std::function<bool(const Link&, int32_t)> otherDataRequests_;
    PeerServer* server_ = nullptr;
    std::map<int, Visit> visits_;  // game connection -> its NPC and quest
    std::atomic<int> dataRequests_{0};
    std::atomic<int> repeatedDataRequests_{0};
    std::atomic<int> talks_{0};
    std::atomic<int> rewards_{0};
    NpcShopScenario shop_;
    std::atomic<int> handIns_{0};
    std::atomic<int> searches_{0};
};

}  // namespace peer
