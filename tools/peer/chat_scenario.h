#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"
#include "peer/status_scenario.h"
#include "peer/team_messages.h"

namespace peer {

class Link;
class PeerServer;

// The chat and social play around the objects scenario's Trader (player 300). On the scene
// entry the server greets with a world line, a game-master call, an enemy list whose one enemy
// then speaks locally, a line whose name lengths run past its text, and the dungeon team in its
// three states (online, offline, invited), led by the player and standing in its dungeon. Every
// line the player says is read strictly, checked to be the player's own and echoed (a whisper as
// the sender's echo, kind 131); after the first, the Trader answers locally and whispers. The
// receive mask, the team invitation (answered with a team of the player and the Trader), the team
// menu's requests, the friend and enemy requests, their removals and answers, the dungeon team's
// invitations and removals and the master and apprentice requests are read strictly and answered
// as a server would. The pushes a test or a person chooses come from the builders below. Runs on
// the server's thread; the counts and faults may be read from any.
class ChatScenario {
public:
    explicit ChatScenario(bool on) : on_(on) {}
    void Install(PeerServer& server);
    bool On() const { return on_; }
    void Begin(Link& link, const PlayerState& player);
    void Forget(int connection);
    // A line the player said, in the world already: checked, recorded and echoed, and after the
    // first the Trader's answers. A line that breaks its layout or is not the player's is a
    // fault and goes unanswered.
    void OnTalk(Link& link, const ByteReader& request);

    // The Trader's answers: a local line (a bubble over him) and a whisper to the player.
    static constexpr const char16_t* kTraderSays = u"Welcome to the market!";
    static constexpr const char16_t* kTraderWhispers = u"Come and see my wares.";
    // The greeting's speakers: the enemy's local line is never shown; the world line and the
    // game-master call always are.
    static constexpr uint32_t kEnemyId = 301;
    static constexpr const char* kEnemyName = "Brute";
    static constexpr uint32_t kHeraldId = 302;
    static constexpr const char16_t* kHeraldName = u"Herald";
    static constexpr const char16_t* kWorldWords = u"The arena opens at dusk.";
    static constexpr const char16_t* kGmWords = u"Server maintenance at midnight.";
    // The line whose two name lengths claim this many units each of a short text.
    static constexpr uint8_t kLengthsPastText = 200;
    // The dungeon team: the player, the Trader online, a sleeper offline, a newcomer invited.
    static constexpr const char* kSleeperName = "Sleeper";
    static constexpr const char* kNewcomerName = "Newcomer";
    static std::vector<uint8_t> DungeonTeam(const std::string& player,
                                            const std::vector<std::string>& without = {});
    // The team has taken the status play's entry offer: it stands in that queue's dungeon and
    // room, in the state of a team inside it (5), which the server tells on an entry as it does
    // on a reconnection. A player invites only from that state; an invitation into another
    // dungeon or room is a fault.
    static constexpr int16_t kDungeonId = StatusScenario::kQueueId;
    static constexpr int16_t kDungeonRoom = StatusScenario::kQueueRoom;
    static constexpr int16_t kInDungeon = 5;
    static std::vector<uint8_t> DungeonTeamEntered();
    // The dungeon's fight as its score panel shows it: an hour left, no score and no kill yet.
    static constexpr int32_t kDungeonSeconds = 3600;
    static std::vector<uint8_t> DungeonFight();
    // Everything the scene entry pushes, in order: the dungeon team's members, the player made
    // its leader, the team's dungeon and state, and last its fight.
    static std::vector<std::vector<uint8_t>> Greeting(const std::string& player);

    // The Trader asks to be the player's friend (the prompt) and invites the player to be his
    // apprentice (the confirmation box).
    static std::vector<uint8_t> TraderAsksFriendship();
    static std::vector<uint8_t> TraderInvitesApprentice(const std::string& player);
    // The player's master and fellows, as the list request is answered; the player's master
    // until he takes the Trader's invitation.
    static constexpr const char* kMasterName = "Sage";
    // Every master and apprentice notice the client knows (8 to 22) and then one it does not.
    static constexpr int32_t kFirstNotice = 8;
    static constexpr int32_t kLastNotice = 22;
    static constexpr int32_t kUnknownNotice = 23;
    static std::vector<std::vector<uint8_t>> PrenticeNotices(const std::string& name);

    // Monster notices about the wolf of the quest-monster table at the region of the
    // quest-region table; speech from the one phrase group.
    static constexpr int32_t kMonsterKey = 101;
    static constexpr int32_t kPlaceKey = 1;
    static constexpr uint16_t kPhraseGroup = 1;

    // Well-formed requests that passed their checks, counted from any thread.
    int Lines() const { return lines_.load(); }
    int MaskChanges() const { return maskChanges_.load(); }
    int LastMask() const { return lastMask_.load(); }
    int TeamInvitations() const { return teamInvitations_.load(); }
    int TeamMenuRequests() const { return teamMenuRequests_.load(); }
    int RelationRequests() const { return relationRequests_.load(); }
    int RelationChanges() const { return relationChanges_.load(); }
    int RelationResponses() const { return relationResponses_.load(); }
    int DungeonInvitations() const { return dungeonInvitations_.load(); }
    int DungeonRemovals() const { return dungeonRemovals_.load(); }
    int ListRequests() const { return listRequests_.load(); }
    int PrenticeRequests() const { return prenticeRequests_.load(); }
    // What was wrong with the others, each a line.
    std::vector<std::string> Faults() const;

private:
    struct Play {
        uint32_t player = 0;
        std::string name;
        uint16_t mapIndex = 0;
        float x = 0, z = 0;
        uint8_t level = 1;
        uint8_t profession = 0;
        bool answered = false;                    // the Trader answered a first line
        bool inTeam = false;                      // with the Trader
        std::vector<std::string> friends;         // as the server keeps them
        std::vector<std::string> enemies;         // besides the greeting's
        std::vector<std::string> dungeonRemoved;  // taken out of the dungeon team
        std::string master = kMasterName;
        int listAnswers = 0;
    };

    void OnTalkChannel(Link& link, const ByteReader& request);
    void OnTeam(Link& link, const ByteReader& request);
    void OnTeamMenu(Link& link, const ByteReader& request);
    void OnRelationRequest(Link& link, const ByteReader& request);
    void OnRelationChange(Link& link, const ByteReader& request);
    void OnRelationResponse(Link& link, const ByteReader& request);
    void OnDungeonInvitation(Link& link, const ByteReader& request);
    void OnDungeonRemoval(Link& link, const ByteReader& request);
    void OnPrentice(Link& link, const ByteReader& request);

    Play* PlayOf(const Link& link);
    std::vector<uint8_t> Team(const Play& play, bool traderLeads) const;
    std::vector<uint8_t> PartnerList(const Play& play) const;
    void Befriend(Link& link, Play& play, const std::string& name, uint8_t list);
    // The request's fault logged and kept.
    void Fault(const char* request, const std::string& fault);
    void Log(const std::string& line) const;

    const bool on_;
    PeerServer* server_ = nullptr;
    std::map<int, Play> plays_;  // game connection -> its play
    std::atomic<int> lines_{0};
    std::atomic<int> maskChanges_{0};
    std::atomic<int> lastMask_{255};
    std::atomic<int> teamInvitations_{0};
    std::atomic<int> teamMenuRequests_{0};
    std::atomic<int> relationRequests_{0};
    std::atomic<int> relationChanges_{0};
    std::atomic<int> relationResponses_{0};
    std::atomic<int> dungeonInvitations_{0};
    std::atomic<int> dungeonRemovals_{0};
    std::atomic<int> listRequests_{0};
    std::atomic<int> prenticeRequests_{0};
    mutable std::mutex mutex_;  // guards the faults
    std::vector<std::string> faults_;
};

}  // namespace peer
