#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"
#include "peer/skill_messages.h"
#include "peer/title_queue_messages.h"

namespace peer {

class Link;
class PeerServer;

// The status and target play: on the scene entry the server tells the player its titles (two
// of them limited in time) and identifies one, and, with the objects scenario's player in view,
// that player's data. The player's states, the monster's, the player's death and the dungeon
// queue's offers are pushed when a test or a person chooses (the builders below). Requests of
// the target window's menu, the revive window, the title window and the queue windows are read
// strictly and checked against the world: the team query is answered in turn as not in a team,
// in a team already and leading a team; the details request with the header alone; a title
// change with the id asked for. A revive is expected once per death pushed through `Killed`.
// Runs on the server's thread; the counts and faults may be read from any.
class StatusScenario {
public:
    explicit StatusScenario(bool on) : on_(on) {}
    void Install(PeerServer& server);
    bool On() const { return on_; }
    // The player entered the scene; `withTarget`: the objects scenario's player is in view.
    void Begin(Link& link, const PlayerState& player, bool withTarget);
    void Forget(int connection);

    // The player's states: a kind pair (`kKindFirst` then `kKindSecond`, which replaces it) and
    // one lasting a second; then none.
    static constexpr int32_t kKindFirst = 10;
    static constexpr int32_t kKindSecond = 11;
    static constexpr int32_t kShortState = 12;
    static constexpr uint16_t kKindSeconds = 600;
    static std::vector<uint8_t> PlayerStates(uint32_t player);
    static std::vector<uint8_t> NoStates(uint32_t id);
    // The monster's: thirteen beneficial states, then the harmful `kHarmfulA` and `kHarmfulB`.
    static std::vector<int32_t> MonsterBeneficialStates();
    static constexpr int32_t kHarmfulA = 25;
    static constexpr int32_t kHarmfulB = 26;
    static std::vector<uint8_t> MonsterStates(uint32_t monster);
    // MSG_DEAD naming the player, killed by `killer`; the next revive is the one expected.
    std::vector<uint8_t> Killed(uint32_t player, uint32_t killer);

    // The titles the player owns, none worn at the entry; the one identified.
    static std::vector<Title> Titles();
    static constexpr int32_t kIdentifiedTitle = 2;
    // The objects scenario's player as its data tells it.
    static GameData TargetData(uint16_t map);
    static constexpr int32_t kTargetHp = 80;
    static constexpr int32_t kTargetMaxHp = 100;

    // The dungeon queue: joined (the region's code 0 and the queue's count), the entry offered,
    // and the reset with its seconds.
    static constexpr int32_t kQueueId = 3;
    static constexpr int32_t kQueueRoom = 17;
    static constexpr int32_t kQueueWaiting = 4;
    static constexpr int32_t kResetSeconds = 20;
    static std::vector<std::vector<uint8_t>> QueueJoined();
    static std::vector<uint8_t> QueueOffered();
    static std::vector<uint8_t> QueueReset();

    // Well-formed requests that passed their checks, counted from any thread.
    int TeamQueries() const { return teamQueries_.load(); }
    int TeamInvitations() const { return teamInvitations_.load(); }
    int Trades() const { return trades_.load(); }
    int RelationRequests() const { return relationRequests_.load(); }
    int GuildInvitations() const { return guildInvitations_.load(); }
    int DetailRequests() const { return detailRequests_.load(); }
    int Revives() const { return revives_.load(); }
    int TitleChanges() const { return titleChanges_.load(); }
    int QueueQuits() const { return queueQuits_.load(); }
    int QueueAnswers() const { return queueAnswers_.load(); }
    int QueueConfirms() const { return queueConfirms_.load(); }
    // What was wrong with the others, each a line.
    std::vector<std::string> Faults() const;
    // A team query about the Trader from either window, answered to the window that asked; the
    // guild play hands on the target window's.
    void OnTeamInfo(Link& link, const ByteReader& request);

private:
    struct Play {
        uint32_t player = 0;
        std::string name;
        int teamAnswers = 0;  // team queries answered on this connection
    };

    void OnTeam(Link& link, const ByteReader& request);
    void OnTrade(Link& link, const ByteReader& request);
    void OnRelationRequest(Link& link, const ByteReader& request);
    void OnGuildInvitation(Link& link, const ByteReader& request);
    void OnTargetInfo(Link& link, const ByteReader& request);
    void OnRevive(Link& link, const ByteReader& request);
    void OnChangeDesig(Link& link, const ByteReader& request);
    void OnQueueQuit(Link& link, const ByteReader& request);
    void OnQueueApply(Link& link, const ByteReader& request);
    void OnQueueConfirm(Link& link, const ByteReader& request);

    Play* PlayOf(const Link& link);
    // Whether the named player is one the world holds besides the player itself.
    static bool IsOther(const std::string& name);
    // The request's fault logged and kept; false.
    bool Fault(const char* request, const std::string& fault);
    void Log(const std::string& line) const;

    const bool on_;
    PeerServer* server_ = nullptr;
    std::map<int, Play> plays_;  // game connection -> its play
    std::atomic<int> revivesOwed_{0};
    std::atomic<int> teamQueries_{0};
    std::atomic<int> teamInvitations_{0};
    std::atomic<int> trades_{0};
    std::atomic<int> relationRequests_{0};
    std::atomic<int> guildInvitations_{0};
    std::atomic<int> detailRequests_{0};
    std::atomic<int> revives_{0};
    std::atomic<int> titleChanges_{0};
    std::atomic<int> queueQuits_{0};
    std::atomic<int> queueAnswers_{0};
    std::atomic<int> queueConfirms_{0};
    mutable std::mutex mutex_;  // guards the faults
    std::vector<std::string> faults_;
};

}  // namespace peer
