/*
 * Plays the server's side of chat, teams, friends, dungeon team and apprenticeship for one sample
 * character. Install binds the request handlers, and Begin, on the scene entry, opens a Play for
 * the connection and sends the greeting. Each handler then takes the same path: read the request
 * strictly, find the Play by connection, check that the request fits that player, count it, and
 * only then change the Play or send an answer. A request that fails on the way ends in Fault, with
 * no count and no answer. The Plays have no lock and belong to the server's thread; the counters
 * are atomic and the fault list has a mutex.
 */
#include "peer/chat_scenario.h"

#include <algorithm>

#include "peer/chat_messages.h"
#include "peer/chat_requests.h"
#include "peer/object_messages.h"
#include "peer/peer_server.h"
#include "peer/social_messages.h"
#include "peer/social_requests.h"
#include "peer/team_requests.h"
#include "peer/title_queue_messages.h"

namespace peer {

namespace {

// The client names 10181 the dungeon team's removal.
constexpr uint16_t kMsgRepetitionRemove = kMsgRepetitionInvite;
// The Trader as his data and the lists tell him.
constexpr uint8_t kTraderLevel = 12;
constexpr uint8_t kTraderProfession = 1;
// Also written for the player himself in PartnerList and for every member that DungeonMember
// builds.
constexpr uint16_t kTraderLine = 1;
constexpr int32_t kTraderHp = 80;
// Team uses it for the player too, who is shown at 100 of 100 beside the Trader's 80 of 100.
constexpr int32_t kTraderMaxHp = 100;
constexpr uint16_t kMasterLevel = 55;
// The master and apprentice list's text and its two numbers; the text in the client's code page
// (GBK), as a server of the zh_cn world sends it: "师德" (the master's standing).
constexpr const char* kListText = "\xCA\xA6\xB5\xC2";
constexpr int32_t kListFirst = 120;
constexpr int32_t kListSecond = 3;
// More than PartnerList ever puts in: its list holds two partners at most.
constexpr int32_t kListClaimed = 7;
// Notices of the master and apprentice answers.
constexpr int32_t kNoticeAbandonMaster = 19;
constexpr int32_t kNoticeAbandonPrentice = 20;

// The values are the operation numbers on the wire, so they may not be renumbered; 1 and 4 have no
// name here.
enum PrenticeOperation : int32_t {
    kInvite = 0,
    kLeaveMaster = 2,
    kLeavePrentice = 3,
    kList = 5,
    kAccept = 6,
    kRefuse = 7
};

// Names of the sample roles are ASCII; a name of other bytes is compared by nobody.
std::u16string Widen(const std::string& name) {
    std::u16string wide;
    // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended where
    // char is signed: 0xCA becomes 0x00CA, not 0xFFCA.
    for (char c : name) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

// Tells whether Widen gives the true text of a name. An empty name counts as ASCII.
bool IsAscii(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Befriend uses this as a template and puts another name over it, so whoever is added, Brute
// included, is shown with the Trader's profession, line and level.
Relation TraderRelation() {
    Relation trader;
    trader.name = kScenarioPlayerName;
    trader.online = 1;
    trader.values[1] = kTraderProfession;
    trader.values[2] = kTraderLine;
    trader.sortKey = kTraderLevel;
    return trader;
}

// Packs the member's extra bytes by hand: the level goes in low byte first, so 30 is 0x1E then
// 0x00, and 300 would be 0x2C then 0x01. State is 0 offline, 1 online, 2 invited. The bytes not
// set here keep RepMember's defaults.
RepMember DungeonMember(const std::string& name, uint16_t level, uint8_t state) {
    RepMember member;
    member.name = name;
    member.extra[0] = static_cast<uint8_t>(level & 0xFF);
    member.extra[1] = static_cast<uint8_t>(level >> 8);
    member.extra[2] = static_cast<uint8_t>(kTraderLine);
    member.extra[5] = kTraderProfession;
    member.extra[6] = state;
    return member;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The server is kept even when the scenario is off, so that Log still has somewhere to write.
// OnTalk is not bound here: it is public, and whoever receives MSG_TALK has to call it.
void ChatScenario::Install(PeerServer& server) {
    server_ = &server;
    if (!On()) return;
    auto bind = [this](void (ChatScenario::*f)(Link&, const ByteReader&)) {
        // The handler holds a bare pointer to this scenario, which therefore has to outlive the
        // server's last call of it and stay at the same address.
        return [this, f](Link& link, const ByteReader& request) { (this->*f)(link, request); };
    };
    server.SetHandler(Port::kGame, kMsgTalkChannel, bind(&ChatScenario::OnTalkChannel));
    server.SetHandler(Port::kGame, kMsgTeam, bind(&ChatScenario::OnTeam));
    // One handler serves the four menu requests and tells them apart by the message type.
    for (uint16_t type : {kMsgTeamDelete, kMsgTeamAppoint, kMsgTeamDisband, kMsgTeamLeave})
        server.SetHandler(Port::kGame, type, bind(&ChatScenario::OnTeamMenu));
    server.SetHandler(Port::kGame, kMsgRelationRequest, bind(&ChatScenario::OnRelationRequest));
    server.SetHandler(Port::kGame, kMsgRelationChange, bind(&ChatScenario::OnRelationChange));
    server.SetHandler(Port::kGame, kMsgRelationResponse, bind(&ChatScenario::OnRelationResponse));
    server.SetHandler(Port::kGame, kMsgRepetitionInviteOk, bind(&ChatScenario::OnDungeonInvitation));
    server.SetHandler(Port::kGame, kMsgRepetitionRemove, bind(&ChatScenario::OnDungeonRemoval));
    server.SetHandler(Port::kGame, kMsgPrentice, bind(&ChatScenario::OnPrentice));
}

void ChatScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

// The line is logged before the lock is taken, so the mutex is never held during a call into the
// server. The kept text lacks the "bad request: " prefix of the logged one. Returning void lets
// handlers write "return Fault(...)" and leave in one step.
void ChatScenario::Fault(const char* request, const std::string& fault) {
    Log(std::string("bad request: ") + request + ": " + fault);
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(std::string(request) + ": " + fault);
}

std::vector<std::string> ChatScenario::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

// Builds the whole team anew each time and drops the names in `without`; a name that matches
// nobody changes nothing. Without "Sleeper", three are left: the player, the Trader and the
// newcomer. The player's level is always sent as 1, whatever his Play holds.
std::vector<uint8_t> ChatScenario::DungeonTeam(const std::string& player,
                                               const std::vector<std::string>& without) {
    std::vector<RepMember> members;
    for (const RepMember& member :
         {DungeonMember(player, 1, 1), DungeonMember(kScenarioPlayerName, kTraderLevel, 1),
          DungeonMember(kSleeperName, 30, 0), DungeonMember(kNewcomerName, 8, 2)})
        if (!Holds(without, member.name)) members.push_back(member);
    return RepetitionReflash(members);
}

std::vector<std::vector<uint8_t>> ChatScenario::Greeting(const std::string& player) {
    Relation enemy;
    enemy.name = kEnemyName;
    // The order matters: the enemy list goes before the enemy's local line, so the client knows
    // him as an enemy when he speaks, and the team's members go before the message that names one
    // of them leader.
    return {SaidBy(kHeraldId, kWorldChannel, kHeraldName, kWorldWords),
            SaidBy(0, kGmCallChannel, u"GM", kGmWords),
            RelationAll(kEnemyList, {enemy}),
            SaidBy(kEnemyId, kLocalChannel, Widen(kEnemyName), u"You will not pass."),
            SaidWithLengthsPastText(kHeraldId, kWorldChannel, kHeraldName, u"Hm.", kLengthsPastText),
            DungeonTeam(player),
            RepetitionReplaceLeader(player),
            DungeonTeamEntered(),
            DungeonFight()};
}

std::vector<uint8_t> ChatScenario::DungeonFight() {
    return RepetitionFightInfo(kDungeonSeconds, 1, {0, 0, 0, 0});
}

std::vector<uint8_t> ChatScenario::DungeonTeamEntered() {
    return RepetitionSyn(RepSync{.dungeon = kDungeonId, .second = kDungeonRoom, .state = kInDungeon});
}

std::vector<uint8_t> ChatScenario::TraderAsksFriendship() { return RelationResponse(kScenarioPlayerName, 1); }

std::vector<uint8_t> ChatScenario::TraderInvitesApprentice(const std::string& player) {
    return Prentice(kInvite, kScenarioPlayerName, player);
}

std::vector<std::vector<uint8_t>> ChatScenario::PrenticeNotices(const std::string& name) {
    std::vector<std::vector<uint8_t>> notices;
    // Both ends are included, which gives 15 notices, and the number sent with each is ten times
    // its code (80 for 8, 220 for 22), so a shown number can be traced back to its notice. With
    // the unknown one added the result holds 16 messages.
    for (int32_t code = kFirstNotice; code <= kLastNotice; ++code)
        notices.push_back(PrenticeNotice(code, code * 10, name));
    notices.push_back(PrenticeNotice(kUnknownNotice, 1, name));
    return notices;
}

// Has to run before any request of the connection, since the handlers fault without a Play.
void ChatScenario::Begin(Link& link, const PlayerState& player) {
    if (!On()) return;
    Play play;
    play.player = player.serverId;
    play.name = player.role.name;
    play.mapIndex = player.mapIndex;
    play.x = player.x;
    play.z = player.z;
    play.level = player.role.level;
    play.profession = player.role.profession;
    // A second entry on the same connection replaces the Play, so the team, the lists, the master
    // and the Trader's first answer all start afresh.
    plays_[link.Id()] = play;
    for (auto& message : Greeting(play.name)) link.Send(std::move(message));
}

// Any pointer got from PlayOf for this connection is dead afterwards. A connection without a Play
// is no error.
void ChatScenario::Forget(int connection) { plays_.erase(connection); }

// Null until Begin has run for the connection. The pointer leads into the map and, as std::map
// does not move its elements, stays valid while other connections come and go.
ChatScenario::Play* ChatScenario::PlayOf(const Link& link) {
    const auto found = plays_.find(link.Id());
    return found == plays_.end() ? nullptr : &found->second;
}

void ChatScenario::OnTalk(Link& link, const ByteReader& request) {
    std::string fault;
    const auto line = ReadSaidLine(request, &fault);
    if (!line) return Fault("MSG_TALK", fault);
    Play* play = PlayOf(link);
    if (!play) return Fault("MSG_TALK", "a line before the scene entry");
    // The speaker's id must match in every case, but the name is compared only when it is ASCII.
    // Widen makes one unit of each byte, so a two-byte GBK character would become two units and
    // never equal the text the client sent.
    if (line->speaker != play->player || (IsAscii(play->name) && line->speakerName != Widen(play->name)))
        return Fault("MSG_TALK",
                     "a line of speaker " + std::to_string(line->speaker) + " is not the player's");
    ++lines_;
    // A copy of the request's bytes, so the echo carries the player's text and name lengths
    // unchanged; only byte 12, the channel, may be altered below.
    std::vector<uint8_t> echo = request.Bytes();
    // The addressee hears the whisper; the sender sees it as sent.
    if (line->channel == kWhisperChannel) echo[12] = kOwnWhisperEcho;
    Log("chat: line " + std::to_string(lines_.load()) + " on channel " + std::to_string(line->channel) +
        " echoed");
    link.Send(std::move(echo));
    // The Trader answers once per scene entry, and after the echo, so the player sees his own line
    // first.
    if (play->answered) return;
    play->answered = true;
    link.Send(SaidBy(kScenarioPlayerId, kLocalChannel, Widen(kScenarioPlayerName), kTraderSays));
    link.Send(SaidBy(kScenarioPlayerId, kWhisperChannel, Widen(kScenarioPlayerName), kTraderWhispers,
                     Widen(play->name)));
}

void ChatScenario::OnTalkChannel(Link& link, const ByteReader& request) {
    std::string fault;
    const auto mask = ReadTalkChannel(request, &fault);
    if (!mask) return Fault("MSG_TALK_CHANNEL", fault);
    if (!PlayOf(link)) return Fault("MSG_TALK_CHANNEL", "a mask before the scene entry");
    ++maskChanges_;
    // Only recorded: nothing is sent back, and the echo and the Trader's lines are not filtered by
    // it.
    lastMask_ = *mask;
    Log("chat: receive mask " + std::to_string(*mask));
}

// Who leads is told by the order of the records alone, the leader first. It is not kept in the
// Play, so each caller has to pass it.
std::vector<uint8_t> ChatScenario::Team(const Play& play, bool traderLeads) const {
    TeamRecord own;
    own.id = static_cast<int32_t>(play.player);
    own.values = {kTraderMaxHp, kTraderMaxHp, play.level};
    own.profession = play.profession;
    own.name = play.name;
    own.mapId = static_cast<int16_t>(play.mapIndex);
    own.position = {0, play.x, play.z};
    TeamRecord trader;
    trader.id = static_cast<int32_t>(kScenarioPlayerId);
    trader.values = {kTraderHp, kTraderMaxHp, kTraderLevel};
    trader.profession = kTraderProfession;
    trader.name = kScenarioPlayerName;
    trader.mapId = static_cast<int16_t>(play.mapIndex);
    // Two units away from the player along both axes, on the same map, so that the two positions
    // differ: a player at (10, 20) has the Trader at (12, 22).
    trader.position = {0, play.x + 2, play.z + 2};
    return traderLeads ? TeamReflash({trader, own}) : TeamReflash({own, trader});
}

void ChatScenario::OnTeam(Link& link, const ByteReader& request) {
    std::string fault;
    const auto team = ReadTeamRequest(request, kMsgTeam, &fault);
    if (!team) return Fault("MSG_TEAM", fault);
    Play* play = PlayOf(link);
    if (!play || team->id != static_cast<int32_t>(play->player) || team->first != play->name)
        return Fault("MSG_TEAM", "invitation by " + std::to_string(team->id) + " '" + team->first +
                                     "' is not the player's");
    // Counted before the name is looked at, so an invitation of an unknown name raises the count
    // although it gets no answer.
    ++teamInvitations_;
    if (team->second != kScenarioPlayerName)
        return Log("chat: nobody called '" + team->second + "' to invite");
    play->inTeam = true;
    Log("chat: the Trader joins the player's team");
    // The player leads after every invitation, even if the Trader had been appointed before.
    link.Send(Team(*play, false));
}

void ChatScenario::OnTeamMenu(Link& link, const ByteReader& request) {
    std::string fault;
    // The request's own type is passed as the expected one, because this handler is bound to four
    // types.
    const auto team = ReadTeamRequest(request, request.Type(), &fault);
    if (!team) return Fault("team menu", fault);
    Play* play = PlayOf(link);
    if (!play || team->id != static_cast<int32_t>(play->player))
        return Fault("team menu", "request " + std::to_string(team->type) + " by " +
                                      std::to_string(team->id) + " is not the player's");
    ++teamMenuRequests_;
    // Outside a team the request is still counted, but only logged.
    if (!play->inTeam) return Log("chat: team request " + std::to_string(team->type) + " outside a team");
    if (team->type == kMsgTeamAppoint && team->second == kScenarioPlayerName) {
        Log("chat: the Trader leads the team");
        return link.Send(Team(*play, true));
    }
    if (team->type == kMsgTeamAppoint) return Log("chat: nobody called '" + team->second + "' to appoint");
    if (team->type == kMsgTeamDelete && team->second != kScenarioPlayerName)
        return Log("chat: nobody called '" + team->second + "' to remove");
    // A team of two ends with any of the others.
    play->inTeam = false;
    Log("chat: the team ends by request " + std::to_string(team->type));
    link.Send(TeamDestroy());
}

// Any list value other than kFriendList means the enemies. A name already there is answered with
// code 0 and not added twice. The greeting's enemy is not in `enemies`, so a first request to make
// Brute an enemy adds him like a new one.
void ChatScenario::Befriend(Link& link, Play& play, const std::string& name, uint8_t list) {
    std::vector<std::string>& names = list == kFriendList ? play.friends : play.enemies;
    if (Holds(names, name)) {
        Log("chat: '" + name + "' is on the list already");
        return link.Send(RelationRequestAnswer(name, 0));
    }
    names.push_back(name);
    Relation relation = TraderRelation();
    relation.name = name;
    Log("chat: '" + name + "' added to list " + std::to_string(list));
    link.Send(RelationAdded(relation, list));
}

void ChatScenario::OnRelationRequest(Link& link, const ByteReader& request) {
    std::string fault;
    const auto asked = ReadRelationRequest(request, &fault);
    if (!asked) return Fault("MSG_RELATION_REQUEST", fault);
    Play* play = PlayOf(link);
    if (!play || asked->ownName != play->name || asked->targetName == play->name)
        return Fault("MSG_RELATION_REQUEST", "'" + asked->ownName + "' asks '" + asked->targetName +
                                                 "'; not the player asking another");
    ++relationRequests_;
    if (asked->targetName != kScenarioPlayerName && asked->targetName != kEnemyName) {
        Log("chat: nobody called '" + asked->targetName + "'");
        // 255 is the answer for a name nobody bears, as against 0 in Befriend for a name already
        // listed.
        return link.Send(RelationRequestAnswer(asked->targetName, 255));
    }
    Befriend(link, *play, asked->targetName, asked->flag);
}

// Changes only the server's copy and sends nothing, whether or not the name was found. A removed
// name can be added again by a later request.
void ChatScenario::OnRelationChange(Link& link, const ByteReader& request) {
    std::string fault;
    const auto change = ReadRelationChange(request, &fault);
    if (!change) return Fault("MSG_RELATION_CHANGE", fault);
    Play* play = PlayOf(link);
    if (!play) return Fault("MSG_RELATION_CHANGE", "a removal before the scene entry");
    ++relationChanges_;
    std::vector<std::string>& names = change->flag == kFriendList ? play->friends : play->enemies;
    const auto found = std::find(names.begin(), names.end(), change->name);
    if (found == names.end()) return Log("chat: '" + change->name + "' is not on the list to remove");
    names.erase(found);
    Log("chat: '" + change->name + "' removed from list " + std::to_string(change->flag));
}

void ChatScenario::OnRelationResponse(Link& link, const ByteReader& request) {
    std::string fault;
    const auto answer = ReadRelationResponse(request, &fault);
    if (!answer) return Fault("MSG_RELATION_RESPONSE", fault);
    Play* play = PlayOf(link);
    if (!play) return Fault("MSG_RELATION_RESPONSE", "an answer before the scene entry");
    ++relationResponses_;
    Log("chat: '" + answer->name + "' answered " + std::to_string(answer->flag));
    // Only a flag of 1 naming the Trader makes a friend; any other answer is counted and logged.
    // If he is a friend already, Befriend sends its code 0 instead of a second entry.
    if (answer->flag == 1 && answer->name == kScenarioPlayerName)
        Befriend(link, *play, answer->name, kFriendList);
}

void ChatScenario::OnDungeonInvitation(Link& link, const ByteReader& request) {
    std::string fault;
    const auto invite = ReadRepetitionInviteOk(request, &fault);
    if (!invite) return Fault("_MSG_REPETITION_INVITE_OK", fault);
    Play* play = PlayOf(link);
    if (!play || invite->name.empty() || invite->name == play->name)
        return Fault("_MSG_REPETITION_INVITE_OK", "invitation of '" + invite->name + "' is not of another");
    // The values to match are those DungeonTeamEntered sent in the greeting, so the two have to
    // change together.
    if (invite->queueId != kDungeonId || invite->room != kDungeonRoom)
        return Fault("_MSG_REPETITION_INVITE_OK",
                     "invitation into dungeon " + std::to_string(invite->queueId) + " room " +
                         std::to_string(invite->room) + " is not into the team's");
    ++dungeonInvitations_;
    Log("chat: '" + invite->name + "' invited to the dungeon team");
    // Sends the one new member, not the whole team. The name is not kept, so a list sent by a
    // later removal does not contain it.
    link.Send(RepetitionMember(invite->name));
}

void ChatScenario::OnDungeonRemoval(Link& link, const ByteReader& request) {
    std::string fault;
    const auto name = ReadRepetitionInvite(request, &fault);
    if (!name) return Fault("_MSG_REPETITION_REMOVE", fault);
    Play* play = PlayOf(link);
    if (!play || name->empty() || *name == play->name)
        return Fault("_MSG_REPETITION_REMOVE", "removal of '" + *name + "' is not of another");
    ++dungeonRemovals_;
    // Removals add up over the Play: after "Sleeper" and then "Newcomer", the list sent holds the
    // player and the Trader only.
    play->dungeonRemoved.push_back(*name);
    Log("chat: '" + *name + "' removed from the dungeon team");
    link.Send(DungeonTeam(play->name, play->dungeonRemoved));
}

// The answer follows the master: with none, an empty list and a blank master; with Sage, the
// player and the Trader as fellows; with the Trader, the player alone.
std::vector<uint8_t> ChatScenario::PartnerList(const Play& play) const {
    if (play.master.empty()) return PrenticeList({}, Partner{}, kListText, kListFirst, kListSecond);
    const bool sage = play.master == kMasterName;
    const Partner master = sage ? Partner{kMasterName, 0, kMasterLevel, 0}
                                : Partner{kScenarioPlayerName, kTraderLine, kTraderLevel, 1};
    std::vector<Partner> partners = {Partner{play.name, kTraderLine, play.level, 1}};
    if (sage) partners.push_back(Partner{kScenarioPlayerName, kTraderLine, kTraderLevel, 1});
    // Every second answer claims more partners than the message holds.
    const bool claimSeven = play.listAnswers % 2 == 1;
    // The parity comes from `listAnswers`, which only list requests raise. The first request finds
    // 0 and gets the true count; the second finds 1 and claims seven over two partners. A list
    // sent after an acceptance uses the parity as it stands then.
    return PrenticeList(partners, master, kListText, kListFirst, kListSecond,
                        claimSeven ? std::optional<int32_t>(kListClaimed) : std::nullopt);
}

void ChatScenario::OnPrentice(Link& link, const ByteReader& request) {
    std::string fault;
    const auto asked = ReadPrenticeRequest(request, &fault);
    if (!asked) return Fault("MSG_PRENTICE", fault);
    Play* play = PlayOf(link);
    if (!play) return Fault("MSG_PRENTICE", "a request before the scene entry");
    const std::string names = "'" + asked->first + "', '" + asked->second + "'";
    // Checks the names before anything is counted or changed. A list request or leaving the master
    // must name nobody; an invitation or leaving an apprentice must name the player first and
    // somebody second.
    switch (asked->operation) {
        case kList:
        case kLeaveMaster:
            if (!asked->first.empty() || !asked->second.empty())
                return Fault("MSG_PRENTICE",
                             "operation " + std::to_string(asked->operation) + " names " + names);
            break;
        case kInvite:
        case kLeavePrentice:
            if (asked->first != play->name || asked->second.empty())
                return Fault("MSG_PRENTICE", "operation " + std::to_string(asked->operation) + " names " +
                                                 names + "; not the player and another");
            break;
        default:  // an answer to the Trader's invitation: his record sent back
            if (asked->first != kScenarioPlayerName || asked->second != play->name)
                return Fault("MSG_PRENTICE", "answer " + std::to_string(asked->operation) + " names " +
                                                 names + "; not the Trader's invitation");
    }
    if (asked->operation == kList) {
        ++listRequests_;
        Log("chat: master and apprentice list asked");
        link.Send(PartnerList(*play));
        // Raised after the list is built, so that the first answer is the true one.
        ++play->listAnswers;
        return;
    }
    // List requests have returned above and are counted apart. An invitation or a refusal ends
    // with this count and the log line; nothing is sent for it.
    ++prenticeRequests_;
    Log("chat: master and apprentice operation " + std::to_string(asked->operation) + " with " + names);
    if (asked->operation == kAccept) {
        play->master = kScenarioPlayerName;
        link.Send(PartnerList(*play));
    } else if (asked->operation == kLeaveMaster) {
        // An empty master is what PartnerList takes for having none, so it has to be cleared
        // before the list is built. Leaving twice is accepted and sends the same two messages
        // again.
        play->master.clear();
        link.Send(PrenticeNotice(kNoticeAbandonMaster, 0, ""));
        link.Send(PartnerList(*play));
    } else if (asked->operation == kLeavePrentice) {
        // Only the notice is sent; the Play keeps no apprentices, so there is nothing to change.
        link.Send(PrenticeNotice(kNoticeAbandonPrentice, 0, asked->second));
    }
}

}  // namespace peer
