/*
 * Checks how a CGameObject turns its state into animations, and how it keeps ids, shadows,
 * positions, points and a target. The animation tests wrap a recording mesh in a scene entity and
 * node, act on the object through SetState, Update or Die, and read back what reached the
 * skeleton. The two recording meshes belong to the fixture, so objects made in one test write to
 * the same skeletons and the latest call wins. A test that needs a clean record has to reset it
 * first.
 */
#include "world/game_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "effects/spell_manager.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "world/animation_state.h"
#include "world/object_fixture.h"
#include "world/player.h"

namespace {

// A skeleton that remembers what it was told: the state table is about names and loop flags,
// whatever sets a model file holds.
class RecordingSkeleton : public v3d::Skeleton {
public:
    int32_t update(float, const v3d::Matrix4*) override { return 1; }
    int32_t get_animation_set_name(uint32_t, const char**) override { return -1; }
    int32_t set_animation(const char* name) override {
        // The name is copied into a std::string, so it must not be null, and the record does not
        // depend on the caller's buffer.
        current = name;
        ++plays;
        return 1;
    }
    // No sets are reported, yet set_animation accepts any name, so the state table can be checked
    // without a model file.
    uint32_t get_animation_set_count() override { return 0; }
    int32_t clone_into(v3d::Skeleton*) override { return -1; }
    void set_playing(uint8_t) override {}
    uint8_t is_playing() override { return 1; }
    void set_loop(uint8_t value) override { loop = value; }
    uint8_t is_loop() override { return loop; }
    uint8_t is_finished() override { return finished; }
    float get_period() override { return 0.8f; }
    float get_time() override { return 0.0f; }
    void set_time(float) override {}
    void add_time(float) override {}
    void reset() override {}
    uint32_t get_bone_count() override { return 0; }

    // No animation in the tables has this name, so finding it afterwards proves that set_animation
    // was not called.
    std::string current = "before";
    uint8_t loop = 7;  // neither on nor off: shows that nobody touched it
    uint8_t finished = 0;
    int plays = 0;
};

// A mesh without submeshes that exists to hand out its skeleton. The box queries report success
// but leave the caller's boxes as they were.
class RecordingMesh : public v3d::Mesh {
public:
    int32_t add_submesh(v3d::SubMesh*) override { return 1; }
    int32_t remove_submesh(uint32_t) override { return -1; }
    v3d::SubMesh* get_submesh(uint32_t) const override { return nullptr; }
    int32_t set_submesh(uint32_t, v3d::SubMesh*) override { return -1; }
    uint32_t get_submesh_count() const override { return 0; }
    void set_frame_time(float) override {}
    v3d::Skeleton* get_skeleton() const override { return &skeleton; }
    int32_t get_oriented_box(v3d::OrientedBox&, bool, const v3d::Matrix4*) override { return 1; }
    int32_t get_bounding_box(v3d::AxisBox&, bool, const v3d::Matrix4*) override { return 1; }
    const std::vector<v3d::SubMesh*>& get_submeshes() const override { return none; }

    // Mutable because get_skeleton is const yet returns a pointer through which the skeleton is
    // changed.
    mutable RecordingSkeleton skeleton;
    std::vector<v3d::SubMesh*> none;
};

// Gives objects models whose animations can be read back. The meshes are members, so the pointers
// given to the scene stay valid for the whole test body.
class GameObjectTest : public objecttest::ObjectTest {
protected:
    // An object of a kind whose two models record their animations.
    CGameObject* NewRecorded(int32_t kind) {
        CGameObject* object = Keep(new CGameObject());
        object->kind = kind;
        object->SetModel(RecordedModel(first_));
        object->SetSecondModel(RecordedModel(second_));
        return object;
    }

    AvatarModel RecordedModel(RecordingMesh& mesh) {
        AvatarModel model;
        // The scene finds entities and nodes by name, so each model needs its own: recorded0 and
        // recorded1 for the first object, recorded2 and recorded3 for the next.
        model.name = "recorded" + std::to_string(counter_++);
        model.entity = scene->create_entity_from_mesh(model.name, &mesh);
        model.node = scene->get_root_node()->create_child(model.name);
        return model;
    }

    void Reset(RecordingSkeleton& skeleton) {
        skeleton.current = "before";
        skeleton.loop = 7;
        skeleton.plays = 0;
    }

    RecordingMesh first_;
    RecordingMesh second_;
    int counter_ = 0;
};

// What a row expects of the loop flag. Kept means the 7 left by Reset, which tells a flag that was
// not written from one written as 0.
enum class Loop { Kept, On, Off };

// An object made before the magic table is read (a window's preview, a test's player) must not
// make the spell manager: it would keep no table, and every cooling time would read 0 after.
TEST(GameObjectCreationTest, MakesNoSpellManager) {
    // The manager outlives a single test, and an earlier one may have made it; without this
    // release the check below could fail for a reason outside CGameObject.
    SpellManager::Release();
    CGameObject object;
    object.Create();
    EXPECT_EQ(SpellManager::Existing(), nullptr);
}

// Runs each row on a fresh object: mark both skeletons, set the state, then compare name, loop
// flag and clock. A null name stands for a state that is stored but starts nothing.
TEST_F(GameObjectTest, EachKindPlaysTheAnimationOfItsStateOnBothModels) {
    struct Case {
        int32_t kind;
        int32_t state;
        const char* animation;  // null: the running animation goes on
        Loop loop;
    };
    // Only the player rows use animationPrefix: with bow set, a player stands in bow_stand_01
    // while an NPC takes onehand_stand_01. The spellings nomal and normal both occur and must
    // match exactly, since names are compared as text.
    const Case cases[] = {
        {OBJECT_PLAYER, STATE_STAND, "bow_stand_01", Loop::On},
        {OBJECT_PLAYER, STATE_RUN, "bow_run_00", Loop::On},
        {OBJECT_PLAYER, STATE_MOVE, "bow_run_00", Loop::On},
        {OBJECT_PLAYER, STATE_SETOUT, "bow_setout_00", Loop::On},
        {OBJECT_PLAYER, STATE_DEAD, "die_00", Loop::Off},
        {OBJECT_PLAYER, STATE_NONE, nullptr, Loop::Kept},
        {OBJECT_PLAYER, STATE_CAST, "cast_00", Loop::On},
        {OBJECT_PLAYER, STATE_PERFORM, "perform_00", Loop::Off},
        {OBJECT_PLAYER, 9, nullptr, Loop::Kept},
        {OBJECT_PLAYER, STATE_HIT, nullptr, Loop::Kept},
        {OBJECT_NPC, STATE_STAND, "onehand_stand_01", Loop::Kept},
        {OBJECT_NPC, STATE_RUN, "normal_run_00", Loop::Kept},
        {OBJECT_NPC, STATE_MOVE, "normal_run_00", Loop::Kept},
        {OBJECT_NPC, STATE_SETOUT, "normal_setout_00", Loop::Kept},
        {OBJECT_NPC, STATE_DEAD, nullptr, Loop::Kept},
        {OBJECT_NPC, STATE_ATTACK, nullptr, Loop::Kept},
        {OBJECT_NPC, STATE_CAST, "cast_00", Loop::Kept},
        {OBJECT_NPC, STATE_PERFORM, "perform_00", Loop::Kept},
        {OBJECT_NPC, STATE_HIT, nullptr, Loop::Kept},
        {OBJECT_MONSTER, STATE_STAND, "nomal_stand", Loop::On},
        {OBJECT_MONSTER, STATE_RUN, "nomal_run", Loop::On},
        {OBJECT_MONSTER, STATE_MOVE, "nomal_run", Loop::On},
        {OBJECT_MONSTER, STATE_SETOUT, nullptr, Loop::Kept},
        {OBJECT_MONSTER, STATE_DEAD, "nomal_die", Loop::Off},
        {OBJECT_MONSTER, STATE_ATTACK, nullptr, Loop::Kept},
        {OBJECT_MONSTER, STATE_CAST, "nomal_cast", Loop::Kept},
        {OBJECT_MONSTER, STATE_PERFORM, "nomal_perform", Loop::Kept},
        {OBJECT_MONSTER, STATE_HIT, nullptr, Loop::Kept},
        {OBJECT_STAND_RUN, STATE_STAND, "nomal_stand", Loop::Kept},
        {OBJECT_STAND_RUN, STATE_RUN, "normal_run", Loop::Kept},
        {OBJECT_STAND_RUN, STATE_MOVE, "normal_run", Loop::Kept},
        {OBJECT_STAND_RUN, STATE_SETOUT, nullptr, Loop::Kept},
        {OBJECT_STAND_RUN, STATE_DEAD, nullptr, Loop::Kept},
        {OBJECT_STAND_RUN, STATE_CAST, nullptr, Loop::Kept},
        {OBJECT_STAND_RUN, STATE_PERFORM, nullptr, Loop::Kept},
        {OBJECT_HIDDEN, STATE_STAND, nullptr, Loop::Kept},
        {OBJECT_HIDDEN, STATE_DEAD, nullptr, Loop::Kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " state " << c.state);
        CGameObject* object = NewRecorded(c.kind);
        object->animationPrefix = "bow";
        // Any value but 0 will do: a newly started animation sets the clock to 0, and otherwise
        // 0.5 remains.
        object->animationClock = 0.5;
        Reset(first_.skeleton);
        Reset(second_.skeleton);
        SetState(object, c.state);
        EXPECT_EQ(object->state, c.state) << "the state is stored whatever plays";
        for (RecordingSkeleton* skeleton : {&first_.skeleton, &second_.skeleton}) {
            EXPECT_EQ(skeleton->current, c.animation != nullptr ? c.animation : "before");
            const uint8_t loop = c.loop == Loop::On ? 1 : c.loop == Loop::Off ? 0 : 7;
            EXPECT_EQ(skeleton->loop, loop);
        }
        EXPECT_EQ(object->animationClock, c.animation != nullptr ? 0.0 : 0.5);
    }
}

// g_nAttackVariant holds the draw as 0 to 2 and the name ends in that number plus one, so a draw
// of 2 plays bow_attack_03. Reading it after each call keeps the check exact although the draw
// varies.
TEST_F(GameObjectTest, APlayersAttackDrawsOneOfThreeUnlessItHoldsAStaff) {
    CGameObject* player = NewRecorded(OBJECT_PLAYER);
    player->animationPrefix = "bow";
    std::set<std::string> seen;
    // If the three are drawn evenly, 60 tries miss one of them with a chance of about 3 *
    // (2/3)^60, under one in a billion, so the set comparison does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        player->state = STATE_STAND;
        SetState(player, STATE_ATTACK);
        EXPECT_EQ(first_.skeleton.current, "bow_attack_0" + std::to_string(g_nAttackVariant + 1));
        EXPECT_EQ(first_.skeleton.loop, 0);
        seen.insert(first_.skeleton.current);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"bow_attack_01", "bow_attack_02", "bow_attack_03"}));
    player->animationPrefix = "staff";
    // The state is still STATE_ATTACK from the loop above, so the first pass also shows that
    // asking for the current state again picks an animation. Twenty repeats make a lucky draw of
    // 02 unlikely.
    for (int i = 0; i < 20; ++i) {
        SetState(player, STATE_ATTACK);
        EXPECT_EQ(first_.skeleton.current, "staff_attack_02");
    }
}

TEST_F(GameObjectTest, DeathIsLeftOnlyThroughStand) {
    CGameObject* player = NewRecorded(OBJECT_PLAYER);
    SetState(player, STATE_DEAD);
    SetState(player, STATE_ATTACK);
    EXPECT_EQ(player->state, STATE_DEAD);
    EXPECT_EQ(first_.skeleton.current, "die_00");
    SetState(player, STATE_STAND);
    EXPECT_EQ(player->state, STATE_STAND);
    EXPECT_EQ(first_.skeleton.current, "normal_stand_01");

    // HP below 0 shows death whatever is asked, and says so.
    player->hp = -1;
    testing::internal::CaptureStdout();
    SetState(player, STATE_STAND);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Warning: SetState(0), Player is Dead!"), std::string::npos) << out;
    // State and animation part here: STATE_STAND, printed as 0 in the warning, is stored while the
    // skeleton gets the death animation. What is shown cannot be told from state alone.
    EXPECT_EQ(player->state, STATE_STAND);
    EXPECT_EQ(first_.skeleton.current, "die_00");
    EXPECT_EQ(first_.skeleton.loop, 0);
}

// Combat mode changes how STATE_STAND looks, not what is stored: the setout animation loops while
// state stays STATE_STAND, and STATE_RUN plays as usual.
TEST_F(GameObjectTest, TheMainPlayerWaitsInTheFightingPoseInCombatMode) {
    CPlayer* main = NewPlayer(1);
    MainPlayer = main;
    main->SetModel(RecordedModel(first_));
    main->animationPrefix = "spear";
    GetMainModuleState().m_bAutoAttack = true;
    SetState(main, STATE_STAND);
    EXPECT_EQ(main->state, STATE_STAND);
    EXPECT_EQ(first_.skeleton.current, "spear_setout_00");
    EXPECT_EQ(first_.skeleton.loop, 1);
    SetState(main, STATE_RUN);
    EXPECT_EQ(first_.skeleton.current, "spear_run_00");

    // Another player is not in the main player's combat mode.
    CGameObject* other = NewRecorded(OBJECT_PLAYER);
    // This object was given the same recording mesh, so first_ now shows its animation and no
    // longer the main player's.
    SetState(other, STATE_STAND);
    EXPECT_EQ(first_.skeleton.current, "normal_stand_01");
}

TEST_F(GameObjectTest, WithoutAModelTheStateIsStoredAndNothingPlays) {
    CGameObject* object = Keep(new CGameObject());
    object->kind = OBJECT_PLAYER;
    object->animationClock = 0.3;
    SetState(object, STATE_RUN);
    EXPECT_EQ(object->state, STATE_RUN);
    EXPECT_EQ(object->animationClock, 0.3);
    AvatarModel half;
    half.name = "half";
    half.entity = scene->create_entity_from_mesh(half.name, &first_);
    object->SetModel(std::move(half));
    EXPECT_EQ(object->GetModel().entity, nullptr) << "a model without node is not taken";
    // The refused model never became the object's, so the test removes the entity it made. The
    // name is written out because half has been passed through std::move.
    scene->destroy_entity("half");
}

// The 40 ms step ends attacks after 0.15 of animation clock and perform and hit with their
// animation; the main player returns to stand, everyone else to the fighting pose.
TEST_F(GameObjectTest, StatesThatEndByThemselves) {
    struct Case {
        bool main;
        int32_t state;
        int steps;
        bool finished;
        int32_t after;
    };
    // Each step adds 0.012 to the clock: 12 steps give 0.144 and the attack goes on, 13 give
    // 0.156, past 0.15. An attack leads to STATE_SETOUT for the main player too; only
    // STATE_PERFORM and STATE_HIT end differently for it. Death, casting and the fighting pose
    // last even through 40 steps with a finished animation.
    const Case cases[] = {
        {false, STATE_ATTACK, 12, false, STATE_ATTACK},  {false, STATE_ATTACK, 13, false, STATE_SETOUT},
        {true, STATE_ATTACK, 12, false, STATE_ATTACK},   {true, STATE_ATTACK, 13, false, STATE_SETOUT},
        {false, STATE_PERFORM, 1, false, STATE_PERFORM}, {false, STATE_PERFORM, 1, true, STATE_SETOUT},
        {true, STATE_PERFORM, 1, true, STATE_STAND},     {false, STATE_HIT, 1, true, STATE_SETOUT},
        {true, STATE_HIT, 1, true, STATE_STAND},         {true, STATE_HIT, 1, false, STATE_HIT},
        {false, STATE_DEAD, 40, true, STATE_DEAD},       {false, STATE_CAST, 40, true, STATE_CAST},
        {true, STATE_SETOUT, 40, true, STATE_SETOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main << " state " << c.state << " steps " << c.steps);
        CGameObject* object = NewRecorded(OBJECT_PLAYER);
        CPlayer* main = nullptr;
        if (c.main) {
            main = NewPlayer(1);
            main->SetModel(RecordedModel(first_));
            MainPlayer = main;
        }
        CGameObject* subject = c.main ? main : object;
        // Written directly and not through SetState, so that no animation is started by the
        // set-up.
        subject->state = c.state;
        subject->animationClock = 0.0;
        // Only the first skeleton reports the end; the second still says 0, and the state ends all
        // the same.
        first_.skeleton.finished = c.finished ? 1 : 0;
        for (int i = 0; i < c.steps; ++i) subject->Update();
        EXPECT_EQ(subject->state, c.after);
        // A state that ends starts its next animation from the beginning.
        EXPECT_NEAR(subject->animationClock, c.after == c.state ? 0.012 * c.steps : 0.0, 1e-9);
        MainPlayer = nullptr;
    }
}

// Follows one pooled player through release and reuse, where the order matters: Release clears the
// ids and hides the nodes, Reset makes the object active and visible but leaves GetID at -1, and
// SetID completes the reuse.
TEST_F(GameObjectTest, IdsAcrossReleaseAndReset) {
    CPlayer* player = NewPlayer(42);
    player->CreateAvatar();
    ASSERT_NE(player->GetModel().node, nullptr);
    ASSERT_NE(player->GetShadowNode(), nullptr);
    EXPECT_EQ(player->GetID(), 42);
    EXPECT_EQ(player->idCopy, 42);
    EXPECT_EQ(player->active, 1);

    player->Release();
    EXPECT_EQ(player->GetID(), -1);
    EXPECT_EQ(player->idCopy, -1);
    EXPECT_EQ(player->active, 0);
    EXPECT_EQ(player->GetModel().node->is_visible(), 0);
    EXPECT_EQ(player->GetSecondModel().node->is_visible(), 0);
    EXPECT_EQ(player->GetShadowNode()->is_visible(), 0);
    EXPECT_NE(player->GetModel().entity, nullptr) << "a pooled player keeps its avatar";

    player->Reset();
    EXPECT_EQ(player->idCopy, 0);
    EXPECT_EQ(player->GetID(), -1) << "until a new server id is set";
    EXPECT_EQ(player->active, 1);
    EXPECT_EQ(player->GetModel().node->is_visible(), 1);
    EXPECT_EQ(player->GetShadowNode()->is_visible(), 1);
    player->SetID(43);
    EXPECT_EQ(player->GetID(), 43);
}

// Unlike a player, which keeps its avatar for reuse, a monster gives up entity and node at once.
// The name is copied beforehand because Release empties the model it comes from.
TEST_F(GameObjectTest, AMonsterLosesItsModelWhenReleased) {
    CGameObject* monster = NewRecorded(OBJECT_MONSTER);
    const std::string name = monster->GetModel().name;
    monster->Release();
    EXPECT_EQ(monster->GetModel().entity, nullptr);
    EXPECT_EQ(scene->get_entity(name), nullptr);
    EXPECT_EQ(scene->get_root_node()->get_child(name), nullptr);
}

TEST_F(GameObjectTest, ShadowsAreNumberedAndHiddenBelowTheGround) {
    CPlayer* first = NewPlayer(1);
    CPlayer* second = NewPlayer(2);
    const std::string a = first->GetShadowName();
    const std::string b = second->GetShadowName();
    // Ten characters of prefix and six digits, which is why the number is read from position 10.
    // Only the step between two shadows is checked, so it does not matter how many were made
    // before.
    ASSERT_EQ(a.size(), std::string("ui_shadow_000000").size());
    EXPECT_EQ(a.rfind("ui_shadow_", 0), 0u);
    EXPECT_EQ(std::stoi(b.substr(10)), std::stoi(a.substr(10)) + 1);
    v3d::OctreeSceneNode* node = scene->get_root_node()->get_child(a);
    ASSERT_EQ(node, first->GetShadowNode());
    EXPECT_EQ(node->get_tag(), -1);
    EXPECT_NE(scene->get_entity(a), nullptr);
    // Create hides the shadow; Reset (run by the constructor, before the shadow existed) shows
    // it only for the next use.
    EXPECT_EQ(node->is_visible(), 0);
    v3d::Vector3 where;
    node->get_position(where);
    EXPECT_EQ(where.y, -10.0f);
    first->SetShadowScale(3.0f);
    v3d::Vector3 scale;
    node->get_scale(scale);
    EXPECT_EQ(scale.x, 3.0f);
    EXPECT_EQ(scale.z, 3.0f);

    // Destroys the players, so first and second must not be used from here on; the copied names
    // show that entity and node have left the scene.
    objects_.clear();
    EXPECT_EQ(scene->get_entity(a), nullptr);
    EXPECT_EQ(scene->get_root_node()->get_child(b), nullptr);
}

TEST_F(GameObjectTest, PositionsStayWithinTheWorld) {
    CPlayer* player = NewPlayer(9);
    player->CreateAvatar();
    struct Case {
        float x, z;
        bool accepted;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limit belongs to the world: 240 is accepted and 240.01 is not. Comparisons with NaN are
    // false, so a check that only looks for values too large or too small would let the NaN rows
    // pass.
    const Case cases[] = {
        {240.0f, -240.0f, true},    {-240.0f, 240.0f, true}, {240.01f, 0.0f, false}, {0.0f, -240.01f, false},
        {-1000.0f, 1000.0f, false}, {nan, 0.0f, false},      {0.0f, nan, false},     {12.5f, -3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        // A known starting point for each row. Raising y to 5 then tells the outcomes apart: an
        // accepted move puts it back to 0, a refused one leaves it.
        player->SetPosition(1.0f, 2.0f);
        player->position.y = 5.0f;
        testing::internal::CaptureStdout();
        EXPECT_EQ(player->SetPosition(c.x, c.z), c.accepted);
        const std::string out = testing::internal::GetCapturedStdout();
        const v3d::Vector3 expected =
            c.accepted ? v3d::Vector3(c.x, 0.0f, c.z) : v3d::Vector3(1.0f, 5.0f, 2.0f);
        EXPECT_EQ(player->GetPosition().x, expected.x);
        EXPECT_EQ(player->GetPosition().y, expected.y);
        EXPECT_EQ(player->GetPosition().z, expected.z);
        EXPECT_EQ(out.find("Out of space ID=9") != std::string::npos, !c.accepted) << out;
        // Both models and the shadow follow an accepted move at once, without waiting for Update
        // or Render.
        for (v3d::OctreeSceneNode* node :
             {player->GetModel().node, player->GetSecondModel().node, player->GetShadowNode()}) {
            v3d::Vector3 where;
            node->get_position(where);
            EXPECT_EQ(where.x, c.accepted ? c.x : 1.0f);
            EXPECT_EQ(where.z, c.accepted ? c.z : 2.0f);
        }
    }
}

TEST_F(GameObjectTest, HpAndMpStayWithinTheirMaxima) {
    CGameObject object;
    // The maxima differ so that a mix-up shows: SetMP(300) would pass unchanged if it were held to
    // 500.
    object.maxHp = 500;
    object.maxMp = 80;
    object.hp = 100;
    object.mp = 40;
    object.AddHP(-150);
    EXPECT_EQ(object.hp, 0);
    object.AddHP(1000);
    EXPECT_EQ(object.hp, 500);
    // 500 plus the largest int32_t does not fit an int32_t, so a plain 32-bit sum could wrap below
    // 0 and end at 0 instead of 500.
    object.AddHP(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(object.hp, 500);
    object.SetMP(300);
    EXPECT_EQ(object.mp, 80) << "MP is held to max MP, not max HP";
    object.SetMP(-5);
    EXPECT_EQ(object.mp, 0);
    object.SetMP(33);
    EXPECT_EQ(object.mp, 33);
    object.AddMP(100);
    EXPECT_EQ(object.mp, 80);
    object.AddMP(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(object.mp, 0);
}

TEST_F(GameObjectTest, DeathPlaysOnce) {
    CPlayer* player = NewPlayer(5);
    player->CreateAvatar();
    player->hp = 70;
    EXPECT_TRUE(player->Die());
    EXPECT_EQ(player->hp, 0);
    EXPECT_EQ(player->state, STATE_DEAD);
    for (bool second : {false, true}) {
        EXPECT_EQ(CurrentAnimation(SkeletonOf(player, second)), "die_00");
        EXPECT_EQ(SkeletonOf(player, second)->is_loop(), 0);
    }
    // Gives the second Die something to change: it must bring hp from 3 back to 0 but leave the
    // clock at 0.4.
    player->animationClock = 0.4;
    player->hp = 3;
    EXPECT_TRUE(player->Die());
    EXPECT_EQ(player->hp, 0);
    EXPECT_EQ(player->animationClock, 0.4) << "no second death animation";

    CGameObject* monster = NewRecorded(OBJECT_MONSTER);
    monster->Die();
    EXPECT_EQ(first_.skeleton.current, "nomal_die");
    EXPECT_EQ(first_.skeleton.loop, 0);
    CGameObject* npc = NewRecorded(OBJECT_NPC);
    // The monster's death was recorded on this same skeleton, so it is wiped before the plays of
    // the NPC are counted.
    Reset(first_.skeleton);
    npc->Die();
    EXPECT_EQ(npc->state, STATE_DEAD);
    EXPECT_EQ(first_.skeleton.plays, 0);
}

TEST_F(GameObjectTest, TargetsAreKeptUntilChanged) {
    CGameObject object;
    CGameObject first;
    CGameObject second;
    EXPECT_TRUE(object.SetTarget(&first));
    EXPECT_EQ(object.GetTarget(), &first);
    EXPECT_TRUE(object.SetTarget(&first));
    EXPECT_TRUE(object.SetTarget(&second));
    EXPECT_EQ(object.GetTarget(), &second);
    // After this, object holds no pointer to second, which as a later local is destroyed before
    // it.
    object.ClearTarget();
    EXPECT_EQ(object.GetTarget(), nullptr);
}

}  // namespace
