#include "world/world_events.h"

#include "data/text_table.h"
#include "world/game_object.h"

WorldEventHub& WorldEvents() {
    // Never destroyed: a window or listener that goes during the program's exit still unsubscribes
    // from a living hub.
    static WorldEventHub* const hub = new WorldEventHub;
    return *hub;
}

const wchar_t* PlayerNotice::Text() const {
    return text != nullptr ? text : TextTable::Instance()->GetMessage(key);
}

bool PlayerWalked::NearNpc() const { return targetNear && target->kind == OBJECT_NPC; }

bool PlayerWalked::LeftNpc() const { return target != nullptr && target->kind == OBJECT_NPC && !targetNear; }

bool PlayerWalked::Reaches(const CGameObject& object) const {
    return player != nullptr && player->GroundDistanceTo(object.GetPosition()) <= kDialogueRange;
}
