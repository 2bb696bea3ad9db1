#include "protocol/message_id.h"
#include "protocol/request.h"
#include "protocol/stall_request.h"
#include "state/scene_registry.h"
#include "world/player.h"
#include "world/world_events.h"

bool CPlayer::Die() {
    const CPlayer* mainPlayer = MainPlayer;
    WorldEvents().Raise(ObjectChanged{.what = ObjectChanged::What::PlayerDied, .object = this});
    trade.Cancel();
    // The close names the main player's stall, so only the main player's death sends it;
    // another player's stall is closed by its own client.
    if (this == mainPlayer && stall.open != 0) {
        auto request = MakeRequest<MsgStall>(MSG_STALL);
        request.ownerId = mainPlayer->GetID();
        request.open = 0;
        SendRequest(request);
    }
    return CGameObject::Die();
}
