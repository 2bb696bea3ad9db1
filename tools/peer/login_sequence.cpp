/*
 * Plays both the login server and the game server for a client, driven by the requests that
 * arrive. A login ties an account to its connection, the server choice issues a ticket for that
 * account, and the ticket is demanded at game login, world entry and scene entry. Logins and
 * sessions are keyed by connection, tickets by account, while the role list in settings_ is shared
 * by all connections. World entry fills the session's player, which scene entry needs before it
 * shows the surroundings and starts the scenarios. Install connects the handlers and the
 * scenarios' callbacks, so it has to come first.
 */
#include "peer/login_sequence.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "peer/message_ids.h"
#include "peer/world_requests.h"

namespace peer {

namespace {

// Letters, digits, '_' and the bytes of double-byte characters; anything else makes a role name
// illegal.
bool IsLegalName(const std::string& name) {
    // The cast to unsigned char comes first because a plain char may be negative, which would fail
    // the 0x80 comparison and is undefined for isalnum.
    return std::all_of(name.begin(), name.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b >= 0x80 || std::isalnum(b) || b == '_';
    });
}

// Only 1 and 2 leave a server open to choice. A full server, status 3, counts as offline here too,
// as does any higher value.
bool Offline(uint8_t status) { return status == 0 || status > 2; }

// Pairs the configured map index with its walk map file. If either is unset the result is empty,
// and walks_ is built with walkMapFile alone.
std::map<uint16_t, std::string> AthensWalkMap(const PeerSettings& settings) {
    if (!settings.athensMap || settings.athensWalkMapFile.empty()) return {};
    return {{*settings.athensMap, settings.athensWalkMapFile}};
}

}  // namespace

// The scenarios are built from settings_ and not from the parameter, which has been moved from by
// then. Members are initialised in the order the class declares them, so settings_ must stay
// declared ahead of the others.
LoginSequence::LoginSequence(PeerSettings settings)
    : settings_(std::move(settings)),
      walks_(settings_.walkMapFile, AthensWalkMap(settings_)),
      world_(settings_),
      travel_(settings_),
      departure_(settings_.monsterLeave),
      fight_(settings_.fight),
      npcQuests_(settings_.npcQuests, settings_.npcQuestsHeldOnly),
      items_(settings_.items, settings_.prizeBox),
      skills_(settings_.skills),
      status_(settings_.statusPlay),
      chat_(settings_.chat) {}

// The handlers capture this and server_ is a plain pointer, so this object has to live as long as
// the server may call it, and the server as long as this object logs or asks for ports.
void LoginSequence::Install(PeerServer& server) {
    server_ = &server;
    // Wraps a member function as a handler, so that the table below needs only port, message id
    // and method.
    auto bind = [this](void (LoginSequence::*f)(Link&, const ByteReader&)) {
        return [this, f](Link& link, const ByteReader& request) { (this->*f)(link, request); };
    };
    server.SetHandler(Port::kLogin, kLogin, bind(&LoginSequence::OnLogin));
    server.SetHandler(Port::kLogin, kSelectServer, bind(&LoginSequence::OnSelectServer));
    server.SetHandler(Port::kGame, kGameServerLogin, bind(&LoginSequence::OnGameServerLogin));
    server.SetHandler(Port::kGame, kCreateRole, bind(&LoginSequence::OnCreateRole));
    server.SetHandler(Port::kGame, kDeleteRole, bind(&LoginSequence::OnDeleteRole));
    server.SetHandler(Port::kGame, kEnterGame, bind(&LoginSequence::OnEnterGame));
    server.SetHandler(Port::kGame, kEnterScene, bind(&LoginSequence::OnEnterScene));
    server.SetHandler(Port::kGame, kTalk, bind(&LoginSequence::OnTalk));
    server.SetHandler(Port::kGame, kPing, bind(&LoginSequence::OnPing));
    world_.Install(server);
    server.SetCloseHandler([this](Port port, int connection) { OnClose(port, connection); });
    walks_.Install(server);
    departure_.Install(server);
    fight_.Install(server);
    stalls_.Install(server);
    stallMarket_.Install(server);
    npcQuests_.Install(server);
    storageFun_.Install(server);
    // travel_ receives the way into storageFun_ as a callback, so an NPC function request can be
    // passed on without travel_ knowing that class.
    travel_.Install(server,
                    [this](Link& link, const ByteReader& request) { storageFun_.OnNpcFun(link, request); });
    items_.Install(server);
    skills_.Install(server);
    status_.Install(server);
    trade_.Install(server, items_);
    chat_.Install(server);
    // The guild play takes the team queries; the target window's go on to the status play.
    GuildScenario::Handler targetQueries;
    // With the status play off, targetQueries stays an empty function, and that is what guild_ is
    // given.
    if (status_.On())
        targetQueries = [this](Link& link, const ByteReader& request) { status_.OnTeamInfo(link, request); };
    guild_.Install(server, std::move(targetQueries));
    mall_.Install(server);
    dial_.Install(server, items_);
    // One talk with an NPC may concern both a quest and a journey, so it goes to both, the quests
    // first.
    departure_.OnTalk([this](Link& link, uint32_t npc) {
        npcQuests_.OnTalk(link, npc);
        travel_.OnTalk(link, npc);
    });
    // Lets npcQuests_ ask whether an NPC is one of travel_'s guards, again without the two classes
    // knowing each other.
    npcQuests_.TakeOtherDataRequests(
        [this](const Link& link, int32_t npc) { return travel_.IsGuard(link, npc); });
    // The fight is the one source of kills; this callback spreads them. Quests count only the kind
    // named by monsterName, while skills_ and trade_ hear of every kill reported here.
    fight_.OnKill([this](Link& link, const FightScenario::Kill& kill) {
        // The smith's quest asks for wolves: the scene's monster, not the objects' others.
        if (kill.kind == settings_.monsterName) npcQuests_.OnKill(link);
        skills_.OnKill(link);
        trade_.OnKill(link, kill.monster, kill.drops);
    });
    // Experience from quests goes through fight_.Gain, so that the fight keeps the one account of
    // a player's experience.
    npcQuests_.OnReward([this](Link& link, int32_t experience) { fight_.Gain(link, experience); });
    if (settings_.potionsHeal)
        items_.OnConsume([this](Link& link, int32_t itemId) {
            // Other consumed items pass through here without effect on the fight; only the potion
            // heals, by a fixed amount.
            if (itemId == ItemScenario::kPotion) fight_.Heal(link, kWorldPotionHeal);
        });
}

// Before Install there is no server to write to, and the line is dropped.
void LoginSequence::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

std::string LoginSequence::NewTicket() const {
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device random;
    // The alphabet has 57 characters, so with its closing zero sizeof gives 58. The distribution
    // includes both ends, which makes 58 - 2 = 56 the last index; 57 would pick the zero and cut
    // the ticket short.
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    // 24 characters and the zero that ends them fill the ticket's 25 bytes.
    std::string ticket(24, ' ');
    for (char& c : ticket) c = kAlphabet[pick(random)];
    return ticket;
}

void LoginSequence::LogFault(const char* request, const std::string& fault) const {
    Log(std::string("bad request: ") + request + ": " + fault);
}

void LoginSequence::OnLogin(Link& link, const ByteReader& request) {
    std::string fault;
    auto login = ReadLogin(request, &fault);
    if (!login) {
        LogFault("MSG_LOGIN", fault + "; connection ended");
        link.Close();
        return;
    }
    // The connection stays open and nothing is recorded for it, so a server choice that follows is
    // ignored as one without a login.
    if (settings_.loginSilent) {
        Log("login: account '" + login->account + "' left without an answer");
        return;
    }
    uint8_t result = 1;
    // The order of the tests decides which answer wins: a wrong version gives 255 even if
    // loginResult is set, and loginResult replaces the account check. Without a configured version
    // each client version passes.
    if (settings_.version && login->version != *settings_.version) {
        Log("login: client version " + std::to_string(login->version) + " refused");
        result = 255;
    } else if (settings_.loginResult) {
        result = *settings_.loginResult;
    } else if (settings_.account.empty() || login->account != settings_.account ||
               login->password != settings_.password) {
        // An empty configured account also ends up here, so without an account in the settings a
        // login succeeds only through loginResult.
        result = 0;
    }
    Log("login: account '" + login->account + "' answered " + std::to_string(result));
    link.Send(LoginReturnInfo(result));
    // Only result 1 records the login, and OnSelectServer depends on that record. The server list
    // follows the result message on the same connection.
    if (result == 1) {
        loggedIn_[link.Id()] = login->account;
        for (const ServerEntry& server : settings_.servers) link.Send(GameServerInfo(server));
    }
    // Outside the branch above, so the note follows a refusal as well as a success.
    if (!settings_.note.empty()) link.Send(ServerNote(settings_.note));
}

void LoginSequence::OnSelectServer(Link& link, const ByteReader& request) {
    std::string fault;
    auto select = ReadSelectServer(request, &fault);
    if (!select) {
        LogFault("MSG_SELECT_SERVER", fault);
        return;
    }
    auto account = loggedIn_.find(link.Id());
    // The account in the request has to be the one that logged in on this very connection; a login
    // on another connection does not count.
    if (account == loggedIn_.end() || select->account != account->second) {
        Log("login: server choice without a login on this connection; ignored");
        return;
    }
    const auto& servers = settings_.servers;
    auto server = std::find_if(servers.begin(), servers.end(), [&](const ServerEntry& e) {
        // Id and key must both match, so the right id with a wrong key is treated as an unknown
        // server.
        return e.id == select->serverId && e.key == select->key;
    });
    if (server == servers.end()) {
        Log("login: unknown server " + std::to_string(select->serverId) + " chosen; ignored");
        return;
    }
    if (Offline(server->status)) {
        LogFault("MSG_SELECT_SERVER",
                 "server " + std::to_string(server->id) + " is offline or full and cannot be chosen");
        return;
    }
    SendHandOver(link, *server, account->second);
}

// Sends the one answer to a server choice that handOver asks for. Only the ready and dead-port
// cases issue a ticket; the other two send an empty one and leave tickets_ as it was.
void LoginSequence::SendHandOver(Link& link, const ServerEntry& server, const std::string& account) {
    const std::string& address = settings_.announceAddress;
    switch (settings_.handOver) {
        case HandOver::kBusy:
            Log("login: server " + std::to_string(server.id) + " answered busy");
            link.Send(GameServerReady(server.id, address, server_->GamePort(), true, ""));
            return;
        case HandOver::kUnlisted: {
            // Finds the lowest id that no listed server has: ids 1 and 2 give 0, ids 0 and 1 give
            // 2.
            uint8_t id = 0;
            while (std::any_of(settings_.servers.begin(), settings_.servers.end(),
                               [&](const ServerEntry& e) { return e.id == id; }))
                ++id;
            Log("login: hand-over names the unlisted server " + std::to_string(id));
            link.Send(GameServerReady(id, address, server_->GamePort(), false, ""));
            return;
        }
        // Both cases send a normal answer with a fresh ticket and differ only in the port, so the
        // client learns of the dead port no sooner than when it tries to connect.
        case HandOver::kDeadPort:
        case HandOver::kReady: {
            uint16_t port =
                settings_.handOver == HandOver::kReady ? server_->GamePort() : server_->DeadPort();
            std::string ticket = NewTicket();
            // There is one ticket per account, and it has to be stored before the client can
            // present it. A new hand-over replaces the old ticket, so a session still using that
            // one fails its next ticket check.
            tickets_[account] = ticket;
            Log("login: '" + account + "' handed over to " + address + ":" + std::to_string(port));
            link.Send(GameServerReady(server.id, address, port, false, ticket));
            return;
        }
    }
}

// Null means that no game login has succeeded on this connection. Otherwise the pointer leads to
// the stored session itself, so what a handler changes through it is there for the next request.
LoginSequence::Session* LoginSequence::GameSession(Link& link) {
    auto found = sessions_.find(link.Id());
    return found == sessions_.end() ? nullptr : &found->second;
}

// A match does not use the ticket up, because the same one is presented again on entering the game
// and each scene. An account that was never handed over has none and matches nothing.
bool LoginSequence::TicketMatches(const Session& session, const std::string& ticket) const {
    auto issued = tickets_.find(session.account);
    return issued != tickets_.end() && issued->second == ticket;
}

void LoginSequence::OnGameServerLogin(Link& link, const ByteReader& request) {
    std::string fault;
    auto login = ReadGameServerLogin(request, &fault);
    if (!login) {
        LogFault("MSG_GAMESERVER_LOGIN", fault + "; connection ended");
        link.Close();
        return;
    }
    // The session is filled in locally so that TicketMatches can look up its account; it enters
    // sessions_ only once the ticket has proved right. GameSession therefore never returns a
    // session that failed this check.
    Session session;
    session.account = login->account;
    if (!TicketMatches(session, login->ticket)) {
        Log("game: login without a valid ticket; connection ended");
        link.Close();
        return;
    }
    Log("game: account '" + session.account + "' arrived");
    // A repeated login on the same connection replaces the whole session, with any player the old
    // one had.
    sessions_[link.Id()] = session;
    // The queue position, if configured, goes out ahead of the role list. It delays nothing: the
    // list follows at once.
    if (settings_.queuePosition) link.Send(LoginQueue(*settings_.queuePosition));
    if (settings_.sendRoleList) {
        link.Send(RoleInfo(settings_.roles));
    } else {
        Log("game: the role list is withheld");
    }
}

void LoginSequence::OnCreateRole(Link& link, const ByteReader& request) {
    std::string fault;
    auto create = ReadCreateRole(request, &fault);
    if (!create) {
        LogFault("MSG_CREATE_ROLE", fault);
        return;
    }
    if (!GameSession(link)) {
        Log("game: role creation outside a session; ignored");
        return;
    }
    auto& roles = settings_.roles;
    int32_t result = kRoleCreated;
    // The first rule that fails names the result: an illegal name, then a name in use, then a
    // second role. With one role in the list, a legal new name still gets kRoleSecond.
    if (!IsLegalName(create->name)) {
        result = kRoleNameIllegal;
    } else if (std::any_of(roles.begin(), roles.end(),
                           [&](const RoleRecord& r) { return r.name == create->name; })) {
        result = kRoleNameTaken;
    } else if (!roles.empty()) {
        result = kRoleSecond;
    }
    // The configured result is applied before the role is stored, so the list follows what the
    // client is told and not what the checks above found.
    if (settings_.manageResult) result = *settings_.manageResult;
    Log("game: role '" + create->name + "' answered " + std::to_string(result));
    if (result == kRoleCreated) {
        RoleRecord role;
        role.name = create->name;
        role.camp = create->camp;
        role.profession = create->profession;
        role.sex = create->sex;
        role.hair = create->hair;
        role.face = create->face;
        // The list belongs to the settings and not to the session, so the new role is there for
        // later connections too and can be entered at once.
        roles.push_back(role);
    }
    link.Send(ManageReturn(result));
}

void LoginSequence::OnDeleteRole(Link& link, const ByteReader& request) {
    std::string fault;
    auto remove = ReadDeleteRole(request, &fault);
    if (!remove) {
        LogFault("MSG_DELETE_ROLE", fault);
        return;
    }
    Session* session = GameSession(link);
    if (!session) {
        Log("game: role deletion outside a session; ignored");
        return;
    }
    auto& roles = settings_.roles;
    auto found =
        std::find_if(roles.begin(), roles.end(), [&](const RoleRecord& r) { return r.name == remove->role; });
    // A foreign account and an unknown role get the same answer, so the client cannot tell which
    // of the two it was.
    int32_t result =
        remove->account != session->account || found == roles.end() ? kRoleDeleteFailed : kRoleDeleted;
    if (settings_.manageResult) result = *settings_.manageResult;
    // manageResult can report success for a role that was not found, and erasing end() is
    // undefined, hence the second test.
    if (result == kRoleDeleted && found != roles.end()) roles.erase(found);
    const std::string late = settings_.lateDeletions
                                 ? " " + std::to_string(kLateDeletionMs / 1000) + " s late (late-deletions)"
                                 : "";
    Log("game: deletion of role '" + remove->role + "' answered " + std::to_string(result) + late);
    // Only the answer is late. The role is already gone from the list, so an entry request during
    // the wait finds it unknown.
    if (settings_.lateDeletions)
        link.SendAfter(ManageReturn(result), kLateDeletionMs);
    else
        link.Send(ManageReturn(result));
}

// Checks the entry request, builds the player from the chosen role and sends the player's own data
// and bag. The surroundings wait for OnEnterScene, which relies on the player stored here.
void LoginSequence::OnEnterGame(Link& link, const ByteReader& request) {
    std::string fault;
    auto enter = ReadEnterGame(request, &fault);
    if (!enter) {
        LogFault("MSG_ENTER_GAME", fault);
        return;
    }
    // Counted before the session and ticket checks, so refused and repeated requests have numbers
    // in the log too; malformed ones do not.
    int entry = ++entries_;
    Session* session = GameSession(link);
    if (!session || !TicketMatches(*session, enter->ticket)) {
        Log("game: entering without a valid ticket; connection ended");
        link.Close();
        return;
    }
    if (session->enterAsked) {
        Log("game: entry request " + std::to_string(entry) + " repeats this connection's; not answered");
        return;
    }
    auto& roles = settings_.roles;
    auto found =
        std::find_if(roles.begin(), roles.end(), [&](const RoleRecord& r) { return r.name == enter->role; });
    if (found == roles.end()) {
        Log("game: unknown role '" + enter->role + "'; ignored");
        return;
    }
    // Set only once the role is known, so a client that named an unknown role may ask again. It is
    // set before the silent and hang-up answers, so a repeat after silence is logged as a repeat.
    session->enterAsked = true;
    if (settings_.enterGame == EnterGameAnswer::kSilent) {
        Log("game: entry of role '" + found->name + "' not answered (enter-game silent)");
        return;
    }
    if (settings_.enterGame == EnterGameAnswer::kHangUp) {
        Log("game: entry of role '" + found->name +
            "' answered by ending the connection (enter-game hang-up)");
        link.Close();
        return;
    }
    PlayerState player;
    player.role = *found;
    // The role's place in the list plus one, so the first role has id 1 and the second 2. The id
    // belongs to the place: deleting an earlier role moves the later ones down.
    player.roleId = static_cast<uint32_t>(found - roles.begin()) + 1;
    // Drawn from a counter shared by all connections, so one role entering twice gets two
    // different numbers.
    player.serverId = nextPlayerId_++;
    player.mapIndex = travel_.EntryMap(found->camp);
    player.x = settings_.x;
    player.y = settings_.y;
    player.z = settings_.z;
    // insert reports true only when the name was not in the set yet. The set outlives the
    // connection, so a role that comes back after reconnecting is no longer on its first entry.
    player.firstEntry = enteredBefore_.insert(found->name).second;
    // The role wears in the world what the role list shows it wearing.
    for (size_t i = 0; i < player.worn.size(); ++i) {
        // Slots with zero or a negative item id stay empty.
        if (found->equipment[i] > 0) player.worn[i] = WornItem{found->equipment[i]};
    }
    if (items_.On()) player.money = ItemScenario::kEntryMoney;
    if (settings_.fight && settings_.fight->levelUps)
        player.nextExperience = static_cast<uint32_t>(FightScenario::LevelThreshold(player.role.level));
    // The session keeps its own copy of the role, so later changes to the role list do not reach a
    // player already in the world. From here on the scene and chat handlers treat the connection
    // as being in the world.
    session->player = player;
    Log("game: role '" + player.role.name + "' entered the world (entry " + std::to_string(entry) + ")");
    link.Send(SelfInfo(player));
    link.Send(SelfProperty(player));
    // One bag: a stack of twenty small heal potions and the two-hand blade of the sample parts,
    // and with the item scenario what it forges.
    if (items_.On()) {
        link.Send(Kitbag(1, 0, 0, items_.EntryBags()));
        items_.Begin(link, player.serverId);
    } else {
        link.Send(Kitbag(
            1, 0, 0,
            {BagItem{.pageSlot = 0, .itemId = 4001, .count = 20}, BagItem{.pageSlot = 1, .itemId = 1102}}));
    }
}

// Runs on the first entry and again whenever the guard has taken the player to another town.
// townSeen decides how the monsters are shown, arrived whether the scenarios start or go on.
void LoginSequence::OnEnterScene(Link& link, const ByteReader& request) {
    std::string fault;
    auto enter = ReadSceneEntry(request, &fault);
    if (!enter) {
        LogFault("MSG_ENTER_SCENE", fault);
        return;
    }
    Session* session = GameSession(link);
    // The request carries only the low 16 bits of the player's number, so the stored one is cut to
    // match: 0x12345 is compared as 0x2345.
    if (!session || !session->player || !TicketMatches(*session, enter->ticket) ||
        enter->playerIdLow != (session->player->serverId & 0xFFFF)) {
        Log("game: scene entry that does not match the entered role; connection ended");
        link.Close();
        return;
    }
    const PlayerState& p = *session->player;
    const SceneObject monster = SceneMonster(p);
    // A role entering the world anew fights in a world anew; the guard's passenger finds each
    // town's monsters as the fight left them.
    if (!travel_.Arriving(link)) fight_.Forget(link.Id());
    // Asked before EnterTown, so that the answer is about earlier visits and not this one.
    const bool townSeen = fight_.KnowsTown(link, p.mapIndex);
    const std::vector<SceneObject> standing = fight_.EnterTown(link, p.mapIndex, TownMonsters(p, monster));
    // A town's first entry shows its monsters where the scenarios place them, the objects' two
    // among the objects; a town seen before shows the fight's as they stand now.
    if (townSeen) {
        for (const SceneObject& foe : standing) link.Send(ObjectInfo(foe));
    } else {
        link.Send(ObjectInfo(monster));
    }
    SceneObject npc;
    npc.id = kNpcId;
    npc.kind = 17;
    npc.mapIndex = p.mapIndex;
    npc.x = p.x - 3;
    npc.y = p.y;
    npc.z = p.z + 2;
    npc.name = settings_.npcName;
    npc.faction = p.role.camp;
    link.Send(ObjectInfo(npc));
    // When world_ reports false the handler stops here, and neither the walks nor the scenarios
    // are started.
    if (!world_.OnSceneEntered(link, *session->player)) return;
    walks_.Begin(link, p);
    // The monster walks its patrol as it first enters; in a town seen before it stands where the
    // fight has it.
    if (!townSeen) walks_.Patrol(link, monster.id, monster.x, monster.z);
    // A player the guard brought here goes on with the world's play from before the trip.
    const bool arrived = travel_.OnSceneEntered(link, *session->player);
    // Only the quests are shown again after a trip. Calling the Begin methods a second time would
    // start these plays over in the middle of a running game.
    if (arrived) {
        npcQuests_.ShownAgain(link);
    } else {
        departure_.Arm(link, monster.id);
        traderStall_.Begin(link);
        // With the skills off the fight is handed an empty book, so skills_.Begin runs only when
        // that play is on.
        fight_.Begin(link, p, skills_.On() ? skills_.Begin(link, p) : FightScenario::Book());
        npcQuests_.Begin(link, p, npc.id);
        storageFun_.Begin(link, npc.id);
    }
    if (settings_.objects) {
        // A copy, because the fields set below depend on this connection and this visit and must
        // not leak into the settings.
        ObjectsScenario objects = *settings_.objects;
        objects.mapMarkers = settings_.mapMarkers;
        // False only in a town seen before whose objects' monsters are fought: the loop over
        // standing has then sent them already, and they would appear twice.
        objects.withMonsters = !townSeen || !ObjectsFought();
        if (traderStall_.Kept()) objects.keptStallOpen = traderStall_.Open(link);
        for (auto& message : ObjectsAnnouncements(objects, p.mapIndex, p.x, p.z, p.role.camp))
            link.Send(message);
    }
    if (skills_.On() && settings_.autoFightFoes)
        for (auto& message : AutoFightFoes(settings_.monsterName, p.mapIndex, p.x, p.z, p.role.camp))
            link.Send(message);
    // The remaining plays were begun on the first entry and carry on across the trip.
    if (arrived) return;
    status_.Begin(link, p, settings_.objects.has_value());
    trade_.Begin(link, p);
    chat_.Begin(link, p);
    guild_.Begin(link, p);
    mall_.Begin(link, p);
    dial_.Begin(link, p);
}

// Works out the scene's monster from the player's position alone, so each call for the same player
// gives the same one: at x 100 and z 50 it stands at 104 and 54.
SceneObject LoginSequence::SceneMonster(const PlayerState& p) const {
    SceneObject monster;
    monster.id = kMonsterId;
    monster.kind = 18;
    monster.mapIndex = p.mapIndex;
    monster.x = p.x + 4;
    monster.y = p.y;
    monster.z = p.z + 4;
    monster.name = settings_.monsterName;
    monster.faction = 2;  // neutral
    // Current and highest health are set together, so the monster starts unhurt. Without the fight
    // both keep the defaults of SceneObject.
    if (fight_.On()) monster.maxHp = monster.hp = static_cast<uint32_t>(fight_.MonsterHp());
    return monster;
}

// OnEnterScene and TownMonsters both ask this, which keeps the monsters announced with the objects
// in step with those given to the fight.
bool LoginSequence::ObjectsFought() const {
    return settings_.objects && settings_.objectsFought && fight_.On();
}

std::vector<TownMonster> LoginSequence::TownMonsters(const PlayerState& p, const SceneObject& monster) const {
    // The scene's monster is fought where its patrol ends.
    const Patrol patrol = MonsterPatrol(monster.id, monster.x, monster.z, WalkSequence::PatrolLegs());
    // Each entry pairs a monster with the place where it is fought. The scene's monster is shown
    // at its starting point but fought at the patrol's end, while the objects' monsters are fought
    // where they stand.
    std::vector<TownMonster> monsters = {{monster, patrol.endX, patrol.endZ}};
    if (ObjectsFought())
        for (const SceneObject& other : ObjectsMonsters(*settings_.objects, p.mapIndex, p.x, p.z))
            monsters.push_back({other, other.x, other.z});
    return monsters;
}

void LoginSequence::OnTalk(Link& link, const ByteReader& request) {
    Session* session = GameSession(link);
    // The chat play reads every line of the world strictly and answers it itself.
    if (chat_.On() && session && session->player) return chat_.OnTalk(link, request);
    if (!session || !session->player || !ReadTalk(request)) {
        Log("game: chat line outside the world or malformed; ignored");
        return;
    }
    // The line goes back unchanged to its sender and to no other connection.
    link.Send(request.Bytes());
}

void LoginSequence::OnPing(Link& link, const ByteReader& request) {
    // A ping is a bare header: four bytes have arrived and its own size field must say four as
    // well. The answer is the same bytes.
    if (request.Size() != 4 || request.SizeField() != 4) {
        Log("game: ping of " + std::to_string(request.Size()) + " bytes; ignored");
        return;
    }
    if (settings_.latePings)
        link.SendAfter(request.Bytes(), kLatePingMs);
    else
        link.Send(request.Bytes());
}

// Drops what was kept for the connection on its port. Tickets, roles and the names that have
// entered stay, so a client may close the login connection before it arrives at the game port, or
// come back later.
void LoginSequence::OnClose(Port port, int connection) {
    if (port == Port::kLogin) {
        loggedIn_.erase(connection);
    } else {
        auto session = sessions_.find(connection);
        // Has to come before the erase, which would leave the iterator dangling. walks_.End is
        // called only for a session that had a player in the world.
        if (session != sessions_.end() && session->second.player) walks_.End();
        sessions_.erase(connection);
        // A scenario that keeps state per connection needs its Forget in this list, or that state
        // stays behind after the close.
        world_.Forget(connection);
        travel_.Forget(connection);
        departure_.Forget(connection);
        fight_.Forget(connection);
        traderStall_.Forget(connection);
        npcQuests_.Forget(connection);
        storageFun_.Forget(connection);
        items_.Forget(connection);
        skills_.Forget(connection);
        status_.Forget(connection);
        trade_.Forget(connection);
        chat_.Forget(connection);
        guild_.Forget(connection);
        mall_.Forget(connection);
        dial_.Forget(connection);
    }
}

}  // namespace peer
