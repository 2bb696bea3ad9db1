#include "peer/login_sequence.h"

#include <algorithm>
#include <random>

#include "peer/message_ids.h"

namespace peer {

namespace {

// Results of the role management answer.
constexpr int32_t kRoleCreated = 1;
constexpr int32_t kRoleNameTaken = 2;
constexpr int32_t kRoleRefused = 3;
constexpr int32_t kRoleDeleteFailed = 7;
constexpr int32_t kRoleDeleted = 8;

}  // namespace

LoginSequence::LoginSequence(PeerSettings settings) : settings_(std::move(settings)) {}

void LoginSequence::Install(PeerServer& server) {
    server_ = &server;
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
    server.SetCloseHandler([this](Port port, int connection) { OnClose(port, connection); });
}

void LoginSequence::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

std::string LoginSequence::NewTicket() const {
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    // 24 characters and the zero that ends them fill the ticket's 25 bytes.
    std::string ticket(24, ' ');
    for (char& c : ticket) c = kAlphabet[pick(random)];
    return ticket;
}

void LoginSequence::OnLogin(Link& link, const ByteReader& request) {
    auto login = ReadLogin(request);
    if (!login) {
        Log("login: malformed login request of " + std::to_string(request.Size()) +
            " bytes; connection ended");
        link.Close();
        return;
    }
    if (settings_.account.empty() || login->account != settings_.account ||
        login->password != settings_.password) {
        Log("login: account '" + login->account + "' refused");
        link.Send(LoginReturnInfo(0));
        return;
    }
    Log("login: account '" + login->account + "' accepted");
    loggedIn_[link.Id()] = login->account;
    link.Send(LoginReturnInfo(1));
    link.Send(GameServerInfo(settings_.server));
}

void LoginSequence::OnSelectServer(Link& link, const ByteReader& request) {
    auto select = ReadSelectServer(request);
    auto account = loggedIn_.find(link.Id());
    if (!select || account == loggedIn_.end() || select->account != account->second) {
        Log("login: server choice without a login on this connection; ignored");
        return;
    }
    if (select->serverId != settings_.server.id || select->key != settings_.server.key) {
        Log("login: unknown server " + std::to_string(select->serverId) + " chosen; ignored");
        return;
    }
    std::string ticket = NewTicket();
    tickets_[account->second] = ticket;
    Log("login: '" + account->second + "' handed over to " + settings_.announceAddress + ":" +
        std::to_string(server_->GamePort()));
    link.Send(
        GameServerReady(settings_.server.id, settings_.announceAddress, server_->GamePort(), false, ticket));
}

LoginSequence::Session* LoginSequence::GameSession(Link& link) {
    auto found = sessions_.find(link.Id());
    return found == sessions_.end() ? nullptr : &found->second;
}

bool LoginSequence::TicketMatches(const Session& session, const std::string& ticket) const {
    auto issued = tickets_.find(session.account);
    return issued != tickets_.end() && issued->second == ticket;
}

void LoginSequence::OnGameServerLogin(Link& link, const ByteReader& request) {
    auto login = ReadGameServerLogin(request);
    Session session;
    if (login) session.account = login->account;
    if (!login || !TicketMatches(session, login->ticket)) {
        Log("game: login without a valid ticket; connection ended");
        link.Close();
        return;
    }
    Log("game: account '" + session.account + "' arrived");
    sessions_[link.Id()] = session;
    link.Send(RoleInfo(settings_.roles));
}

void LoginSequence::OnCreateRole(Link& link, const ByteReader& request) {
    Session* session = GameSession(link);
    auto create = ReadCreateRole(request);
    if (!session || !create) {
        Log("game: role creation outside a session or malformed; ignored");
        return;
    }
    auto& roles = settings_.roles;
    bool taken =
        std::any_of(roles.begin(), roles.end(), [&](const RoleRecord& r) { return r.name == create->name; });
    bool valid = !create->name.empty() && create->sex <= 1 && create->camp <= 1 && create->profession <= 3 &&
                 create->campAgain == create->camp && create->hair <= 74 && create->face <= 4 &&
                 roles.size() < 4;
    if (taken || !valid) {
        Log("game: role '" + create->name + "' refused");
        link.Send(ManageReturn(taken ? kRoleNameTaken : kRoleRefused));
        return;
    }
    RoleRecord role;
    role.name = create->name;
    role.camp = create->camp;
    role.profession = create->profession;
    role.sex = create->sex;
    role.hair = create->hair;
    role.face = create->face;
    roles.push_back(role);
    Log("game: role '" + role.name + "' created");
    link.Send(ManageReturn(kRoleCreated));
}

void LoginSequence::OnDeleteRole(Link& link, const ByteReader& request) {
    Session* session = GameSession(link);
    auto remove = ReadDeleteRole(request);
    if (!session || !remove) {
        Log("game: role deletion outside a session or malformed; ignored");
        return;
    }
    auto& roles = settings_.roles;
    auto found =
        std::find_if(roles.begin(), roles.end(), [&](const RoleRecord& r) { return r.name == remove->role; });
    if (remove->account != session->account || found == roles.end()) {
        link.Send(ManageReturn(kRoleDeleteFailed));
        return;
    }
    roles.erase(found);
    Log("game: role '" + remove->role + "' deleted");
    link.Send(ManageReturn(kRoleDeleted));
}

void LoginSequence::OnEnterGame(Link& link, const ByteReader& request) {
    Session* session = GameSession(link);
    auto enter = ReadEnterGame(request);
    if (!session || !enter || !TicketMatches(*session, enter->ticket)) {
        Log("game: entering without a valid ticket; connection ended");
        link.Close();
        return;
    }
    auto& roles = settings_.roles;
    auto found =
        std::find_if(roles.begin(), roles.end(), [&](const RoleRecord& r) { return r.name == enter->role; });
    if (found == roles.end()) {
        Log("game: unknown role '" + enter->role + "'; ignored");
        return;
    }
    PlayerState player;
    player.role = *found;
    player.roleId = static_cast<uint32_t>(found - roles.begin()) + 1;
    player.serverId = nextPlayerId_++;
    player.mapIndex = settings_.mapIndex;
    player.x = settings_.x;
    player.y = settings_.y;
    player.z = settings_.z;
    player.firstEntry = enteredBefore_.insert(found->name).second;
    session->player = player;
    Log("game: role '" + player.role.name + "' entered the world");
    link.Send(SelfInfo(player));
    link.Send(SelfProperty(player));
    link.Send(Kitbag(1));
}

void LoginSequence::OnEnterScene(Link& link, const ByteReader& request) {
    Session* session = GameSession(link);
    auto enter = ReadEnterScene(request);
    if (!session || !session->player || !enter || !TicketMatches(*session, enter->ticket) ||
        enter->playerIdLow != (session->player->serverId & 0xFFFF)) {
        Log("game: scene entry that does not match the entered role; connection ended");
        link.Close();
        return;
    }
    const PlayerState& p = *session->player;
    SceneObject monster;
    monster.id = kMonsterId;
    monster.kind = 18;
    monster.mapIndex = p.mapIndex;
    monster.x = p.x + 4;
    monster.y = p.y;
    monster.z = p.z + 4;
    monster.name = settings_.monsterName;
    monster.faction = 2;  // neutral
    SceneObject npc;
    npc.id = kNpcId;
    npc.kind = 17;
    npc.mapIndex = p.mapIndex;
    npc.x = p.x - 3;
    npc.y = p.y;
    npc.z = p.z + 2;
    npc.name = settings_.npcName;
    npc.faction = p.role.camp;
    link.Send(ObjectInfo(monster));
    link.Send(ObjectInfo(npc));
}

void LoginSequence::OnTalk(Link& link, const ByteReader& request) {
    Session* session = GameSession(link);
    if (!session || !session->player || !ReadTalk(request)) {
        Log("game: chat line outside the world or malformed; ignored");
        return;
    }
    link.Send(request.Bytes());
}

void LoginSequence::OnPing(Link& link, const ByteReader& request) {
    if (request.Size() != 4 || request.SizeField() != 4) {
        Log("game: ping of " + std::to_string(request.Size()) + " bytes; ignored");
        return;
    }
    link.Send(request.Bytes());
}

void LoginSequence::OnClose(Port port, int connection) {
    if (port == Port::kLogin) {
        loggedIn_.erase(connection);
    } else {
        sessions_.erase(connection);
    }
}

}  // namespace peer
