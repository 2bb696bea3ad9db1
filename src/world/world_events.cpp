#include "world/world_events.h"

#include "data/text_table.h"
#include "world/game_object.h"

WorldEventHub& WorldEvents() {
    static WorldEventHub hub;
    return hub;
}

const wchar_t* PlayerNotice::Text() const {
    return text != nullptr ? text : TextTable::Instance()->GetMessage(key);
}

bool PlayerWalked::NearNpc() const { return targetNear && target->kind == OBJECT_NPC; }

bool PlayerWalked::LeftNpc() const { return target != nullptr && target->kind == OBJECT_NPC && !targetNear; }
