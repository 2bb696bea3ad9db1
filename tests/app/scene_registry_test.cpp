/*
 * Drives the scene registry of a module through additions, look-ups, removals, pooling and map
 * clears, on an engine without real rendering. Each fixture test starts with a main player of id 1
 * already listed, adds NPCs and monsters through small helpers, and then compares the registry's
 * lists, pools and global counters with what it expects. An object goes from a listing to its
 * kind's pool and may come back as a new use under another id. The later tests follow that cycle
 * through references, which name one use of an object, and through the removal events sent to
 * subscribers. The main player, the scene manager and the counters are globals, so set-up and
 * tear-down must put them in place and take them away in order.
 */
#include "state/scene_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "v3d/core/null_engine.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/render_pass.h"
#include "world/monster.h"
#include "world/object_ref.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

using Objects = std::vector<CGameObject*>;

// The registry of a module of the test's own on the null engine's scene "main", with a main
// player listed as the role page lists it.
class SceneRegistryTest : public enginetest::NullEngineTest {
protected:
    // The engine has to be up before its root is asked for a scene manager, and the scene and the
    // localization root are in place before the first player is added. If the engine does not
    // start, the assertion leaves this function and the test body is skipped, but TearDown still
    // runs, so it must cope with a half-made fixture.
    void SetUp() override {
        NullEngineTest::SetUp();
        ASSERT_TRUE(v3d::initialise_engine(&params_));
        auto* scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_render_system(v3d::get_root()->get_render_system());
        g_pSceneManager = scene;
        sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
        MainPlayer = registry().AddPlayer(1, "me", 0.0f, 0.0f, 1);
    }
    // The objects are released while the scene and the engine still exist; module_ itself is
    // destroyed only after this function. The globals are cleared next, so that no pointer into
    // this test's scene reaches the following test.
    void TearDown() override {
        module_.registry.ReleaseAll();
        MainPlayer = nullptr;
        g_pSceneManager = nullptr;
        NullEngineTest::TearDown();
    }

    SceneRegistry& registry() { return module_.registry; }
    // An NPC or monster as their creators list them.
    CGameObject* AddNPC(int32_t id) { return List(id, OBJECT_NPC); }
    CGameObject* AddMonster(int32_t id) { return List(id, OBJECT_MONSTER); }
    // The id is set before the object is listed, so the registry sees its final id on addition. No
    // range is checked here: the kind comes from the argument and not from the id. The tests never
    // delete the object; it stays with the registry's lists and pools.
    CGameObject* List(int32_t id, int32_t kind) {
        auto* object = new CGameObject();
        object->kind = kind;
        object->Create();
        object->SetID(id);
        if (kind == OBJECT_NPC)
            registry().AddNPC(object);
        else
            registry().AddMonster(object);
        return object;
    }
    // A vector of CPlayer pointers does not convert to a vector of CGameObject pointers, so the
    // elements are copied one by one to make the lists comparable.
    static Objects AsObjects(const std::vector<CPlayer*>& players) {
        return Objects(players.begin(), players.end());
    }

    // A member of the fixture, so every test begins with a registry that has no lists or pools
    // left from another.
    CMainModule module_;
};

// The rows stand on both sides of each boundary: 4999 is still kind 1 and 5000 is already kind 2.
// 65536 would become 0, and so kind 1, if the id were cut to 16 bits. 0xFFFFFFFF would count as
// -1, below every boundary, if it were compared as signed.
TEST(ObjectKindOfIdTest, RangesOfServerIds) {
    const struct {
        uint32_t id;
        int32_t kind;
    } cases[] = {{0, 1},     {4999, 1},  {5000, 2},  {9999, 2},  {10000, 3},      {29999, 3},
                 {30000, 7}, {30999, 7}, {31000, 4}, {65536, 4}, {0xFFFFFFFFu, 4}};
    for (const auto& c : cases) EXPECT_EQ(ObjectKindOfId(c.id), c.kind) << c.id;
}

TEST_F(SceneRegistryTest, ListsEachAdditionAndCountsTheKinds) {
    CPlayer* other = registry().AddPlayer(7, "other", 3.0f, -4.0f, 0);
    CGameObject* npc = AddNPC(5001);
    CGameObject* monster = AddMonster(10001);
    // The common list keeps the order of addition across the kinds, with the main player from
    // SetUp first.
    EXPECT_EQ(registry().Objects(), (Objects{MainPlayer, other, npc, monster}));
    // The main player is counted too.
    EXPECT_EQ(g_nPlayerCount, 2);
    EXPECT_EQ(g_nNpcCount, 1);
    EXPECT_EQ(g_nMonsterCount, 1);
    EXPECT_EQ(other->GetID(), 7);
    EXPECT_STREQ(other->name, "other");
    EXPECT_EQ(other->GetPosition().x, 3.0f);
    // The two floats given to AddPlayer are x and z, the ground plane; the height is not among
    // them.
    EXPECT_EQ(other->GetPosition().z, -4.0f);
    EXPECT_EQ(other->clickFlag, 1);
    EXPECT_EQ(other->deathSound, CPlayer::kDeathSound);
}

TEST_F(SceneRegistryTest, LookupsByServerId) {
    CGameObject* npc = AddNPC(5001);
    CGameObject* monster = AddMonster(10001);
    EXPECT_EQ(registry().FindObjectByServerId(1), MainPlayer);
    EXPECT_EQ(registry().FindObjectByServerId(5001), npc);
    EXPECT_EQ(registry().FindPlayerById(1), MainPlayer);
    EXPECT_EQ(registry().FindNPCById(5001), npc);
    EXPECT_EQ(registry().FindMonsterById(10001), monster);
    // Each kind finder looks in its own list only.
    EXPECT_EQ(registry().FindPlayerById(5001), nullptr);
    // The NPC does bear this id, so the null shows that the monster finder does not fall back on
    // the common list.
    EXPECT_EQ(registry().FindMonsterById(5001), nullptr);
    EXPECT_EQ(registry().FindObjectByServerId(2), nullptr);
    // A stale entry of a released object: the scene-wide look-up passes it over, the kind
    // finder does not ask.
    monster->active = 0;
    EXPECT_EQ(registry().FindObjectByServerId(10001), nullptr);
    EXPECT_EQ(registry().FindMonsterById(10001), monster);
}

// The look-up by id stays right through whatever changes who bears an id in a full scene: a
// new id, a removal, a second object of an id listed already, a use ended behind the registry's
// back, a reuse from the pool and the map change.
TEST_F(SceneRegistryTest, TheIdLookUpFollowsEveryChangeOfAFullScene) {
    const auto find = [this](int32_t id) { return registry().FindObjectByServerId(id); };
    std::vector<CGameObject*> monsters;
    for (int32_t i = 0; i < 300; ++i) monsters.push_back(AddMonster(20000 + i));
    // Steps of 23 end exactly at 299, so the sample takes in both the first and the last monster.
    for (int32_t i = 0; i < 300; i += 23) EXPECT_EQ(find(20000 + i), monsters[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(find(1), MainPlayer);
    EXPECT_EQ(find(19999), nullptr);

    // The id changes on the object itself, without a call to the registry, and the look-up must
    // still follow. 30005 lies outside the monster range of ObjectKindOfId, yet the monster is
    // found: this look-up goes by what is listed, not by the range of the id.
    monsters[5]->SetID(30005);
    EXPECT_EQ(find(20005), nullptr);
    EXPECT_EQ(find(30005), monsters[5]);
    EXPECT_EQ(registry().RemoveMonster(20006), 1);
    EXPECT_EQ(find(20006), nullptr);
    CGameObject* twin = AddMonster(20007);
    EXPECT_EQ(find(20007), monsters[7]) << "the first listed of an id";
    // The flag is written directly, so the registry gets no notice of it. The look-up has to test
    // it on each call and go on to the next bearer; an answer remembered from the call before
    // would be wrong here and again after the flag is restored.
    monsters[7]->active = 0;
    EXPECT_EQ(find(20007), twin);
    monsters[7]->active = 1;
    EXPECT_EQ(find(20007), monsters[7]);

    // The refused removal must leave the main player findable, which the last line of the test
    // confirms.
    EXPECT_EQ(registry().RemovePlayer(1), 0);
    CPlayer* other = registry().AddPlayer(7, "other", 0.0f, 0.0f, 0);
    EXPECT_EQ(registry().RemovePlayer(7), 1);
    EXPECT_EQ(find(7), nullptr);
    // The same pointer now bears id 8. An entry left over for id 7 would lead to a live, active
    // object, so being active alone does not prove a match.
    EXPECT_EQ(registry().AddPlayer(8, "next", 0.0f, 0.0f, 0), other) << "the pool hands the player back";
    EXPECT_EQ(find(8), other);
    EXPECT_EQ(find(7), nullptr);

    registry().ClearScene();
    EXPECT_EQ(find(20000), nullptr);
    EXPECT_EQ(find(8), nullptr);
    EXPECT_EQ(find(1), MainPlayer);
}

// The kind finders and the references follow a listed object's new id, a removal that leaves a
// later bearer of the id first, and an object out of every list changing its id freely.
TEST_F(SceneRegistryTest, KindLookUpsAndReferencesFollowIdChangesAndRemovals) {
    std::vector<CPlayer*> players;
    std::vector<CMonster*> monsters;
    // Players take ids 100 to 349 and monsters 20000 to 20249, added in turn. A position in the
    // common list therefore differs from the position in the list of the kind.
    for (int32_t i = 0; i < 250; ++i) {
        players.push_back(registry().AddPlayer(100 + i, "p", 0.0f, 0.0f, 1));
        monsters.push_back(new CMonster());
        monsters.back()->Create();
        monsters.back()->SetID(20000 + i);
        registry().AddMonster(monsters.back());
    }
    CGameObject* npc = AddNPC(5001);
    // Taken while the monster still bears 20009. The new id below starts another use, so this
    // reference goes dead although the object stays listed, and only a reference made afterwards
    // resolves.
    const ObjectRef before = ObjectRef::Of(monsters[9]);
    ASSERT_EQ(registry().ResolveMonster(before), monsters[9]);

    monsters[9]->SetID(20500);
    EXPECT_EQ(registry().FindMonsterById(20009), nullptr);
    EXPECT_EQ(registry().FindMonsterById(20500), monsters[9]);
    EXPECT_EQ(registry().ResolveMonster(before), nullptr) << "the use of the old id";
    EXPECT_EQ(registry().ResolveMonster(ObjectRef::Of(monsters[9])), monsters[9]);
    players[3]->SetID(4000);
    EXPECT_EQ(registry().FindPlayerById(103), nullptr);
    EXPECT_EQ(registry().FindPlayerById(4000), players[3]);
    EXPECT_EQ(registry().ResolvePlayer(ObjectRef::Of(players[3])), players[3]);
    npc->SetID(5002);
    EXPECT_EQ(registry().FindNPCById(5001), nullptr);
    EXPECT_EQ(registry().FindNPCById(5002), npc);

    // Two bearers of an id: the first listed answers, whichever of them took the id last.
    monsters[200]->SetID(20010);
    EXPECT_EQ(registry().FindMonsterById(20010), monsters[10]);
    // Moving the first bearer away brings the second forward. When monsters[10] takes 20010 back
    // it answers again, although it was the last to take the id: the place in the list decides,
    // not the time of the change.
    monsters[10]->SetID(20600);
    EXPECT_EQ(registry().FindMonsterById(20010), monsters[200]);
    monsters[10]->SetID(20010);
    EXPECT_EQ(registry().FindMonsterById(20010), monsters[10]);
    EXPECT_EQ(registry().FindObjectByServerId(20010), monsters[10]);
    // The look-up by id gives monsters[10] at this point, so resolving a reference cannot simply
    // take the first bearer and compare; it has to reach the second one as well.
    const ObjectRef second = ObjectRef::Of(monsters[200]);
    EXPECT_EQ(registry().ResolveMonster(second), monsters[200]) << "not the first bearer, still its use";
    // Two different objects share the id, and one call removes only the first of them.
    EXPECT_EQ(registry().RemoveMonster(20010), 1);
    EXPECT_EQ(registry().FindMonsterById(20010), monsters[200]);
    EXPECT_EQ(registry().FindObjectByServerId(20010), monsters[200]);
    EXPECT_EQ(registry().ResolveMonster(second), monsters[200]);

    // A pooled object is nobody's: its next id is answered only once it is listed again.
    CGameObject* pooled = registry().MonsterPool().back();
    pooled->SetID(20011);
    EXPECT_EQ(registry().FindMonsterById(20011), monsters[11]);
    EXPECT_EQ(registry().TakePooledMonster(), pooled);
    // Removal cleared the flag and taking the object from the pool does not list it, so the caller
    // sets it active and adds it. It then stands at the end of the list, behind monsters[11],
    // which bears the same id and keeps answering until it is removed.
    pooled->active = 1;
    registry().AddMonster(pooled);
    EXPECT_EQ(registry().FindMonsterById(20011), monsters[11]);
    EXPECT_EQ(registry().RemoveMonster(20011), 1);
    EXPECT_EQ(registry().FindMonsterById(20011), pooled);
    EXPECT_EQ(registry().FindObjectByServerId(20011), pooled);
    EXPECT_EQ(registry().RemoveMonster(20011), 1);
    EXPECT_EQ(registry().FindMonsterById(20011), nullptr);

    // The sample is 0, 17, 34 and so on up to 238. It leaves out index 3, whose player has moved
    // to id 4000.
    for (int32_t i = 0; i < 250; i += 17) {
        EXPECT_EQ(registry().FindPlayerById(100 + i), players[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(registry().FindPlayerById(20000 + i), nullptr) << "a monster's id names no player";
    }
}

TEST_F(SceneRegistryTest, RemovalPoolsTheObjectAndForgetsTargetAndHover) {
    CPlayer* other = registry().AddPlayer(7, "other", 0.0f, 0.0f, 0);
    CGameObject* npc = AddNPC(5001);
    CGameObject* monster = AddMonster(10001);
    // The id is kept beside the object because removal overwrites the object's own. The lists are
    // fetched through functions since that of the players has another element type.
    const struct {
        CGameObject* object;
        uint32_t id;
        Objects (*list)(const SceneRegistry&);
        const int32_t* counter;
    } cases[] = {
        {other, 7, [](const SceneRegistry& r) { return AsObjects(r.Players()); }, &g_nPlayerCount},
        {npc, 5001, [](const SceneRegistry& r) { return r.Npcs(); }, &g_nNpcCount},
        {monster, 10001, [](const SceneRegistry& r) { return r.Monsters(); }, &g_nMonsterCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Both pointers are aimed at the object about to go, so the nulls below can only come from
        // the removal.
        MainPlayer->SetTarget(c.object);
        registry().hovered = c.object;
        const int32_t before = *c.counter;
        EXPECT_EQ(registry().RemoveObjectById(c.id), 1);
        EXPECT_EQ(MainPlayer->GetTarget(), nullptr);
        EXPECT_EQ(registry().hovered, nullptr);
        EXPECT_EQ(*c.counter, before - 1);
        const Objects listed = c.list(registry());
        EXPECT_EQ(std::count(listed.begin(), listed.end(), c.object), 0);
        EXPECT_EQ(std::count(registry().Objects().begin(), registry().Objects().end(), c.object), 0);
        EXPECT_EQ(c.object->active, 0);
        // A pooled object loses its id, so a second removal by the old id finds no bearer.
        EXPECT_EQ(c.object->GetID(), -1);
        // Removing it again finds nothing.
        EXPECT_EQ(registry().RemoveObjectById(c.id), 0);
    }
    EXPECT_EQ(AsObjects(registry().PlayerPool()), Objects{other});
    EXPECT_EQ(registry().NpcPool(), Objects{npc});
    EXPECT_EQ(registry().MonsterPool(), Objects{monster});
    EXPECT_EQ(registry().Objects(), Objects{MainPlayer});
}

// One object listed twice is a different case from two objects with one id: a single removal takes
// both listings and pools it. The counter then agrees with the one monster left, and pointers to
// that other monster stay untouched.
TEST_F(SceneRegistryTest, RemovalLeavesOtherTargetsAndTakesEveryListing) {
    CGameObject* kept = AddMonster(10001);
    CGameObject* twice = AddMonster(10002);
    registry().AddMonster(twice);
    MainPlayer->SetTarget(kept);
    registry().hovered = kept;
    EXPECT_EQ(registry().RemoveMonster(10002), 1);
    EXPECT_EQ(registry().Monsters(), Objects{kept});
    EXPECT_EQ(registry().Objects(), (Objects{MainPlayer, kept}));
    EXPECT_EQ(g_nMonsterCount, 1);
    EXPECT_EQ(MainPlayer->GetTarget(), kept);
    EXPECT_EQ(registry().hovered, kept);
}

// The listed objects stand at the top of their ranges, 29999 and 9999, next to the ids tried.
// 30000 and 30999 are kind 7, the other two kind 4, and neither kind has a removal. The three
// objects left are the main player, the monster and the NPC.
TEST_F(SceneRegistryTest, IdsOutsideTheKindsRemoveNothing) {
    AddMonster(29999);
    AddNPC(9999);
    for (uint32_t id : {30000u, 30999u, 31000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(registry().RemoveObjectById(id), 0) << id;
    }
    EXPECT_EQ(registry().Objects().size(), 3u);
    EXPECT_EQ(registry().MonsterPool().size() + registry().NpcPool().size(), 0u);
}

TEST_F(SceneRegistryTest, PlayerRemovalRefusesTheMainPlayerAndLogsUnknownIds) {
    // Both refusals return 0, so only the log tells them apart. The capture ends before the text
    // is checked, which lets a failed check print normally.
    testing::internal::CaptureStdout();
    EXPECT_EQ(registry().RemovePlayer(1), 0);
    EXPECT_EQ(registry().RemovePlayer(42), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Warning: Remove Main Player?"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: RemovePlayer ID=42"), std::string::npos) << out;
    EXPECT_EQ(AsObjects(registry().Players()), Objects{MainPlayer});
    EXPECT_TRUE(registry().PlayerPool().empty());
    EXPECT_EQ(MainPlayer->active, 1);
    EXPECT_EQ(MainPlayer->GetID(), 1);
}

TEST_F(SceneRegistryTest, PlayersAreReusedBySex) {
    CPlayer* man = registry().AddPlayer(10, "man", 0.0f, 0.0f, 1);
    CPlayer* woman = registry().AddPlayer(11, "woman", 0.0f, 0.0f, 0);
    ASSERT_EQ(registry().RemovePlayer(10), 1);
    ASSERT_EQ(registry().RemovePlayer(11), 1);
    // Only a man waits for a man.
    EXPECT_EQ(registry().FindPooledPlayer(2), nullptr);
    // Reuse must renew what removal or the former use left behind: the active flag, the id and the
    // name.
    CPlayer* again = registry().AddPlayer(20, "again", 5.0f, 5.0f, 1);
    EXPECT_EQ(again, man);
    EXPECT_EQ(AsObjects(registry().PlayerPool()), Objects{woman});
    EXPECT_EQ(again->active, 1);
    EXPECT_EQ(again->GetID(), 20);
    EXPECT_STREQ(again->name, "again");
    EXPECT_EQ(registry().FindPlayerById(20), again);
    // With only a woman pooled, a man is made new.
    CPlayer* fresh = registry().AddPlayer(21, "fresh", 0.0f, 0.0f, 1);
    EXPECT_NE(fresh, woman);
    EXPECT_EQ(AsObjects(registry().PlayerPool()), Objects{woman});
    EXPECT_EQ(registry().AddPlayer(22, "her", 0.0f, 0.0f, 0), woman);
    EXPECT_TRUE(registry().PlayerPool().empty());
    // The main player, the reused man, the newly made man and the reused woman.
    EXPECT_EQ(g_nPlayerCount, 4);
}

TEST_F(SceneRegistryTest, ClearSceneKeepsOnlyTheMainPlayerAndFreesTheSceneResources) {
    CPlayer* other = registry().AddPlayer(7, "other", 0.0f, 0.0f, 0);
    CGameObject* npc = AddNPC(5001);
    CGameObject* monster = AddMonster(10001);
    // The mesh lives in the manager and the registry holds only its name. Clearing the scene must
    // go by that list to free the mesh, not just empty the list.
    v3d::MeshManager::get_singleton()->create_mesh("Monster/wolf.X");
    registry().sceneMeshes.push_back("Monster/wolf.X");
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    ASSERT_NE(textures->create_texture("Monster/wolf.dds", 1, 4, 4, 0, 0, 12, 0), nullptr);
    auto* pass = new v3d::RenderPass();
    // The pass and the state are handed over as raw pointers and the test never deletes them.
    // After the clear, pass must not be used again.
    registry().monsterMaterials.push_back(
        new MonsterMaterial{"Monster/wolf.dds", pass, new v3d::TextureState()});
    EXPECT_EQ(registry().FindMonsterMaterial("Monster/wolf.dds"), pass);
    // The name is compared with its case.
    EXPECT_EQ(registry().FindMonsterMaterial("monster/wolf.dds"), nullptr);

    // Everything from here to the call is set away from its resting value, so that the checks
    // below see a reset and not a default. The module's ClearScene is called, not the registry's,
    // because auto fighting, readiness and the player's state are checked as well.
    module_.registry.hovered = npc;
    module_.SetAutoFighting(true);
    module_.m_bAutoAttack = true;
    module_.ready = true;
    MainPlayer->state = STATE_RUN;
    module_.ClearScene();

    EXPECT_EQ(AsObjects(registry().Players()), Objects{MainPlayer});
    EXPECT_EQ(registry().Objects(), Objects{MainPlayer});
    EXPECT_TRUE(registry().Npcs().empty());
    EXPECT_TRUE(registry().Monsters().empty());
    EXPECT_EQ(AsObjects(registry().PlayerPool()), Objects{other});
    EXPECT_EQ(registry().NpcPool(), Objects{npc});
    EXPECT_EQ(registry().MonsterPool(), Objects{monster});
    for (CGameObject* gone : {static_cast<CGameObject*>(other), npc, monster}) EXPECT_EQ(gone->active, 0);
    EXPECT_EQ(MainPlayer->active, 1);
    // The counter goes to zero although the main player is still listed, so after a clear it does
    // not equal the size of the player list.
    EXPECT_EQ(g_nPlayerCount, 0);
    EXPECT_EQ(g_nNpcCount, 0);
    EXPECT_EQ(g_nMonsterCount, 0);
    EXPECT_TRUE(registry().sceneMeshes.empty());
    EXPECT_TRUE(registry().monsterMaterials.empty());
    EXPECT_EQ(v3d::MeshManager::get_singleton()->get_mesh("Monster/wolf.X"), nullptr);
    EXPECT_EQ(textures->get_texture("Monster/wolf.dds"), nullptr);
    EXPECT_EQ(registry().FindMonsterMaterial("Monster/wolf.dds"), nullptr);
    EXPECT_EQ(registry().hovered, nullptr);
    EXPECT_FALSE(module_.IsAutoFighting());
    EXPECT_FALSE(module_.m_bAutoAttack);
    EXPECT_FALSE(module_.ready);
    EXPECT_EQ(MainPlayer->state, STATE_STAND);
    // The pooled objects come back for the next scene.
    EXPECT_EQ(registry().AddPlayer(8, "next", 0.0f, 0.0f, 0), other);
}

// A map change takes the target with the scene, whatever kind it was: a target left to the
// caller would point into the pools, at whatever the next scene hands that object to.
TEST_F(SceneRegistryTest, ClearSceneForgetsTheMainPlayersTarget) {
    // The objects are made inside the loop and not in advance, since each clear would pool those
    // prepared for the later rounds.
    const std::function<CGameObject*()> targets[] = {
        [&] { return registry().AddPlayer(7, "other", 0.0f, 0.0f, 0); },
        [&] { return AddNPC(5001); },
        [&] { return AddMonster(10001); },
    };
    for (const auto& place : targets) {
        CGameObject* target = place();
        SCOPED_TRACE(target->GetID());
        MainPlayer->SetTarget(target);
        registry().ClearScene();
        EXPECT_EQ(MainPlayer->GetTarget(), nullptr);
    }
}

TEST_F(SceneRegistryTest, AReferenceResolvesOnlyToTheUseItWasMadeFor) {
    CPlayer* other = registry().AddPlayer(7, "other", 0.0f, 0.0f, 0);
    CGameObject* monster = AddMonster(10001);
    CGameObject* namesake = AddMonster(10001);
    // A reference holds an id and a generation, and both must match. The id 7 with the monster's
    // generation, further down, names nothing, although each half belongs to a listed object.
    const ObjectRef toOther = ObjectRef::Of(other);
    const ObjectRef toMonster = ObjectRef::Of(monster);
    EXPECT_EQ(registry().Resolve(toOther), other);
    EXPECT_EQ(registry().ResolvePlayer(toOther), other);
    EXPECT_EQ(registry().ResolveMonster(toOther), nullptr) << "a player is no monster";
    EXPECT_EQ(registry().Resolve(toMonster), monster);
    EXPECT_EQ(registry().ResolvePlayer(toMonster), nullptr);
    // Two objects listed under one id are told apart, and no object has another's generation.
    EXPECT_EQ(registry().Resolve(ObjectRef::Of(namesake)), namesake);
    EXPECT_EQ(registry().Resolve(ObjectRef{7, toMonster.generation}), nullptr);
    EXPECT_EQ(registry().Resolve(ObjectRef{}), nullptr);
    // A reference made from null is allowed and resolves to null, like an empty one.
    EXPECT_EQ(registry().Resolve(ObjectRef::Of(nullptr)), nullptr);

    ASSERT_EQ(registry().RemovePlayer(7), 1);
    EXPECT_EQ(registry().Resolve(toOther), nullptr) << "pooled";
    // Handed out again under the very same id: a new use, which the old reference does not name.
    ASSERT_EQ(registry().AddPlayer(7, "again", 0.0f, 0.0f, 0), other);
    EXPECT_EQ(registry().Resolve(toOther), nullptr);
    EXPECT_EQ(registry().ResolvePlayer(ObjectRef::Of(other)), other);
    // Released while still listed (a stale listing): inactive, so unnamed as well.
    monster->Release();
    EXPECT_EQ(registry().Resolve(toMonster), nullptr);
}

TEST_F(SceneRegistryTest, EveryEndOfAUseIsToldAfterTheRegistrysOwnSteps) {
    // The registry is asked from within the listener and the answers are stored, because a look
    // after the call could not show whether pooling came before or after the telling.
    struct Told {
        ObjectRef ref;
        bool stillResolved;
        size_t pooled;
    };
    std::vector<Told> told;
    auto pooled = [this] {
        return registry().PlayerPool().size() + registry().NpcPool().size() + registry().MonsterPool().size();
    };
    // The listener uses locals by reference and is declared after told and pooled, so it is
    // unsubscribed before they are destroyed. Otherwise the ReleaseAll in TearDown would call into
    // a finished function.
    const Subscription listener = WorldEvents().Subscribe<ObjectRemoved>([&](const ObjectRemoved& gone) {
        told.push_back({gone.removed, registry().Resolve(gone.removed) != nullptr, pooled()});
    });
    auto refs = [&told] {
        std::vector<ObjectRef> refs;
        for (const Told& t : told) refs.push_back(t.ref);
        return refs;
    };

    // One removal of each kind: told once, with the object pooled already.
    const struct {
        CGameObject* object;
        uint32_t id;
    } removals[] = {{registry().AddPlayer(7, "other", 0.0f, 0.0f, 0), 7},
                    {AddNPC(5001), 5001},
                    {AddMonster(10001), 10001}};
    for (const auto& r : removals) {
        SCOPED_TRACE(r.id);
        told.clear();
        // Made before the removal, which takes the id away and ends the use. The event must still
        // carry the reference to the ended use.
        const ObjectRef ref = ObjectRef::Of(r.object);
        const size_t before = pooled();
        ASSERT_EQ(registry().RemoveObjectById(r.id), 1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].ref, ref);
        EXPECT_FALSE(told[0].stillResolved);
        EXPECT_EQ(told[0].pooled, before + 1);
    }
    // Nothing removed, nothing told: an unknown id, the main player, an id of no kind.
    told.clear();
    // Here the capture only keeps the two expected log lines out of the test's output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(registry().RemovePlayer(42), 0);
    EXPECT_EQ(registry().RemovePlayer(1), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(registry().RemoveObjectById(30000), 0);
    EXPECT_TRUE(told.empty());

    // A map change: every released object, the main player not.
    CPlayer* player = registry().AddPlayer(8, "other", 0.0f, 0.0f, 0);
    CGameObject* npc = AddNPC(5002);
    CGameObject* monster = AddMonster(10002);
    const std::vector<ObjectRef> cleared{ObjectRef::Of(player), ObjectRef::Of(npc), ObjectRef::Of(monster)};
    registry().ClearScene();
    EXPECT_EQ(refs(), cleared);
    for (const Told& t : told) {
        EXPECT_FALSE(t.stillResolved);
        // The count seen by each call equals the final one. Had the objects been pooled and told
        // of one at a time, the first call would have seen a smaller count.
        EXPECT_EQ(t.pooled, pooled()) << "told once all are pooled";
    }

    // Leaving the game: every listed object, the main player included; the pooled ones were
    // told of already.
    told.clear();
    CGameObject* last = AddMonster(10003);
    // Also made in advance, since the objects must not be asked after ReleaseAll. TearDown calls
    // ReleaseAll once more, so it has to accept a registry that is already empty.
    const std::vector<ObjectRef> listed{ObjectRef::Of(MainPlayer), ObjectRef::Of(last)};
    registry().ReleaseAll();
    EXPECT_EQ(refs(), listed);
    EXPECT_EQ(told.back().pooled, 0u);
}

// A window closing others, or itself, when told.
TEST_F(SceneRegistryTest, AListenerMayUnsubscribeItselfAndOthersWhileBeingTold) {
    // The elements of a braced list are evaluated from left to right, so the NPC is listed first
    // and is the first to be told of.
    const std::vector<ObjectRef> first{ObjectRef::Of(AddNPC(5001)), ObjectRef::Of(AddMonster(10001))};
    std::vector<ObjectRef> closerTold;
    std::vector<ObjectRef> keptTold;
    std::vector<ObjectRef> closedTold;
    // Made empty first, so that the closer can refer to it, and filled only after the other two
    // have subscribed. The listeners therefore stand in the order closer, kept, closed.
    auto closed = std::make_unique<Subscription>();
    Subscription closer = WorldEvents().Subscribe<ObjectRemoved>([&](const ObjectRemoved& gone) {
        closerTold.push_back(gone.removed);
        // The listener ends its own subscription while it runs and then still uses a captured
        // variable. The running function must therefore outlive its subscription until it returns.
        closer.Reset();
        closed.reset();  // its destructor unsubscribes it
    });
    const Subscription kept = WorldEvents().Subscribe<ObjectRemoved>(
        [&](const ObjectRemoved& gone) { keptTold.push_back(gone.removed); });
    *closed = WorldEvents().Subscribe<ObjectRemoved>(
        [&](const ObjectRemoved& gone) { closedTold.push_back(gone.removed); });

    registry().ClearScene();
    EXPECT_EQ(closerTold, std::vector<ObjectRef>{first[0]}) << "told once, then gone";
    EXPECT_EQ(keptTold, first) << "the one after it is told of everything";
    EXPECT_TRUE(closedTold.empty()) << "deleted before its turn";

    // A second round shows that the closer stays away and that the kept listener is still
    // subscribed after others left in the middle of a telling.
    const ObjectRef later = ObjectRef::Of(AddMonster(10002));
    EXPECT_EQ(registry().RemoveMonster(10002), 1);
    EXPECT_EQ(closerTold.size(), 1u);
    EXPECT_EQ(keptTold.back(), later);
}

}  // namespace
