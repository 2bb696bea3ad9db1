#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "state/object_id_index.h"
#include "world/object_ref.h"

class CGameObject;
class CMonster;
class CNPC;
class CPlayer;

namespace v3d {
class RenderPass;
class TextureState;
}  // namespace v3d

// The local player: listed in the player list like any other player and kept across map
// changes. Null until the role page makes it.
extern CPlayer* MainPlayer;
// The main player's server id as the server told it on entering the game.
extern int32_t g_nMainPlayerID;

// The sizes of the player, NPC and monster lists, refreshed after each change to a list.
extern int32_t g_nPlayerCount;
extern int32_t g_nNpcCount;
extern int32_t g_nMonsterCount;

// What kind of object a server id names: 1 player, 2 NPC, 3 monster, 7 an object nobody draws,
// 4 anything else. The server hands out ids in these ranges.
int32_t ObjectKindOfId(uint32_t id);

// One monster texture's material, shared by every monster of the scene drawn with it.
struct MonsterMaterial {
    std::string name;  // the texture's path, also its name in the texture manager
    v3d::RenderPass* pass = nullptr;
    v3d::TextureState* textureState = nullptr;
};

// Every player, NPC and monster the client shows, and the released ones kept for reuse. The
// lists do not own their entries one by one: an object sits in exactly one kind list or one
// pool, and only ReleaseAll deletes objects, so engine entities made for one object serve the
// next. NPCs and monsters are held as game objects.
class SceneRegistry {
public:
    SceneRegistry() = default;
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    // The first active object of the object list with this server id, or null. An object that
    // was released is never answered, even if a stale entry still named it.
    CGameObject* FindObjectByServerId(int32_t id) const;
    // The first listed object of the kind with this server id, active or not, or null.
    CPlayer* FindPlayerById(int32_t id) const;
    CGameObject* FindNPCById(int32_t id) const;
    CGameObject* FindMonsterById(int32_t id) const;

    // The listed, active object whose use the reference names, or null: once the object has
    // been removed, pooled or handed to another id, the reference names nothing.
    CGameObject* Resolve(const ObjectRef& ref) const;
    // The same among the players or the monsters only.
    CPlayer* ResolvePlayer(const ObjectRef& ref) const;
    CMonster* ResolveMonster(const ObjectRef& ref) const;

    // A player of this sex for the scene: taken from the pool and reset, or made new; then
    // placed, named and listed. Never null.
    CPlayer* AddPlayer(int32_t id, const char* name, float x, float z, uint8_t sex);
    // The first pooled player of this sex, taken out of the pool; null when none waits.
    CPlayer* FindPooledPlayer(uint8_t sex);
    // The first pooled NPC of this sex and kind (avatar flag), taken out of the pool; null when
    // none waits.
    CNPC* FindPooledNPC(uint8_t sex, uint8_t avatar);
    // The front of the monster pool, taken out of it; null when the pool is empty.
    CGameObject* TakePooledMonster();
    // The listing step of the NPC and monster creators: appended to the kind list and the
    // object list. Nothing checks for an id listed already.
    void AddNPC(CGameObject* npc);
    void AddMonster(CGameObject* monster);

    // Removes the object of this id through the remover of its kind. 1 when one was removed.
    int32_t RemoveObjectById(uint32_t id);
    // Each removes one object of its kind into its pool and tells the listeners; 1 when one was
    // removed, else 0. The main player is never removed: pooled, it would be handed to the next
    // player of its sex while MainPlayer still pointed at it.
    int32_t RemovePlayer(int32_t id);
    int32_t RemoveNPC(int32_t id);
    int32_t RemoveMonster(int32_t id);

    // Empties the scene for a map change: every object but the main player is released into its
    // pool, the scene's monster meshes and materials are freed and the main player is listed
    // again on its own. Each released object is forgotten as a removed one is, and the listeners
    // are told of it.
    void ClearScene();
    // Deletes the pooled objects and empties the three pools: entering the game starts with no
    // object kept from before.
    void EmptyPools();
    // Deletes every object, the main player and the pooled ones included, and frees the scene's
    // meshes and materials; the listeners are told of each object that was listed. The registry
    // does not do this on its own destruction: at exit the engine the objects' parts live in is
    // gone.
    void ReleaseAll();

    // The pass of the first monster material of this texture name (exact case), or null.
    v3d::RenderPass* FindMonsterMaterial(const std::string& name) const;

    // The object under the mouse cursor, or null; removal forgets it.
    CGameObject* hovered = nullptr;

    const std::vector<CPlayer*>& Players() const { return players_; }
    const std::vector<CGameObject*>& Npcs() const { return npcs_; }
    const std::vector<CGameObject*>& Monsters() const { return monsters_; }
    const std::vector<CGameObject*>& Objects() const { return objects_; }
    const std::vector<CPlayer*>& PlayerPool() const { return playerPool_; }
    const std::vector<CGameObject*>& NpcPool() const { return npcPool_; }
    const std::vector<CGameObject*>& MonsterPool() const { return monsterPool_; }

    // The monster meshes loaded for this scene (each path once; the path is the mesh's name in
    // the mesh manager) and the monster materials; the monster creator fills both, ClearScene
    // frees them.
    std::vector<std::string> sceneMeshes;
    std::vector<MonsterMaterial*> monsterMaterials;

private:
    // What a removed object must no longer be: the main player's target or trade partner (the
    // trade ends as a cancelled one does), the hovered object.
    void Forget(CGameObject* object);
    // Lists the object at the end of its kind's list and of the object list.
    template <class Kind>
    void List(Kind* object, std::vector<Kind*>& kind, ObjectIdIndex& kindIndex);
    // Takes the object off its kind's list and the object list, recounts its kind and forgets it.
    template <class Kind>
    void Unlist(Kind* object, std::vector<Kind*>& kind, ObjectIdIndex& kindIndex, int32_t& count);
    // Takes every object off the object list; the kind lists are the caller's to empty.
    void UnlistAll();
    void FreeSceneResources();
    // The indexes made again from the lists when a listed object's id changed since they were
    // last, here or in any registry: such changes are rare, removals and additions are not.
    void SyncIndexes() const;
    void Reindex() const;
    // Tells the game's hub that these uses ended (ObjectRemoved), after the registry's own steps.
    void NotifyRemoved(const std::vector<ObjectRef>& removed);

    std::vector<CPlayer*> players_;
    std::vector<CGameObject*> monsters_;
    std::vector<CGameObject*> npcs_;
    std::vector<CGameObject*> objects_;
    std::vector<CPlayer*> playerPool_;
    std::vector<CGameObject*> monsterPool_;
    std::vector<CGameObject*> npcPool_;
    // The look-ups by server id: the first listed object of each id in each list, kept as the
    // lists change and made again after a listed object's id changed. Every message about an
    // object asks one; with a full scene a scan costs more than the rest of most handlers.
    mutable ObjectIdIndex objectIndex_;
    mutable ObjectIdIndex playerIndex_;
    mutable ObjectIdIndex npcIndex_;
    mutable ObjectIdIndex monsterIndex_;
    // CGameObject::ListedIdChanges when the indexes were last made.
    mutable uint64_t indexedIdChanges_ = 0;
};
