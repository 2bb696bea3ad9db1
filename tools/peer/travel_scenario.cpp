/*
 * Sends a player back and forth between two maps through one guard's scripted line. A trip has two
 * halves: OnNpcFun rewrites the player's state in place, marks the visit as travelled and sends
 * the scene change, and the next OnSceneEntered turns that mark into an arrival and announces the
 * guard at the new place. Without a second map no visit is recorded, so the talk and guard checks
 * find nothing.
 */
#include "peer/travel_scenario.h"

#include "peer/game_messages.h"
#include "peer/npc_quest_messages.h"
#include "peer/peer_settings.h"
#include "peer/storage_fun_requests.h"

namespace peer {

TravelScenario::TravelScenario(const PeerSettings& settings)
    : spartaMap_(settings.mapIndex),
      athensMap_(settings.athensMap),
      entryX_(settings.x),
      entryY_(settings.y),
      entryZ_(settings.z) {}

void TravelScenario::Install(PeerServer& server, Handler others) {
    server_ = &server;
    others_ = std::move(others);
    // When off, MSG_NPCFUN keeps whatever handler it had before.
    if (!On()) return;
    server.SetHandler(Port::kGame, kMsgNpcFun,
                      [this](Link& link, const ByteReader& request) { OnNpcFun(link, request); });
}

void TravelScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

// Only camp 1 enters the second map. On() is tested first because the optional may be empty.
uint16_t TravelScenario::EntryMap(uint8_t camp) const { return On() && camp == 1 ? *athensMap_ : spartaMap_; }

int32_t TravelScenario::RoadFrom(uint16_t map) const { return map == athensMap_ ? kToSparta : kToAthens; }

bool TravelScenario::OnSceneEntered(Link& link, PlayerState& player) {
    if (!On()) return false;
    Visit& visit = visits_[link.Id()];
    visit.player = &player;
    // The mark is used up here, so the first entry after a trip returns true and a further entry
    // without a trip returns false.
    visit.arrived = visit.travelled;
    visit.travelled = false;
    SceneObject guard;
    guard.id = kGuardId;
    guard.kind = 17;
    guard.mapIndex = player.mapIndex;
    // The guard is placed from where the player stands now: a player at x 10, z 20 gets him at x
    // 8, z 17.
    guard.x = player.x + kGuardDx;
    guard.y = player.y;
    guard.z = player.z + kGuardDz;
    guard.name = kGuardName;
    guard.faction = player.role.camp;
    link.Send(ObjectInfo(guard));
    return visit.arrived;
}

bool TravelScenario::Arriving(const Link& link) const {
    const auto found = visits_.find(link.Id());
    return found != visits_.end() && found->second.travelled;
}

void TravelScenario::OnTalk(Link& link, uint32_t npc) {
    const auto found = visits_.find(link.Id());
    if (found == visits_.end() || npc != kGuardId) return;
    const int32_t road = RoadFrom(found->second.player->mapIndex);
    link.Send(TalkNpcAnswer(static_cast<int32_t>(kGuardId), kScripted, road, kGreetingKey));
}

bool TravelScenario::IsGuard(const Link& link, int32_t npc) const {
    return visits_.count(link.Id()) > 0 && npc == static_cast<int32_t>(kGuardId);
}

void TravelScenario::Forget(int connection) { visits_.erase(connection); }

void TravelScenario::OnNpcFun(Link& link, const ByteReader& request) {
    const auto found = visits_.find(link.Id());
    // The size is tested before the id at 4 is read, which needs 8 bytes. Shorter requests and
    // those for other NPCs go on unread to the other handler.
    if (found == visits_.end() || request.Size() < 8 || request.I32(4) != static_cast<int32_t>(kGuardId)) {
        if (others_) others_(link, request);
        return;
    }
    std::string fault;
    const auto choice = ReadNpcFunRequest(request, &fault);
    if (!choice) {
        Log("bad request: MSG_NPCFUN: " + fault);
        return;
    }
    Visit& visit = found->second;
    PlayerState& player = *visit.player;
    const int32_t road = RoadFrom(player.mapIndex);
    const bool plain = choice->amounts == std::array<int32_t, 3>{-1, -1, -1} &&
                       choice->items == std::array<int32_t, 4>{-1, -1, -1, -1};
    // A trip under way bars a second choice, which would otherwise switch the map back before the
    // player arrived. In Athens the road is 32, so the function must be 32 and the values just
    // {32}.
    if (visit.travelled || choice->function != road || choice->values != std::vector<int32_t>{road} ||
        !plain) {
        Log("bad request: MSG_NPCFUN: the guard offers only road " + std::to_string(road) + ", asked for " +
            std::to_string(choice->function) + (visit.travelled ? " while on the road" : ""));
        return;
    }
    player.mapIndex = player.mapIndex == athensMap_ ? spartaMap_ : *athensMap_;
    // Both towns share one set of entry coordinates; only the map differs.
    player.x = entryX_;
    player.y = entryY_;
    player.z = entryZ_;
    visit.travelled = true;
    ++trips_;
    Log("travel: the guard sends the player to map " + std::to_string(player.mapIndex));
    link.Send(SceneChange(player.serverId, player.mapIndex, player.x, player.y, player.z));
}

}  // namespace peer
