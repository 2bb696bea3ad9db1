#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"
#include "peer/social_messages.h"

namespace peer {

class Link;
class PeerServer;

// The player's guild, which the player chairs. On the scene entry the server tells the player's
// guild label, makes the guild record (the base information: name, values and buildings), tells
// the player's offerings to the buildings and lists its members: the player, an assistant, the
// Trader and two members offline. The guild window's requests are read strictly and checked
// against the guild as the server keeps it and the player's rights: a team query about a member
// other than the player is answered to the guild window (no member is in a team), a duty change
// within the rights with the member's new duty (a hand-over of the chair also demotes the player
// to assistant), a removal within the rights by the removal, a proclamation by the player's duty
// with the text, an invitation of somebody outside the guild is counted, the chairman's
// dissolution by the dissolution. A request that breaks its layout, names someone else or
// exceeds the rights is a fault left unanswered; with the status play on, the guild invitations
// are read here, where the Trader is a member already. Runs on the server's thread; the counts
// and faults may be read from any.
class GuildScenario {
public:
    using Handler = std::function<void(Link& link, const ByteReader& request)>;

    explicit GuildScenario(bool on) : on_(on) {}
    // Team queries of the target window go to `targetQueries` when one is given.
    void Install(PeerServer& server, Handler targetQueries = nullptr);
    bool On() const { return on_; }
    void Begin(Link& link, const PlayerState& player);
    void Forget(int connection);

    // The duties: 6 chairs the guild, 5 assists, 1 is the lowest.
    static constexpr uint8_t kChairman = 6;
    static constexpr uint8_t kAssistant = 5;
    static constexpr const char* kAssistantName = "Ann";
    static constexpr const char* kSleeperName = "Sleeper";  // offline for a day
    static constexpr const char* kLatecomerName = "Bob";    // offline for 59 minutes
    // The guild as the scene entry lists it, the player's own row first.
    static std::vector<GuildMember> Members(const PlayerState& player);
    static constexpr const char* kGuildName = "Smiths";
    // The guild's values and buildings as the base information tells them: level 2, the two
    // altars of the sample guild data file at levels 2 and 1.
    static GuildInfo Info();
    // The player's offerings to each altar: 30 to the first, none to the second.
    static std::vector<GuildBuildingValue> Offerings();
    // What the scene entry sends: the player's guild label (chairman of the guild), the base
    // information, the altar table, then the member list.
    static std::vector<std::vector<uint8_t>> Greeting(const PlayerState& player);

    // Well-formed requests that passed their checks, counted from any thread.
    int TeamQueries() const { return teamQueries_.load(); }
    int DutyChanges() const { return dutyChanges_.load(); }
    int Removals() const { return removals_.load(); }
    int Proclamations() const { return proclamations_.load(); }
    int Invitations() const { return invitations_.load(); }
    int Dismissals() const { return dismissals_.load(); }
    std::vector<std::string> Faults() const;

private:
    struct Guild {
        uint32_t player = 0;
        std::string name;
        std::vector<GuildMember> members;  // as the server keeps them, the player's among them
    };

    void OnTeamInfo(Link& link, const ByteReader& request);
    void OnDuty(Link& link, const ByteReader& request);
    void OnMemberDel(Link& link, const ByteReader& request);
    void OnText(Link& link, const ByteReader& request);
    void OnInvite(Link& link, const ByteReader& request);
    void OnDismiss(Link& link, const ByteReader& request);

    Guild* GuildOf(const Link& link);
    static GuildMember* Member(Guild& guild, const std::string& name);
    // The player's own duty.
    static uint8_t OwnDuty(Guild& guild);
    void Fault(const char* request, const std::string& fault);
    void Log(const std::string& line) const;

    const bool on_;
    PeerServer* server_ = nullptr;
    Handler targetQueries_;
    std::map<int, Guild> guilds_;  // game connection -> its player's guild
    std::atomic<int> teamQueries_{0};
    std::atomic<int> dutyChanges_{0};
    std::atomic<int> removals_{0};
    std::atomic<int> proclamations_{0};
    std::atomic<int> invitations_{0};
    std::atomic<int> dismissals_{0};
    mutable std::mutex mutex_;  // guards the faults
    std::vector<std::string> faults_;
};

}  // namespace peer
