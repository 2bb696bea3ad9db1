/*
 * Keeps one guild per game connection and answers the guild window's requests from it. Install
 * registers the handlers, Begin creates a connection's guild and sends the greeting, and Forget
 * drops it. A handler parses the request, finds the guild, checks the asker and the rights, and
 * only then counts the request and changes the members or sends an answer. Duties are read from
 * the stored member list alone, so a hand-over, removal or dissolution decides what later requests
 * may do. The guilds are used without a lock, which ties the handlers, Begin and Forget to one
 * thread.
 */
#include "peer/guild_scenario.h"

#include <algorithm>

#include "peer/object_messages.h"
#include "peer/peer_server.h"
#include "peer/social_requests.h"
#include "peer/status_requests.h"
#include "peer/team_messages.h"

namespace peer {

namespace {

// Also the floor for demotions: OnDuty refuses to go below it, so a stored duty never becomes 0,
// the value OwnDuty returns when the player has no row.
constexpr uint8_t kLowestDuty = 1;
// A member's line while online; -1 offline.
constexpr int8_t kLine = 1;
constexpr int8_t kOffline = -1;
// The rights a removal needs: a duty of at least this, above the member's.
constexpr uint8_t kRemovingDuty = 4;

// The duties that may change another member's duty or set the proclamation. Removal has its own
// lower threshold, and dissolution needs the chair itself, so neither goes through here.
bool Manages(uint8_t duty) { return duty == GuildScenario::kAssistant || duty == GuildScenario::kChairman; }

}  // namespace

void GuildScenario::Install(PeerServer& server, Handler targetQueries) {
    // Stored before the switch is tested, so Log reaches the server even when the scenario is off
    // and registers no handlers.
    server_ = &server;
    if (!on_) return;
    targetQueries_ = std::move(targetQueries);
    // Wraps a member function as a handler. The closure holds the bare this pointer, so the
    // scenario must stay alive at the same address for as long as the server can call its
    // handlers.
    auto bind = [this](void (GuildScenario::*f)(Link&, const ByteReader&)) {
        return [this, f](Link& link, const ByteReader& request) { (this->*f)(link, request); };
    };
    // The target window's queries share this message type, so OnTeamInfo receives them too and
    // passes them on to targetQueries_.
    server.SetHandler(Port::kGame, kMsgTeamInfo, bind(&GuildScenario::OnTeamInfo));
    server.SetHandler(Port::kGame, kMsgConsortiaDuty, bind(&GuildScenario::OnDuty));
    server.SetHandler(Port::kGame, kMsgConsortiaMemberDel, bind(&GuildScenario::OnMemberDel));
    server.SetHandler(Port::kGame, kMsgConsortiaText, bind(&GuildScenario::OnText));
    server.SetHandler(Port::kGame, kMsgConsortiaInvite, bind(&GuildScenario::OnInvite));
    server.SetHandler(Port::kGame, kMsgConsortiaDismiss, bind(&GuildScenario::OnDismiss));
}

// Only the player's row depends on the argument. Rows are looked up by name and the first match
// wins, so names must differ: a player named like one of the fixed members would hide that
// member's row.
std::vector<GuildMember> GuildScenario::Members(const PlayerState& player) {
    GuildMember own;
    own.name = player.role.name;
    own.online = kLine;
    own.duty = kChairman;
    own.level = player.role.level;
    own.profession = player.role.profession;
    own.money = player.money;
    return {own,
            {kAssistantName, kLine, kAssistant, 30, 2, 0, 40, 900},
            {kScenarioPlayerName, kLine, 4, 12, 1, 0, 20, 500},
            {kSleeperName, kOffline, kLowestDuty, 8, 3, 1440, 0, 10},
            {kLatecomerName, kOffline, 2, 15, 1, 59, 5, 120}};
}

// Built afresh from constants on each call. A proclamation accepted by OnText is not written back,
// so the next greeting tells this text again.
GuildInfo GuildScenario::Info() {
    GuildInfo guild;
    guild.name = kGuildName;
    guild.proclamation = "Forge on";
    guild.funds = 12000;
    guild.bijou = 80;
    guild.level = 2;
    guild.memberLimit = 50;
    guild.fundsLimit = 100000;
    guild.bijouLimit = 1000;
    guild.altarLimit = 4;
    guild.worshipBonus = 0.5f;
    guild.buildings = {{1, 2}, {2, 1}};
    return guild;
}

std::vector<GuildBuildingValue> GuildScenario::Offerings() { return {{1, 30}, {2, 0}}; }

// Only builds the messages, in sending order; Begin sends them. The member list is the initial
// one, not a connection's stored list.
std::vector<std::vector<uint8_t>> GuildScenario::Greeting(const PlayerState& player) {
    // The player's guild label first, as the server tells it on every entry, then the guild.
    return {CdInfo({player.serverId, kGuildName, 1, 0, kChairman, 0}), ConsortiaBaseInfo(Info()),
            AltarInfo(Offerings()), ConsortiaMemberList(Members(player), true)};
}

void GuildScenario::Begin(Link& link, const PlayerState& player) {
    if (!on_) return;
    // Replaces any guild already kept for this connection, so entering the scene again restores
    // the full member list and the player's chair, even after removals or a dissolution.
    guilds_[link.Id()] = Guild{player.serverId, player.role.name, Members(player)};
    for (auto& message : Greeting(player)) link.Send(message);
}

// Erasing an id without a guild does nothing, so this also suits connections that never reached
// Begin.
void GuildScenario::Forget(int connection) { guilds_.erase(connection); }

std::vector<std::string> GuildScenario::Faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

// Refused requests end here: the fault is logged and recorded, nothing is sent, and the handler
// returns before its counter or the members change. Logging comes before the lock, so the mutex is
// held only for the append.
void GuildScenario::Fault(const char* request, const std::string& fault) {
    Log(std::string("bad request: ") + request + ": " + fault);
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(std::string(request) + ": " + fault);
}

void GuildScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

// Null before Begin and after Forget. The pointer stays good until the entry is erased, since
// adding other connections to a std::map does not move its elements.
GuildScenario::Guild* GuildScenario::GuildOf(const Link& link) {
    const auto found = guilds_.find(link.Id());
    return found == guilds_.end() ? nullptr : &found->second;
}

// Exact match on the name, null when there is none. The result points into the members vector, so
// erasing or adding rows invalidates it.
GuildMember* GuildScenario::Member(Guild& guild, const std::string& name) {
    const auto found = std::find_if(guild.members.begin(), guild.members.end(),
                                    [&](const GuildMember& member) { return member.name == name; });
    return found == guild.members.end() ? nullptr : &*found;
}

// Gives 0 when the player has no row, as after a dissolution. That fails each rights check: 0 does
// not manage, is below kRemovingDuty and is not the chair.
uint8_t GuildScenario::OwnDuty(Guild& guild) {
    const GuildMember* own = Member(guild, guild.name);
    return own ? own->duty : 0;
}

void GuildScenario::OnTeamInfo(Link& link, const ByteReader& request) {
    std::string fault;
    const auto query = ReadTeamInfoQuery(request, &fault);
    if (!query) return Fault("MSG_TEAMINFO", fault);
    // Decided before the guild is looked up, so a target window's query needs no guild. The
    // handler gets the original request and parses it again itself.
    if (query->asker == kTargetWindowAsks) {
        if (targetQueries_) return targetQueries_(link, request);
        return Fault("MSG_TEAMINFO", "a target window's query without the target play");
    }
    Guild* guild = GuildOf(link);
    if (!guild || query->name == guild->name || !Member(*guild, query->name))
        return Fault("MSG_TEAMINFO", "the guild window asks after '" + query->name + "', no other member");
    ++teamQueries_;
    Log("guild: team query about '" + query->name + "': in no team");
    link.Send(TeamInfo(kGuildWindowAsks, 0, 0));
}

void GuildScenario::OnDuty(Link& link, const ByteReader& request) {
    std::string fault;
    const auto change = ReadConsortiaDuty(request, &fault);
    if (!change) return Fault("MSG_CONSORTIA_DUTY", fault);
    Guild* guild = GuildOf(link);
    if (!guild || change->playerName != guild->name)
        return Fault("MSG_CONSORTIA_DUTY", "asked by '" + change->playerName + "', not the player");
    // The player's own name is turned into null, so an attempt to change one's own duty is refused
    // just like an unknown name.
    GuildMember* member = change->memberName == guild->name ? nullptr : Member(*guild, change->memberName);
    if (!member) return Fault("MSG_CONSORTIA_DUTY", "'" + change->memberName + "' is no other member");
    const int own = OwnDuty(*guild);
    const int duty = change->duty;
    const int was = member->duty;
    // The chair may pass to a member of any duty in one jump, for example from 2 straight to 6;
    // other changes move by a single step.
    const bool handOver = duty == kChairman && own == kChairman;
    // The member must still rank below the promoter afterwards. A chairman (6) can raise 4 to 5,
    // while 5 to 6 counts only as a hand-over; an assistant (5) can raise 3 to 4 but not 4 to 5.
    const bool promotion = duty == was + 1 && Manages(static_cast<uint8_t>(own)) && was <= own - 2;
    const bool demotion =
        duty == was - 1 && Manages(static_cast<uint8_t>(own)) && was < own && was != kLowestDuty;
    if (!handOver && !promotion && !demotion)
        return Fault("MSG_CONSORTIA_DUTY", "duty " + std::to_string(duty) + " for '" + member->name +
                                               "' of duty " + std::to_string(was) +
                                               " exceeds the rights of duty " + std::to_string(own));
    ++dutyChanges_;
    member->duty = static_cast<uint8_t>(duty);
    Log("guild: '" + member->name + "' now of duty " + std::to_string(duty));
    link.Send(ConsortiaDuty(member->name, static_cast<int8_t>(duty)));
    if (handOver) {
        // The row must exist, because own was read from it as kChairman. Demoting the player here
        // keeps the guild at one chairman, and from now on OwnDuty gives 5.
        Member(*guild, guild->name)->duty = kAssistant;
        link.Send(ConsortiaDuty(guild->name, static_cast<int8_t>(kAssistant)));
    }
}

void GuildScenario::OnMemberDel(Link& link, const ByteReader& request) {
    std::string fault;
    const auto removal = ReadConsortiaMemberDel(request, &fault);
    if (!removal) return Fault("MSG_CONSORTIA_MEMBER_DEL", fault);
    Guild* guild = GuildOf(link);
    // The guild keeps the id unsigned and the request carries it signed; the cast compares the
    // same 32 bits.
    if (!guild || removal->playerId != static_cast<int32_t>(guild->player))
        return Fault("MSG_CONSORTIA_MEMBER_DEL",
                     "asked by " + std::to_string(removal->playerId) + ", not the player");
    GuildMember* member = removal->memberName == guild->name ? nullptr : Member(*guild, removal->memberName);
    if (!member) return Fault("MSG_CONSORTIA_MEMBER_DEL", "'" + removal->memberName + "' is no other member");
    const uint8_t own = OwnDuty(*guild);
    // Rank must be strictly higher. As chairman (6) the player can remove the assistant (5), but
    // after handing over the chair both are 5 and the removal is refused.
    if (own < kRemovingDuty || member->duty >= own)
        return Fault("MSG_CONSORTIA_MEMBER_DEL", "'" + member->name + "' of duty " +
                                                     std::to_string(member->duty) +
                                                     " is beyond the rights of duty " + std::to_string(own));
    ++removals_;
    // Copied because member points into the vector that erase_if is about to shift; the
    // comparison, the log line and the answer still need the name afterwards.
    const std::string name = member->name;
    std::erase_if(guild->members, [&](const GuildMember& m) { return m.name == name; });
    Log("guild: '" + name + "' removed");
    link.Send(ConsortiaMemberDel(name));
}

void GuildScenario::OnText(Link& link, const ByteReader& request) {
    std::string fault;
    const auto proclamation = ReadConsortiaText(request, &fault);
    if (!proclamation) return Fault("MSG_CONSORTIA_TEXT", fault);
    Guild* guild = GuildOf(link);
    if (!guild || proclamation->playerId != static_cast<int32_t>(guild->player))
        return Fault("MSG_CONSORTIA_TEXT",
                     "asked by " + std::to_string(proclamation->playerId) + ", not the player");
    if (!Manages(OwnDuty(*guild)))
        return Fault("MSG_CONSORTIA_TEXT", "a proclamation by duty " + std::to_string(OwnDuty(*guild)));
    // The limit counts bytes, not characters: 127 pass and 128 are a fault.
    if (proclamation->text.size() > 127)
        return Fault("MSG_CONSORTIA_TEXT",
                     "a proclamation of " + std::to_string(proclamation->text.size()) + " bytes");
    ++proclamations_;
    Log("guild: proclamation '" + proclamation->text + "'");
    link.Send(ConsortiaText(proclamation->text));
}

// Success sends no answer and leaves the member list alone; it shows only in the counter and the
// log.
void GuildScenario::OnInvite(Link& link, const ByteReader& request) {
    std::string fault;
    const auto invitation = ReadConsortiaInvite(request, &fault);
    if (!invitation) return Fault("MSG_CONSORTIA_INVITE", fault);
    Guild* guild = GuildOf(link);
    if (!guild || invitation->playerId != static_cast<int32_t>(guild->player))
        return Fault("MSG_CONSORTIA_INVITE",
                     "asked by " + std::to_string(invitation->playerId) + ", not the player");
    // Checked against the current list, so a removed member can be invited again, while the
    // player's own name is refused as a member's.
    if (invitation->inviteeName.empty() || Member(*guild, invitation->inviteeName))
        return Fault("MSG_CONSORTIA_INVITE", "'" + invitation->inviteeName + "' is nobody outside the guild");
    if (invitation->guildName != kGuildName)
        return Fault("MSG_CONSORTIA_INVITE", "guild name '" + invitation->guildName + "' is not the guild's");
    ++invitations_;
    Log("guild: invitation of '" + invitation->inviteeName + "'");
}

void GuildScenario::OnDismiss(Link& link, const ByteReader& request) {
    std::string fault;
    const auto name = ReadConsortiaDismiss(request, &fault);
    if (!name) return Fault("MSG_CONSORTIA_DISMISS", fault);
    Guild* guild = GuildOf(link);
    if (!guild || *name != guild->name)
        return Fault("MSG_CONSORTIA_DISMISS", "asked by '" + *name + "', not the player");
    // Stricter than Manages: after a hand-over the player, now an assistant, may still proclaim
    // but no longer dissolve.
    if (OwnDuty(*guild) != kChairman)
        return Fault("MSG_CONSORTIA_DISMISS", "a dissolution by duty " + std::to_string(OwnDuty(*guild)));
    ++dismissals_;
    Log("guild: dissolved by '" + *name + "'");
    // Only the rows go; the connection's guild record stays. A second dissolution therefore still
    // finds the guild but is refused, because OwnDuty now gives 0.
    guild->members.clear();
    link.Send(ConsortiaDismiss(*name));
}

}  // namespace peer
