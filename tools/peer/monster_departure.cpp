/*
 * Answers each well-formed talk to an NPC by first sending away the monster armed on that
 * connection, if the settings say so, and then passing the talk to the listener.
 */
#include "peer/monster_departure.h"

#include "peer/message_ids.h"
#include "peer/object_messages.h"
#include "peer/peer_server.h"
#include "peer/world_requests.h"

namespace peer {

void MonsterDeparture::Install(PeerServer& server) {
    server_ = &server;
    server.SetHandler(Port::kGame, kTalkNpc,
                      [this](Link& link, const ByteReader& request) { OnTalkNpc(link, request); });
}

void MonsterDeparture::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

void MonsterDeparture::Arm(const Link& link, uint32_t monsterId) {
    // Arming again on the same connection replaces the monster held for it.
    if (when_ != MonsterLeave::kNever) monsterOf_[link.Id()] = monsterId;
}

void MonsterDeparture::Forget(int connection) { monsterOf_.erase(connection); }

void MonsterDeparture::OnTalkNpc(Link& link, const ByteReader& request) {
    std::string fault;
    const auto npc = ReadTalkNpc(request, &fault);
    if (!npc) {
        Log("bad request: MSG_TALK_NPC: " + fault);
        return;
    }
    Log("game: talk to NPC " + std::to_string(*npc));
    const auto monster = monsterOf_.find(link.Id());
    if (when_ == MonsterLeave::kOnTalk && monster != monsterOf_.end()) {
        Log("game: monster " + std::to_string(monster->second) + " leaves");
        link.Send(Leave(monster->second));
        // Erased last because the log line and the message still read the entry; once it is gone,
        // later talks send no leave until Arm runs again.
        monsterOf_.erase(monster);
    }
    if (talkListener_) talkListener_(link, *npc);
}

}  // namespace peer
