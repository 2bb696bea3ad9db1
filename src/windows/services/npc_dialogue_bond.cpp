/*
 * Calls a window's close callback when world events end its dealing with an NPC; only walks and
 * removals look at the bound NPC, the other events close at once.
 */
#include "windows/services/npc_dialogue_bond.h"

#include <utility>

#include "state/main_module_state.h"
#include "world/game_object.h"

NpcDialogueBond::NpcDialogueBond(bool onlyBesideNpc, Close close)
    : onlyBesideNpc_(onlyBesideNpc),
      close_(std::move(close)),
      walks_(WorldEvents().Subscribe<PlayerWalked>([this](const PlayerWalked& walk) { OnWalk(walk); })),
      targets_(WorldEvents().Subscribe<TargetCleared>([this](const TargetCleared&) { close_(); })),
      scenes_(WorldEvents().Subscribe<SceneLeft>([this](const SceneLeft&) { close_(); })),
      removals_(WorldEvents().Subscribe<ObjectRemoved>([this](const ObjectRemoved& gone) {
          // An unbound window ignores removals.
          if (!npc_.Empty() && gone.removed == npc_) close_();
      })),
      lost_(WorldEvents().Subscribe<ConnectionLost>([this](const ConnectionLost&) { close_(); })) {}

void NpcDialogueBond::Bind(const CGameObject* npc) { npc_ = ObjectRef::Of(npc); }

// With no NPC bound, the flag picks which walk test closes the window.
void NpcDialogueBond::OnWalk(const PlayerWalked& walk) const {
    if (npc_.Empty()) {
        if (onlyBesideNpc_ ? !walk.NearNpc() : walk.LeftNpc()) close_();
        return;
    }
    // Resolved anew on each walk; an NPC no longer found closes too.
    const CGameObject* npc = GetMainModuleState().registry.Resolve(npc_);
    if (npc == nullptr || !walk.Reaches(*npc)) close_();
}
