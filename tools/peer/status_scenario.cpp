/*
 * Plays the server's side of the target, revive, title and queue windows. Install registers the
 * handlers, and Begin stores a Play under the connection's id, without which a handler refuses the
 * request. A handler parses with its strict reader, compares the ids and names with that Play and
 * the one other player, and then either records a fault or raises a counter, logs and in some
 * cases answers. The message builders return bytes for the caller to send. Killed also raises
 * `revivesOwed_`, which OnRevive spends.
 */
#include "peer/status_scenario.h"

#include "peer/byte_writer.h"
#include "peer/combat_messages.h"
#include "peer/message_ids.h"
#include "peer/object_messages.h"
#include "peer/peer_server.h"
#include "peer/social_messages.h"
#include "peer/social_requests.h"
#include "peer/stall_trade_messages.h"
#include "peer/status_requests.h"
#include "peer/team_messages.h"
#include "peer/team_requests.h"

namespace peer {

namespace {

// The team query's answers in turn: (byte 69, byte 70) for not in a team, in a team already,
// leading a team.
constexpr uint8_t kTeamAnswers[3][2] = {{0, 0}, {1, 1}, {1, 0}};
// Added to an index from 0 to 12, this gives the ids 12 to 24, which end just below kHarmfulA at
// 25. A larger kBeneficialStates would run into the harmful ids.
constexpr int32_t kFirstBeneficialState = 12;
constexpr int kBeneficialStates = 13;
// A title of these kinds runs out after its minutes.
constexpr uint8_t kLimitedTitle = 2;
constexpr uint8_t kLimitedTitleToo = 3;

}  // namespace

// The server is remembered even when the scenario is off, so Log still works then. The handlers
// hold `this`, so the scenario must stay alive for as long as the server can call them.
void StatusScenario::Install(PeerServer& server) {
    server_ = &server;
    if (!On()) return;
    // Wraps a member function as a plain callable. The inner lambda copies `this` and `f`, so it
    // does not depend on `bind`, which is gone once Install returns.
    auto bind = [this](void (StatusScenario::*f)(Link&, const ByteReader&)) {
        return [this, f](Link& link, const ByteReader& request) { (this->*f)(link, request); };
    };
    server.SetHandler(Port::kGame, kMsgTeamInfo, bind(&StatusScenario::OnTeamInfo));
    server.SetHandler(Port::kGame, kMsgTeam, bind(&StatusScenario::OnTeam));
    server.SetHandler(Port::kGame, kMsgTrade, bind(&StatusScenario::OnTrade));
    server.SetHandler(Port::kGame, kMsgRelationRequest, bind(&StatusScenario::OnRelationRequest));
    server.SetHandler(Port::kGame, kMsgConsortiaInvite, bind(&StatusScenario::OnGuildInvitation));
    server.SetHandler(Port::kGame, kTargetInfo, bind(&StatusScenario::OnTargetInfo));
    server.SetHandler(Port::kGame, kMsgRevive, bind(&StatusScenario::OnRevive));
    server.SetHandler(Port::kGame, kMsgChangeDesig, bind(&StatusScenario::OnChangeDesig));
    server.SetHandler(Port::kGame, kMsgRepetitionQuit, bind(&StatusScenario::OnQueueQuit));
    server.SetHandler(Port::kGame, kMsgRepetitionApply, bind(&StatusScenario::OnQueueApply));
    server.SetHandler(Port::kGame, kMsgRepetitionConfirm, bind(&StatusScenario::OnQueueConfirm));
}

// Before Install there is no server, and the line is dropped.
void StatusScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

// The line is logged before the lock is taken, so `mutex_` is held just for the push and not while
// the server logs. The result is false on each call; the handlers discard it.
bool StatusScenario::Fault(const char* request, const std::string& fault) {
    Log(std::string("bad request: ") + request + ": " + fault);
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(std::string(request) + ": " + fault);
    return false;
}

// Returns a copy made under the lock, so the caller can walk it while the server's thread goes on
// adding faults.
std::vector<std::string> StatusScenario::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

std::vector<uint8_t> StatusScenario::PlayerStates(uint32_t player) {
    return Status(player, {{kKindFirst, kKindSeconds}, {kKindSecond, kKindSeconds}, {kShortState, 1}});
}

std::vector<uint8_t> StatusScenario::NoStates(uint32_t id) { return Status(id, {}); }

std::vector<int32_t> StatusScenario::MonsterBeneficialStates() {
    std::vector<int32_t> ids;
    for (int i = 0; i < kBeneficialStates; ++i) ids.push_back(kFirstBeneficialState + i);
    return ids;
}

// Fifteen states in one message, each with the value 300: the thirteen beneficial ones first, then
// the two harmful ones.
std::vector<uint8_t> StatusScenario::MonsterStates(uint32_t monster) {
    std::vector<ObjectState> states;
    for (int32_t id : MonsterBeneficialStates()) states.push_back({id, 300});
    states.push_back({kHarmfulA, 300});
    states.push_back({kHarmfulB, 300});
    return Status(monster, states);
}

// The revive is owed from the moment the message is built, not when it is sent, so a quick answer
// from the client already finds it. Call this once for each death that is really sent: two calls
// let two revives through. The count is shared by the whole scenario, not kept per connection.
std::vector<uint8_t> StatusScenario::Killed(uint32_t player, uint32_t killer) {
    ++revivesOwed_;
    DeathReport death;
    death.dead = static_cast<int32_t>(player);
    death.killer = static_cast<int32_t>(killer);
    return Dead(death);
}

// Ids 1 to 4, of which 2, 3 and 4 are of a limited kind. Their minutes differ widely: 1500 is a
// day and an hour, 50000 is 34 days, 17 hours and 20 minutes, and 59 stays under an hour.
// OnChangeDesig takes its owned ids from this list, so a title added here can be worn at once.
std::vector<Title> StatusScenario::Titles() {
    return {{1, 0, 0, 0},
            {kIdentifiedTitle, 0, kLimitedTitle, 1500},
            {3, 1, kLimitedTitleToo, 50000},
            {4, 1, kLimitedTitle, 59}};
}

// The id and name are the constants that the handlers compare requests with, so the player shown
// to the client is the one its requests may name. Health is partial at 80 of 100, while mp is full
// at 60 of 60.
GameData StatusScenario::TargetData(uint16_t map) {
    GameData data;
    data.id = kScenarioPlayerId;
    data.name = kScenarioPlayerName;
    data.sex = 1;
    data.mapIndex = map;
    data.faction = 1;
    data.duty = 1;
    data.playerClass = 1;
    data.level = 12;
    data.hp = kTargetHp;
    data.maxHp = kTargetMaxHp;
    data.mp = data.maxMp = 60;
    return data;
}

// Two messages, to be sent in the order returned: the code first, then the queue's count.
std::vector<std::vector<uint8_t>> StatusScenario::QueueJoined() {
    return {RepetitionCode(kQueueId, 0), RepetitionQueInfo(kQueueId, kQueueWaiting)};
}

// Carries the pair of queue 3 and room 17, which OnQueueApply and OnQueueConfirm expect back.
std::vector<uint8_t> StatusScenario::QueueOffered() { return RepetitionNotice(kQueueId, kQueueRoom); }

std::vector<uint8_t> StatusScenario::QueueReset() { return RepetitionReset(kResetSeconds); }

void StatusScenario::Begin(Link& link, const PlayerState& player, bool withTarget) {
    if (!On()) return;
    // Assignment replaces an earlier entry, so entering again on the same connection starts the
    // team answers from the first one. Revives still owed are not touched.
    plays_[link.Id()] = Play{player.serverId, player.role.name, 0};
    link.Send(DesignateInfo(0, Titles()));
    link.Send(IdentifyDesig(kIdentifiedTitle));
    if (withTarget) link.Send(SynGameData(TargetData(player.mapIndex)));
}

// Erasing an unknown connection does nothing. A pointer from PlayOf for this connection is invalid
// afterwards.
void StatusScenario::Forget(int connection) { plays_.erase(connection); }

// Null means that Begin has not run for this connection or that Forget has removed it. The pointer
// leads into the map and survives the adding of other connections, but not the erasing of its own
// entry.
StatusScenario::Play* StatusScenario::PlayOf(const Link& link) {
    const auto found = plays_.find(link.Id());
    return found == plays_.end() ? nullptr : &found->second;
}

bool StatusScenario::IsOther(const std::string& name) { return name == kScenarioPlayerName; }

void StatusScenario::OnTeamInfo(Link& link, const ByteReader& request) {
    std::string fault;
    const auto query = ReadTeamInfoQuery(request, &fault);
    Play* play = PlayOf(link);
    // The parse result is tested before anything dereferences it, and `fault` has a meaning only
    // in this branch. The cast to void lets a handler without a result return on the same line;
    // the other handlers follow the same pattern.
    if (!query) return void(Fault("MSG_TEAMINFO", fault));
    if (!play || !IsOther(query->name))
        return void(Fault("MSG_TEAMINFO", "asks after '" + query->name + "'"));
    ++teamQueries_;
    // The counter is read before it is raised, so the first three accepted queries on a connection
    // get (0,0), (1,1) and (1,0), and the fourth gets (0,0) again. Refused queries return earlier
    // and do not advance the turn.
    const uint8_t* answer = kTeamAnswers[play->teamAnswers++ % 3];
    Log("status: team query about '" + query->name + "' answered " + std::to_string(answer[0]) + "," +
        std::to_string(answer[1]));
    // The answer goes back to the window that asked.
    link.Send(TeamInfo(query->asker, answer[0], answer[1]));
}

void StatusScenario::OnTeam(Link& link, const ByteReader& request) {
    std::string fault;
    const auto team = ReadTeamRequest(request, kMsgTeam, &fault);
    Play* play = PlayOf(link);
    if (!team) return void(Fault("MSG_TEAM", fault));
    // The inviter must match the connection's player by both id and name. The cast brings the
    // unsigned player id to the signed type the request carries.
    if (!play || team->id != static_cast<int32_t>(play->player) || team->first != play->name ||
        !IsOther(team->second))
        return void(Fault("MSG_TEAM", "invitation of '" + team->second + "' by " + std::to_string(team->id) +
                                          " '" + team->first + "' is not the player's of another"));
    // The invitation is counted and logged, and no message goes back.
    ++teamInvitations_;
    Log("status: team invitation of '" + team->second + "'");
}

void StatusScenario::OnTrade(Link& link, const ByteReader& request) {
    std::string fault;
    const auto trade = ReadTradeRequest(request, &fault);
    Play* play = PlayOf(link);
    if (!trade) return void(Fault("MSG_TRADE", fault));
    // Both sides are matched by id and by name, so a right id with a wrong name is refused.
    if (!play || trade->ownId != static_cast<int32_t>(play->player) || trade->ownName != play->name ||
        trade->targetId != static_cast<int32_t>(kScenarioPlayerId) || !IsOther(trade->targetName))
        return void(Fault("MSG_TRADE", "trade of " + std::to_string(trade->ownId) + " with " +
                                           std::to_string(trade->targetId) + " '" + trade->targetName +
                                           "' is not the player's with another"));
    // Operations 1, 2 and 4 all count here. No trade state is kept, so the count is of requests
    // and not of completed trades.
    ++trades_;
    Log("status: trade operation " + std::to_string(trade->operation) + " with '" + trade->targetName + "'");
}

void StatusScenario::OnRelationRequest(Link& link, const ByteReader& request) {
    std::string fault;
    const auto relation = ReadRelationRequest(request, &fault);
    Play* play = PlayOf(link);
    if (!relation) return void(Fault("MSG_RELATION_REQUEST", fault));
    // Both sides are compared by name here, with no id involved.
    if (!play || relation->ownName != play->name || !IsOther(relation->targetName))
        return void(Fault("MSG_RELATION_REQUEST", "'" + relation->ownName + "' asks '" +
                                                      relation->targetName +
                                                      "'; not the player asking another"));
    ++relationRequests_;
    Log("status: friendship asked of '" + relation->targetName + "'");
}

void StatusScenario::OnGuildInvitation(Link& link, const ByteReader& request) {
    std::string fault;
    const auto invitation = ReadConsortiaInvite(request, &fault);
    Play* play = PlayOf(link);
    if (!invitation) return void(Fault("MSG_CONSORTIA_INVITE", fault));
    // The inviter is compared by id and the invitee by name.
    if (!play || invitation->playerId != static_cast<int32_t>(play->player) ||
        !IsOther(invitation->inviteeName))
        return void(Fault("MSG_CONSORTIA_INVITE", "invitation of '" + invitation->inviteeName + "' by " +
                                                      std::to_string(invitation->playerId) +
                                                      " is not the player's of another"));
    ++guildInvitations_;
    Log("status: guild invitation of '" + invitation->inviteeName + "'");
}

void StatusScenario::OnTargetInfo(Link& link, const ByteReader& request) {
    std::string fault;
    const auto asked = ReadTargetInfoRequest(request, &fault);
    Play* play = PlayOf(link);
    if (!asked) return void(Fault("MSG_TARGETINFO", fault));
    if (!play || asked->ownId != static_cast<int32_t>(play->player) || !IsOther(asked->targetName))
        return void(Fault("MSG_TARGETINFO", "details of '" + asked->targetName + "' asked by " +
                                                std::to_string(asked->ownId) +
                                                "; not the player's of another"));
    ++detailRequests_;
    Log("status: details of '" + asked->targetName + "' answered");
    // The answer is four bytes long, a header with no details after it.
    link.Send(ByteWriter(kTargetInfo, 4).Take());
}

void StatusScenario::OnRevive(Link& link, const ByteReader& request) {
    std::string fault;
    const auto revive = ReadReviveRequest(request, &fault);
    Play* play = PlayOf(link);
    if (!revive) return void(Fault("MSG_REVIVE", fault));
    if (!play || revive->playerId != static_cast<int32_t>(play->player))
        return void(
            Fault("MSG_REVIVE", "revive of " + std::to_string(revive->playerId) + " is not the player's"));
    // Tested last, so a malformed revive or one for another player does not use up a death.
    // Reading and then lowering the count in two steps works because this handler alone lowers it,
    // on the server's thread, while Killed on another thread can only raise it.
    if (revivesOwed_.load() == 0) return void(Fault("MSG_REVIVE", "a revive without a death before it"));
    --revivesOwed_;
    ++revives_;
    // The revive type is logged but not checked, so any value is accepted.
    Log("status: revive of type " + std::to_string(revive->choice));
}

void StatusScenario::OnChangeDesig(Link& link, const ByteReader& request) {
    std::string fault;
    const auto id = ReadChangeDesigRequest(request, &fault);
    if (!id) return void(Fault("_MSG_CHANGE_DESIG", fault));
    if (!PlayOf(link)) return void(Fault("_MSG_CHANGE_DESIG", "a title change outside the world"));
    const std::vector<Title> titles = Titles();
    // Zero hides the title and needs no ownership. With the present list the ids 0 to 4 pass and 5
    // is refused.
    bool owned = *id == 0;
    for (const Title& title : titles) owned = owned || title.id == *id;
    if (!owned) return void(Fault("_MSG_CHANGE_DESIG", "title " + std::to_string(*id) + " is not owned"));
    ++titleChanges_;
    Log("status: title " + std::to_string(*id) + (*id == 0 ? " (hidden)" : " worn"));
    // The id is echoed as the answer. The worn title is not stored, so choosing the same one twice
    // is answered and counted twice.
    link.Send(ChangeDesig(*id));
}

void StatusScenario::OnQueueQuit(Link& link, const ByteReader& request) {
    std::string fault;
    const auto queue = ReadRepetitionQuit(request, &fault);
    if (!queue) return void(Fault("_MSG_REPETITION_QUIT", fault));
    // The queue is matched with the fixed id 3; whether QueueJoined was pushed before is not
    // tracked.
    if (!PlayOf(link) || *queue != kQueueId)
        return void(
            Fault("_MSG_REPETITION_QUIT", "queue " + std::to_string(*queue) + " is not the one joined"));
    ++queueQuits_;
    Log("status: the queue left");
}

void StatusScenario::OnQueueApply(Link& link, const ByteReader& request) {
    std::string fault;
    const auto apply = ReadRepetitionApply(request, &fault);
    if (!apply) return void(Fault("_MSG_REPETITION_APPLY", fault));
    // The answer must repeat the offered queue and room, with 1 for taking the entry and 0 for
    // refusing it. Other values are faults, which is why the log line below can treat anything but
    // 1 as a refusal.
    if (!PlayOf(link) || apply->queueId != kQueueId || apply->room != kQueueRoom ||
        (apply->answer != 0 && apply->answer != 1))
        return void(Fault("_MSG_REPETITION_APPLY", "answer " + std::to_string(apply->answer) + " for queue " +
                                                       std::to_string(apply->queueId) + " room " +
                                                       std::to_string(apply->room) + " is not to the offer"));
    ++queueAnswers_;
    Log(std::string("status: the entry ") + (apply->answer == 1 ? "taken" : "refused"));
}

void StatusScenario::OnQueueConfirm(Link& link, const ByteReader& request) {
    std::string fault;
    const auto confirm = ReadRepetitionConfirm(request, &fault);
    if (!confirm) return void(Fault("_MSG_REPETITION_CONFIRM", fault));
    // The request must name the same queue and room as the offer, although the reset message
    // itself carries just the seconds.
    if (!PlayOf(link) || confirm->queueId != kQueueId || confirm->room != kQueueRoom)
        return void(Fault("_MSG_REPETITION_CONFIRM", "queue " + std::to_string(confirm->queueId) + " room " +
                                                         std::to_string(confirm->room) +
                                                         " is not the offer's"));
    ++queueConfirms_;
    Log("status: the reset confirmed");
}

}  // namespace peer
