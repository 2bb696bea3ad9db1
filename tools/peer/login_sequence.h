#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "peer/chat_scenario.h"
#include "peer/dial_scenario.h"
#include "peer/fight_scenario.h"
#include "peer/guild_scenario.h"
#include "peer/item_scenario.h"
#include "peer/mall_scenario.h"
#include "peer/monster_departure.h"
#include "peer/npc_quest_scenario.h"
#include "peer/peer_server.h"
#include "peer/peer_settings.h"
#include "peer/skill_scenario.h"
#include "peer/stall_market.h"
#include "peer/stall_view.h"
#include "peer/status_scenario.h"
#include "peer/storage_fun_scenario.h"
#include "peer/trade_scenario.h"
#include "peer/trader_stall.h"
#include "peer/travel_scenario.h"
#include "peer/walk_sequence.h"
#include "peer/world_scenario.h"

namespace peer {

// The scripted road from the login request into the world: the login server checks the one
// account and the client version, lists its game servers and hands the client over with a fresh
// ticket; the game server accepts that ticket, lists, creates and deletes roles, enters a role
// into the world with its own data, shows one monster and one NPC once the scene is entered (the
// monster walking a patrol, leaving when the scenario says, and fought when it says: then every
// later entry into a town shows the monsters the fight has there, as they stand), and echoes
// chat and pings. The settings' scenario bends each answer. A request that breaks its layout is
// logged with the fault ("bad request") and not answered; a bad login or game-server login also
// ends its connection. Everything runs on the server's thread.
class LoginSequence {
public:
    explicit LoginSequence(PeerSettings settings);
    // Installs the answers; the sequence must outlive the server's running.
    void Install(PeerServer& server);

    // Ids the world uses: players below 5000, NPCs from 5000, monsters from 10000.
    static constexpr uint32_t kFirstPlayerId = 1;
    static constexpr uint32_t kNpcId = 5001;
    static constexpr uint32_t kMonsterId = 10001;

    // Role management results the peer gives without a forced one.
    static constexpr int32_t kRoleCreated = 1;
    static constexpr int32_t kRoleNameIllegal = 3;
    static constexpr int32_t kRoleSecond = 4;
    static constexpr int32_t kRoleNameTaken = 5;
    static constexpr int32_t kRoleDeleteFailed = 7;
    static constexpr int32_t kRoleDeleted = 8;

    // Well-formed requests to enter the game, counted from any thread; only a session's first
    // is answered.
    int Entries() const { return entries_.load(); }
    // The monster's patrol and the checks of the player's steps, begun on scene entry.
    const WalkSequence& Walks() const { return walks_; }
    // Well-formed scene entries and appearance flags, counted from any thread.
    int SceneEntries() const { return world_.SceneEntries(); }
    int AppearanceFlags() const { return world_.AppearanceFlags(); }
    // The fight with the scene's monster, when the settings ask for one.
    const FightScenario& Fight() const { return fight_; }
    // The NPC's talk, data and quest, when the settings ask for them.
    const NpcQuestScenario& NpcQuests() const { return npcQuests_; }
    // The bags' and the forge's requests (their counts).
    const ItemScenario& Items() const { return items_; }
    // The skill lists, the learning requests and automatic fighting's foes, when asked for.
    const SkillScenario& Skills() const { return skills_; }
    // The titles, the target's data and the status windows' requests.
    StatusScenario& StatusPlay() { return status_; }
    // The NPC's warehouse and its scripted function, with the NPC's talk and quests.
    const StorageFunScenario& StorageFun() const { return storageFun_; }
    const TradeScenario& TradePlay() const { return trade_; }
    // The guards between the two towns, when the settings name Athens' town.
    const TravelScenario& Travel() const { return travel_; }
    // The chat and social play around the Trader: its counts and faults.
    const ChatScenario& Chat() const { return chat_; }
    // The player's guild, the malls and the prize dial: their counts and faults.
    const GuildScenario& Guild() const { return guild_; }
    const MallScenario& Mall() const { return mall_; }
    const DialScenario& Dial() const { return dial_; }

private:
    struct Session {
        std::string account;
        std::optional<PlayerState> player;  // after entering the game
        bool enterAsked = false;
    };

    void OnLogin(Link& link, const ByteReader& request);
    void OnSelectServer(Link& link, const ByteReader& request);
    void OnGameServerLogin(Link& link, const ByteReader& request);
    void OnCreateRole(Link& link, const ByteReader& request);
    void OnDeleteRole(Link& link, const ByteReader& request);
    void OnEnterGame(Link& link, const ByteReader& request);
    void OnEnterScene(Link& link, const ByteReader& request);
    void OnTalk(Link& link, const ByteReader& request);
    void OnPing(Link& link, const ByteReader& request);
    void OnClose(Port port, int connection);

    // The scene's monster as it first enters the scene of the player's map, under its first id.
    SceneObject SceneMonster(const PlayerState& player) const;
    // Whether the objects scenario's two monsters are the fight's too.
    bool ObjectsFought() const;
    // The monsters a town starts the fight with: the scene's monster and, when fought, the
    // objects scenario's two.
    std::vector<TownMonster> TownMonsters(const PlayerState& player, const SceneObject& monster) const;
    Session* GameSession(Link& link);
    bool TicketMatches(const Session& session, const std::string& ticket) const;
    std::string NewTicket() const;
    void Log(const std::string& line) const;
    void LogFault(const char* request, const std::string& fault) const;
    void SendHandOver(Link& link, const ServerEntry& server, const std::string& account);

    PeerSettings settings_;
    PeerServer* server_ = nullptr;
    std::map<int, std::string> loggedIn_;         // login connection -> account
    std::map<std::string, std::string> tickets_;  // account -> its current ticket
    std::map<int, Session> sessions_;             // game connection -> session
    std::set<std::string> enteredBefore_;         // roles that entered the world in this run
    uint32_t nextPlayerId_ = kFirstPlayerId;
    std::atomic<int> entries_{0};
    WalkSequence walks_;
    WorldScenario world_;
    TravelScenario travel_;
    MonsterDeparture departure_;
    FightScenario fight_;
    TraderStall traderStall_{settings_.traderStallKept};
    StallView stalls_{traderStall_};
    StallMarket stallMarket_{traderStall_};
    NpcQuestScenario npcQuests_;
    ItemScenario items_;
    SkillScenario skills_;
    StatusScenario status_;
    StorageFunScenario storageFun_{settings_.npcQuests};
    TradeScenario trade_{settings_.tradePlay};
    ChatScenario chat_;
    GuildScenario guild_{settings_.guild};
    MallScenario mall_{settings_.mall};
    DialScenario dial_{settings_.dial};
};

}  // namespace peer
