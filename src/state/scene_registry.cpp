/*
 * Keeps the scene's objects in one list per kind plus a common list, with an index from server id
 * to the first listed bearer for each of the four. Creators take an object from a pool or make
 * one, then List appends it and updates the indexes; the removers look it up, Unlist it, release
 * it into its pool and raise ObjectRemoved last. Look-ups first call SyncIndexes, which rebuilds
 * the indexes if a listed id has changed. Releasing an object starts its next use, so its
 * ObjectRef must be taken before that. ClearScene and ReleaseAll empty the lists in bulk and
 * rebuild the indexes afterwards.
 */
#include "state/scene_registry.h"

#include <algorithm>
#include <unordered_set>

#include "protocol/log_print.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/player.h"
#include "world/world_events.h"

CPlayer* MainPlayer = nullptr;
int32_t g_nMainPlayerID = 0;

int32_t g_nPlayerCount = 0;
int32_t g_nNpcCount = 0;
int32_t g_nMonsterCount = 0;

namespace {

// Takes out each occurrence, so an object listed twice leaves no entry behind. The others keep
// their order, on which "first listed" depends.
template <class List, class Object>
void EraseEvery(List& list, Object* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

template <class List>
typename List::value_type FindListedById(const List& list, int32_t id) {
    for (auto* object : list) {
        if (object->GetID() == id) return object;
    }
    return nullptr;
}

// The first listed object of the id, through the list's index when it still names a bearer of
// the id (a test may write an id field behind the object's back).
template <class List>
typename List::value_type FindIndexed(const List& list, const ObjectIdIndex& index, int32_t id) {
    using Kind = typename List::value_type;
    CGameObject* indexed = index.Find(id);
    // A null entry ends the search without a scan, so the index must be in step with the list
    // before the call. The downcast holds because the index is filled from this same list.
    if (indexed == nullptr || indexed->GetID() == id) return static_cast<Kind>(indexed);
    return FindListedById(list, id);
}

// The listed, active object of the reference's use. The index names the first listed bearer of
// its id; only when that is another use does the list decide.
template <class List>
typename List::value_type FindListedUse(const List& list, const ObjectIdIndex& index, const ObjectRef& ref) {
    using Kind = typename List::value_type;
    if (ref.Empty()) return nullptr;
    CGameObject* first = index.Find(ref.id);
    // No first bearer means no bearer at all, so the scan below is kept for an id that several
    // listed objects share.
    if (first == nullptr) return nullptr;
    if (first->active && ObjectRef::Of(first) == ref) return static_cast<Kind>(first);
    for (auto* object : list) {
        if (object->active && ObjectRef::Of(object) == ref) return object;
    }
    return nullptr;
}

// The index's entry of the id made again from the list: its first listed bearer, or none.
template <class List>
void IndexFirst(ObjectIdIndex& index, const List& list, int32_t id) {
    index.Set(id, FindListedById(list, id));
}

// Keeps the object for its id unless an earlier listed object bears the id.
void IndexAppended(ObjectIdIndex& index, CGameObject* object) {
    if (index.Find(object->GetID()) == nullptr) index.Set(object->GetID(), object);
}

template <class List>
void IndexList(ObjectIdIndex& index, const List& list) {
    index.Clear();
    // Goes front to back, so with two bearers of an id the earlier one gets the entry and the
    // later one is passed over.
    for (auto* object : list) IndexAppended(index, object);
}

int32_t ListSize(size_t size) { return static_cast<int32_t>(size); }

}  // namespace

int32_t ObjectKindOfId(uint32_t id) {
    // Each bound belongs to the next range: 4999 gives 1, 5000 gives 2, 29999 gives 3, 30000 gives
    // 7 and 31000 gives 4. A negative id turned unsigned is very large and gives 4.
    if (id < 5000) return 1;
    if (id < 10000) return 2;
    if (id < 30000) return 3;
    if (id < 31000) return 7;
    return 4;
}

void SceneRegistry::SyncIndexes() const {
    // Const look-ups can rebuild because the indexes and the stored counter are mutable. The
    // counter is shared by all registries, so a change in another one costs a rebuild here but
    // does no harm.
    if (indexedIdChanges_ != CGameObject::ListedIdChanges()) Reindex();
}

void SceneRegistry::Reindex() const {
    IndexList(objectIndex_, objects_);
    IndexList(playerIndex_, players_);
    IndexList(npcIndex_, npcs_);
    IndexList(monsterIndex_, monsters_);
    indexedIdChanges_ = CGameObject::ListedIdChanges();
}

CGameObject* SceneRegistry::FindObjectByServerId(int32_t id) const {
    SyncIndexes();
    CGameObject* first = FindIndexed(objects_, objectIndex_, id);
    // An active first bearer, or none at all, settles it; the scan runs only when the first bearer
    // is inactive.
    if (first == nullptr || first->active) return first;
    // The first bearer of the id is out of use; a later one may not be.
    for (CGameObject* object : objects_) {
        if (object->active && object->GetID() == id) return object;
    }
    return nullptr;
}

CPlayer* SceneRegistry::FindPlayerById(int32_t id) const {
    SyncIndexes();
    return FindIndexed(players_, playerIndex_, id);
}

CGameObject* SceneRegistry::FindNPCById(int32_t id) const {
    SyncIndexes();
    return FindIndexed(npcs_, npcIndex_, id);
}

CGameObject* SceneRegistry::FindMonsterById(int32_t id) const {
    SyncIndexes();
    return FindIndexed(monsters_, monsterIndex_, id);
}

CGameObject* SceneRegistry::Resolve(const ObjectRef& ref) const {
    SyncIndexes();
    return FindListedUse(objects_, objectIndex_, ref);
}

CPlayer* SceneRegistry::ResolvePlayer(const ObjectRef& ref) const {
    SyncIndexes();
    return FindListedUse(players_, playerIndex_, ref);
}

CMonster* SceneRegistry::ResolveMonster(const ObjectRef& ref) const {
    SyncIndexes();
    // The monster creator lists only monsters here.
    return static_cast<CMonster*>(FindListedUse(monsters_, monsterIndex_, ref));
}

void SceneRegistry::NotifyRemoved(const std::vector<ObjectRef>& removed) {
    WorldEventHub& events = WorldEvents();
    for (const ObjectRef& ref : removed) events.Raise(ObjectRemoved{ref});
}

CPlayer* SceneRegistry::FindPooledPlayer(uint8_t sex) {
    for (CPlayer* player : playerPool_) {
        if (player->sex != sex) continue;
        // Erasing invalidates the loop's iterators, so the function must return straight after it.
        EraseEvery(playerPool_, player);
        return player;
    }
    return nullptr;
}

CPlayer* SceneRegistry::AddPlayer(int32_t id, const char* name, float x, float z, uint8_t sex) {
    CPlayer* player = FindPooledPlayer(sex);
    if (player) {
        player->Reset();
    } else {
        player = new CPlayer();
        player->Create();
    }
    // The id must be set before List, which files the object in the indexes under the id it has at
    // that moment.
    player->SetID(id);
    player->sex = sex;
    player->fadeCompanion = 3.0f;
    player->fade = 1.0f;
    player->clickFlag = 1;
    player->SetName(name);
    player->SetPosition(x, z);
    // The fade-in shows the shadow once the model is drawn solid.
    if (v3d::OctreeSceneNode* shadow = player->GetShadowNode()) shadow->set_visible(0);
    List(player, players_, playerIndex_);
    g_nPlayerCount = ListSize(players_.size());
    player->deathSound = CPlayer::kDeathSound;
    return player;
}

CNPC* SceneRegistry::FindPooledNPC(uint8_t sex, uint8_t avatar) {
    for (CGameObject* object : npcPool_) {
        auto* npc = static_cast<CNPC*>(object);
        if (npc->sex != sex || npc->avatar != avatar) continue;
        EraseEvery(npcPool_, object);
        return npc;
    }
    return nullptr;
}

CGameObject* SceneRegistry::TakePooledMonster() {
    if (monsterPool_.empty()) return nullptr;
    CGameObject* monster = monsterPool_.front();
    // Removed monsters join at the back and are taken from the front, so the one that has waited
    // longest is reused first.
    monsterPool_.erase(monsterPool_.begin());
    return monster;
}

void SceneRegistry::AddNPC(CGameObject* npc) {
    List(npc, npcs_, npcIndex_);
    g_nNpcCount = ListSize(npcs_.size());
}

void SceneRegistry::AddMonster(CGameObject* monster) {
    List(monster, monsters_, monsterIndex_);
    g_nMonsterCount = ListSize(monsters_.size());
}

int32_t SceneRegistry::RemoveObjectById(uint32_t id) {
    if (id < 5000) return RemovePlayer(static_cast<int32_t>(id));
    if (id < 10000) return RemoveNPC(static_cast<int32_t>(id));
    if (ObjectKindOfId(id) == 3) return RemoveMonster(static_cast<int32_t>(id));
    // Kinds 7 and 4 have no list of their own and so no remover: id 30500 ends here.
    return 0;
}

void SceneRegistry::Forget(CGameObject* object) {
    // Compared by use, before the release starts the object's next one.
    const ObjectRef ended = ObjectRef::Of(object);
    if (MainPlayer) {
        if (ObjectRef::Of(MainPlayer->GetTarget()) == ended) MainPlayer->ClearTarget();
        MainPlayer->trade.EndIfPartner(ended);
    }
    // A plain pointer would still match after the object is pooled and reused, so it has to be
    // cleared here.
    if (hovered == object) hovered = nullptr;
}

template <class Kind>
void SceneRegistry::List(Kind* object, std::vector<Kind*>& kind, ObjectIdIndex& kindIndex) {
    // Synced before the append, because IndexAppended reads the present entry to decide whether
    // this object is the first of its id.
    SyncIndexes();
    kind.push_back(object);
    objects_.push_back(object);
    ++object->listings_;
    IndexAppended(kindIndex, object);
    IndexAppended(objectIndex_, object);
}

template <class Kind>
void SceneRegistry::Unlist(Kind* object, std::vector<Kind*>& kind, ObjectIdIndex& kindIndex, int32_t& count) {
    SyncIndexes();
    EraseEvery(kind, object);
    const size_t listed = objects_.size();
    EraseEvery(objects_, static_cast<CGameObject*>(object));
    // Counts the entries really erased: if the object list shrinks from 10 to 8, listings_ drops
    // by 2.
    object->listings_ -= static_cast<int32_t>(listed - objects_.size());
    // Another object of the id, listed later, becomes the first.
    const int32_t id = object->GetID();
    // Must follow the erasing, or the scan could find the departing object again. If A and B share
    // an id and A, listed first, goes, B takes the entry; with no other bearer the entry becomes
    // null.
    if (kindIndex.Find(id) == object) IndexFirst(kindIndex, kind, id);
    if (objectIndex_.Find(id) == object) IndexFirst(objectIndex_, objects_, id);
    count = ListSize(kind.size());
    Forget(object);
}

void SceneRegistry::UnlistAll() {
    // Lowers the count once per entry, so an object listed twice drops by two. It writes to the
    // objects, so they must still exist: ReleaseAll calls this before it destroys them.
    for (CGameObject* object : objects_) --object->listings_;
    objects_.clear();
}

int32_t SceneRegistry::RemovePlayer(int32_t id) {
    CPlayer* player = FindPlayerById(id);
    if (!player) {
        LogPrint("ERROR: RemovePlayer ID=%d", id);
        return 0;
    }
    // Refused before anything is changed, so the main player keeps its place in the lists and
    // indexes.
    if (player == MainPlayer) {
        LogPrint("Warning: Remove Main Player?");
        return 0;
    }
    // Taken while the use is still current; after Release the object would no longer give the
    // reference that listeners hold.
    const ObjectRef removed = ObjectRef::Of(player);
    Unlist(player, players_, playerIndex_, g_nPlayerCount);
    player->Release();
    playerPool_.push_back(player);
    // Raised last, so a handler that asks the registry finds the player already unlisted and
    // pooled.
    NotifyRemoved({removed});
    return 1;
}

int32_t SceneRegistry::RemoveNPC(int32_t id) {
    CGameObject* npc = FindNPCById(id);
    if (!npc) return 0;
    const ObjectRef removed = ObjectRef::Of(npc);
    Unlist(npc, npcs_, npcIndex_, g_nNpcCount);
    npc->Release();
    npcPool_.push_back(npc);
    NotifyRemoved({removed});
    return 1;
}

int32_t SceneRegistry::RemoveMonster(int32_t id) {
    CGameObject* monster = FindMonsterById(id);
    if (!monster) return 0;
    const ObjectRef removed = ObjectRef::Of(monster);
    Unlist(monster, monsters_, monsterIndex_, g_nMonsterCount);
    if (v3d::OctreeSceneNode* node = monster->GetModel().node) node->set_visible(0);
    monster->Release();
    monsterPool_.push_back(monster);
    NotifyRemoved({removed});
    return 1;
}

// Called once the monsters have been released or destroyed, since they share these materials. A
// missing manager skips the removal by name, but the lists are still emptied and the materials
// deleted.
void SceneRegistry::FreeSceneResources() {
    if (!sceneMeshes.empty()) {
        if (v3d::MeshManager* meshes = v3d::MeshManager::get_singleton()) {
            for (const std::string& name : sceneMeshes) meshes->remove_mesh(name);
        }
        sceneMeshes.clear();
    }
    if (!monsterMaterials.empty()) {
        v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
        for (MonsterMaterial* material : monsterMaterials) {
            if (textures) textures->remove_2d_texture(material->name);
            delete material->pass;
            delete material->textureState;
            delete material;
        }
        monsterMaterials.clear();
    }
}

void SceneRegistry::ClearScene() {
    std::vector<ObjectRef> removed;
    // Leaves the lists alone because the loops below are walking them; they are cleared after each
    // loop. The reference is taken first, before Release ends the use.
    auto release = [this, &removed](auto* object, auto& pool) {
        removed.push_back(ObjectRef::Of(object));
        Forget(object);
        object->Release();
        pool.push_back(object);
    };
    for (CPlayer* player : players_) {
        if (player != MainPlayer) release(player, playerPool_);
    }
    players_.clear();
    for (CGameObject* npc : npcs_) release(npc, npcPool_);
    npcs_.clear();
    for (CGameObject* monster : monsters_) release(monster, monsterPool_);
    monsters_.clear();
    UnlistAll();
    // The lists were emptied without Unlist's index upkeep, so the indexes still name pooled
    // objects until this. It must come before the main player is listed again, or an old entry
    // could keep its place.
    Reindex();
    g_nPlayerCount = 0;
    g_nNpcCount = 0;
    g_nMonsterCount = 0;
    FreeSceneResources();
    // UnlistAll took the main player's listing away too; List restores its entries in both lists,
    // its indexes and its listings_ count.
    if (MainPlayer) List(MainPlayer, players_, playerIndex_);
    hovered = nullptr;
    NotifyRemoved(removed);
}

// Raises no ObjectRemoved, as these uses ended when the objects were pooled. The pools are emptied
// before the first Destroy, so they never hold a deleted object.
void SceneRegistry::EmptyPools() {
    std::vector<CGameObject*> pooled(playerPool_.begin(), playerPool_.end());
    pooled.insert(pooled.end(), npcPool_.begin(), npcPool_.end());
    pooled.insert(pooled.end(), monsterPool_.begin(), monsterPool_.end());
    playerPool_.clear();
    npcPool_.clear();
    monsterPool_.clear();
    for (CGameObject* object : pooled) object->Destroy();
}

void SceneRegistry::ReleaseAll() {
    // An object listed twice is still deleted once.
    std::vector<CGameObject*> owned;
    std::unordered_set<CGameObject*> seen;
    auto own = [&](CGameObject* object) {
        if (seen.insert(object).second) owned.push_back(object);
    };
    for (CPlayer* player : players_) own(player);
    for (const auto* list : {&npcs_, &monsters_}) {
        for (CGameObject* object : *list) own(object);
    }
    // The pooled objects' uses were told of when they were pooled.
    std::vector<ObjectRef> removed;
    // Must stand between the two gathering steps, while owned holds listed objects alone. With 3
    // listed and 2 pooled, 3 references are reported and 5 objects destroyed.
    for (CGameObject* object : owned) removed.push_back(ObjectRef::Of(object));
    for (CPlayer* player : playerPool_) own(player);
    for (const auto* list : {&npcPool_, &monsterPool_}) {
        for (CGameObject* object : *list) own(object);
    }
    players_.clear();
    npcs_.clear();
    monsters_.clear();
    UnlistAll();
    Reindex();
    playerPool_.clear();
    npcPool_.clear();
    monsterPool_.clear();
    // Cleared only if the main player is among the objects about to be destroyed; one that was
    // never listed or pooled stays with its maker. A null MainPlayer is not in the set.
    if (seen.count(MainPlayer)) MainPlayer = nullptr;
    hovered = nullptr;
    for (CGameObject* object : owned) object->Destroy();
    FreeSceneResources();
    NotifyRemoved(removed);
}

// The pass still belongs to its material, which FreeSceneResources deletes, so the pointer must
// not be kept past ClearScene or ReleaseAll.
v3d::RenderPass* SceneRegistry::FindMonsterMaterial(const std::string& name) const {
    for (const MonsterMaterial* material : monsterMaterials) {
        if (material->name == name) return material->pass;
    }
    return nullptr;
}
