#pragma once
#include <functional>

#include "world/object_ref.h"
#include "world/world_events.h"

class CGameObject;

// What ends a window that deals with an NPC: the main player's target cleared or replaced, the
// server moving the player elsewhere or gone, the NPC leaving the scene, and the player walking
// out of the NPC's reach, whatever it targets then. A window opened for no NPC in particular holds to
// the NPC the player targets: it closes on a walk that leaves a targeted NPC behind, or, when
// `onlyBesideNpc`, on any walk that does not stay beside one.
class NpcDialogueBond {
public:
    using Close = std::function<void()>;

    NpcDialogueBond(bool onlyBesideNpc, Close close);
    NpcDialogueBond(const NpcDialogueBond&) = delete;
    NpcDialogueBond& operator=(const NpcDialogueBond&) = delete;

    // The NPC the window now deals with; null: none in particular.
    void Bind(const CGameObject* npc);
    void Bind(const ObjectRef& npc) { npc_ = npc; }
    const ObjectRef& Npc() const { return npc_; }

private:
    void OnWalk(const PlayerWalked& walk) const;

    bool onlyBesideNpc_;
    Close close_;
    ObjectRef npc_;
    Subscription walks_;
    Subscription targets_;
    Subscription scenes_;
    Subscription removals_;
    Subscription lost_;
};
