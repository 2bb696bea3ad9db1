/*
 * Exercises CPlayer against a loaded item table and a scene: equipment slots, avatar parts,
 * attribute totals, glows, level-up messages and drawing by distance. The fixture loads the item
 * table before a test and releases it afterwards; tests that dress a player wrap item ids in
 * ItemData and pass them to EquipItemById. Equipping changes the player's records and totals,
 * while visible parts need the two models built by CreateAvatar, one for the body and a second for
 * glows. A record edited directly reaches the glows through a later UpdateWeaponEffect or
 * UpdateEquipEffect call. Some tests also set globals such as MainPlayer, the template fonts and
 * the player count.
 */
#include "world/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_text.h"
#include "ui/recording_font.h"
#include "v3d/core/camera.h"
#include "v3d/core/render_window.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "world/consortia.h"
#include "world/dungeon_team.h"
#include "world/name_text.h"
#include "world/object_fixture.h"
#include "world/world_events.h"

namespace {

constexpr uint8_t kMale = 1;

// Builds a single bound item for EquipItemById. Levels count from 1 while the attribute tables
// count from 0, so Item(2004, 3) takes its max HP from maxHP[2].
ItemData Item(int32_t id, int8_t level = 1, int8_t appendLevel = 1) {
    ItemData data;
    data.itemId = id;
    data.level = level;
    data.appendLevel = appendLevel;
    data.bind = 1;
    data.count = 1;
    return data;
}

class PlayerTest : public objecttest::ObjectTest {
protected:
    // The base fixture comes up first, then the item table that the tests look their ids up in.
    // Whatever Load prints is captured and dropped, which keeps it out of the test output.
    void SetUp() override {
        ObjectTest::SetUp();
        testing::internal::CaptureStdout();
        ItemManager::Instance()->Load();
        testing::internal::GetCapturedStdout();
    }
    // Undoes SetUp in reverse: the item table goes before the base fixture. Pointers obtained from
    // FindItemBase are therefore good for the length of one test.
    void TearDown() override {
        ItemManager::Release();
        ObjectTest::TearDown();
    }

    // Folds a position without a record and a record without an item into 0, so an expected id of
    // 0 in the tests means an empty slot.
    static int32_t IdAt(CPlayer* player, int32_t position) {
        const ItemRecord* record = player->GetEquipment(position);
        return record != nullptr && record->base != nullptr ? record->base->id : 0;
    }

    // Finds a node whose full name is not known because something follows the prefix. The search
    // covers the root's direct children, gives the first match in the container's order, and null
    // when there is none.
    v3d::OctreeSceneNode* NodeStartingWith(const std::string& prefix) {
        for (const auto& [name, node] : scene->get_root_node()->get_children())
            if (name.rfind(prefix, 0) == 0) return node;
        return nullptr;
    }
};

// The sample avatar dressed from equipment listed in a player's information: the armour with
// its back piece, head gear over the hair, a main-hand blade and a shield.
TEST_F(PlayerTest, EquipmentDressesTheAvatar) {
    CPlayer* player = NewPlayer(3, kMale);
    // The items go on before the avatar exists, so CreateAvatar itself has to turn the worn
    // records into parts.
    for (int32_t id : {2500, 2190, 1101, 2201}) EXPECT_TRUE(player->EquipItemById(Item(id)));
    player->CreateAvatar();
    // A reference into the player, not a copy: it is read again after Release and Reset below, and
    // then shows the reused model.
    AvatarModel& model = player->GetModel();
    ASSERT_NE(model.entity, nullptr);
    EXPECT_EQ(model.name.rfind("player", 0), 0u);
    EXPECT_EQ(player->GetSecondModel().name, model.name + "_effect");
    v3d::Mesh* mesh = model.entity->get_mesh();
    EXPECT_NE(mesh->get_submesh(30), nullptr) << "the armour's back piece";
    // Comparing animations checks more than the presence of a part: the back piece must move with
    // the body piece it hangs on, here base piece 13.
    EXPECT_EQ(AnimationOf(mesh->get_submesh(30)), AnimationOf(model.base_pieces[13]));
    EXPECT_NE(mesh->get_submesh(25), nullptr) << "head gear";
    EXPECT_NE(mesh->get_submesh(23), nullptr) << "the hair stays under the circlet";
    EXPECT_EQ(AnimationOf(mesh->get_submesh(26)), AnimationOf(model.base_pieces[3]))
        << "blade in the right hand";
    EXPECT_EQ(AnimationOf(mesh->get_submesh(27)), AnimationOf(model.base_pieces[1]))
        << "shield on the forearm";
    // The skin is one texture with a rectangle per body part. Rectangle 0 must hold the very
    // texels of the worn armour's file, which shows that the armour was painted in.
    EXPECT_EQ(Texels(model.skin, rects_->rects[0]), FileTexels("./Characters/Male/Male_body_2190.rvo"));
    EXPECT_EQ(player->animationPrefix, "onehand");
    EXPECT_EQ(player->state, STATE_STAND);
    EXPECT_EQ(CurrentAnimation(SkeletonOf(player)), "onehand_stand_01");
    // The second model has a skeleton of its own and must play the same animation, or the glows
    // would drift away from the body.
    EXPECT_EQ(CurrentAnimation(SkeletonOf(player, true)), "onehand_stand_01");

    // Pooled and reused: the avatar is not built again, and the new player's (empty)
    // equipment shows.
    player->Release();
    // Reset empties the equipment, and the CreateAvatar after it has to strip the old parts from
    // the kept mesh. The unchanged mesh pointer below proves the reuse; the null submeshes prove
    // the stripping.
    player->Reset();
    player->CreateAvatar();
    EXPECT_EQ(player->GetModel().entity->get_mesh(), mesh);
    EXPECT_EQ(mesh->get_submesh(30), nullptr);
    EXPECT_EQ(mesh->get_submesh(25), nullptr);
    EXPECT_EQ(mesh->get_submesh(26), nullptr);
    EXPECT_EQ(mesh->get_submesh(27), nullptr);
    EXPECT_EQ(Texels(model.skin, rects_->rects[0]), FileTexels("./Characters/Male/Male_body_0000.rvo"));
    EXPECT_EQ(player->animationPrefix, "normal");

    // Another player gets models of its own under the next number.
    CPlayer* other = NewPlayer(4, kMale);
    other->CreateAvatar();
    // substr(6) skips the word "player" and stoi reads the digits after it, so "player000004"
    // gives 4 and the next player's model must give 5.
    EXPECT_EQ(std::stoi(other->GetModel().name.substr(6)), std::stoi(model.name.substr(6)) + 1);
}

// CreateAvatar is not called here, so both models have null entities. Equipping and the three
// appearance calls must cope with that, and must not build an avatar on their own.
TEST_F(PlayerTest, AvatarOperationsLeaveAPlayerWithoutModelAlone) {
    CPlayer* player = NewPlayer(3, kMale);
    ASSERT_TRUE(player->EquipItemById(Item(2190)));
    // Level 8 is high enough for a weapon glow, as the glow test below shows, so the effect update
    // has a glow to apply and still has to stop at the missing model.
    ASSERT_TRUE(player->EquipItemById(Item(1001, 8)));
    player->ApplyAllEquipAppearance();
    player->UpdateWeaponEffect(CPlayer::kGlowApply);
    player->UpdateEquipEffect(CPlayer::kGlowApply);
    EXPECT_EQ(player->GetModel().entity, nullptr);
    EXPECT_EQ(player->GetSecondModel().entity, nullptr);
    EXPECT_EQ(scene->get_entity("player000000"), nullptr);
}

// Runs a table of starting equipment and one further item, and compares the result and the four
// contested slots: two rings, main hand and off hand. A second part puts one item into each of
// eleven other slots.
TEST_F(PlayerTest, ItemsGoWhereTheirKindAndTheOtherHandAllow) {
    struct Case {
        const char* what;
        std::vector<int32_t> before;  // equipped first, in order
        int32_t item;
        bool room;  // whether the bags have an empty slot
        bool result;
        // Item ids expected in the slots afterwards, 0 for an empty one. A refused item must leave
        // them as they were.
        int32_t ring1, ring2, main, off;
    };
    const int32_t sword = 1001;       // main-hand
    const int32_t greatSword = 1004;  // two-hand
    const int32_t javelin = 1013;     // one-hand
    const int32_t javelin2 = 1014;    // one-hand
    const int32_t shield = 2011;
    // Bag room matters where two weapons must come off for one: with javelins in both hands and
    // full bags the two-hand sword is refused, yet with a single javelin it goes on. A third
    // one-hand weapon replaces the main hand and leaves the off hand alone. The same ring id may
    // sit on both fingers, as the third-ring case shows with 3002 twice.
    const Case cases[] = {
        {"first ring", {}, 3001, true, true, 3001, 0, 0, 0},
        {"second ring", {3001}, 3002, true, true, 3001, 3002, 0, 0},
        {"third ring replaces the first", {3001, 3002}, 3002, true, true, 3002, 3002, 0, 0},
        {"rings need no room", {3001, 3002}, 3001, false, true, 3001, 3002, 0, 0},
        {"one-hand into an empty main hand", {}, javelin, true, true, 0, 0, javelin, 0},
        {"one-hand beside one-hand", {javelin}, javelin2, true, true, 0, 0, javelin, javelin2},
        {"one-hand replaces a main-hand weapon", {sword}, javelin, true, true, 0, 0, javelin, 0},
        {"one-hand with both hands full", {javelin, javelin2}, 1015, true, true, 0, 0, 1015, javelin2},
        {"one-hand with both hands and the bags full",
         {javelin, javelin2},
         1015,
         false,
         true,
         0,
         0,
         1015,
         javelin2},
        {"two-hand empties the off hand", {javelin, javelin2}, greatSword, true, true, 0, 0, greatSword, 0},
        {"two-hand refused with both hands and the bags full",
         {javelin, javelin2},
         greatSword,
         false,
         false,
         0,
         0,
         javelin,
         javelin2},
        {"two-hand for one hand needs no room", {javelin}, greatSword, false, true, 0, 0, greatSword, 0},
        {"shield takes a two-hand weapon off", {greatSword}, shield, true, true, 0, 0, 0, shield},
        {"shield takes a two-hand weapon off without room",
         {greatSword},
         shield,
         false,
         true,
         0,
         0,
         0,
         shield},
        {"shield beside a main-hand weapon", {sword}, shield, true, true, 0, 0, sword, shield},
        {"main-hand refused beside a one-hand weapon",
         {javelin, javelin2},
         sword,
         true,
         false,
         0,
         0,
         javelin,
         javelin2},
        {"main-hand beside a shield", {sword, shield}, 1002, true, true, 0, 0, 1002, shield},
        {"a consumable is not worn", {}, 4001, true, true, 0, 0, 0, 0},
        {"an unknown item", {}, 999999, true, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player per case, so that nothing worn in one case counts in the next.
        CPlayer* player = NewPlayer(1);
        player->SetBagCount(1);
        // Fills the single bag by giving its slots an item base and nothing more; the cases
        // without room rely on that being enough for a slot to count as taken.
        if (!c.room)
            for (ItemRecord& slot : player->bags[0].slots)
                slot.base = ItemManager::Instance()->FindItemBase(5001);
        for (int32_t id : c.before) ASSERT_TRUE(player->EquipItemById(Item(id)));
        // True does not mean that the item is now worn: the consumable returns true and leaves the
        // four slots empty. The slots are therefore checked separately.
        EXPECT_EQ(player->EquipItemById(Item(c.item)), c.result);
        EXPECT_EQ(IdAt(player, EQUIP_RING1), c.ring1);
        EXPECT_EQ(IdAt(player, EQUIP_RING2), c.ring2);
        EXPECT_EQ(IdAt(player, EQUIP_MAIN_HAND), c.main);
        EXPECT_EQ(IdAt(player, EQUIP_OFF_HAND), c.off);
    }
    CPlayer* player = NewPlayer(2);
    for (int32_t id : {2001, 2006, 2003, 2007, 2008, 2009, 2010, 3003, 8001, 8101, 7001})
        ASSERT_TRUE(player->EquipItemById(Item(id)));
    // Pairs of slot and expected id. The items were put on in a different order from this list, so
    // the slot must come from the item's kind and not from the order of equipping.
    const std::pair<int32_t, int32_t> worn[] = {
        {EQUIP_HEAD, 2001},    {EQUIP_AMULET, 3003}, {EQUIP_GLOVE, 2006}, {EQUIP_BODY, 2003},
        {EQUIP_CUFF, 2007},    {EQUIP_GIRDLE, 2008}, {EQUIP_SHOES, 2009}, {EQUIP_LEGGINS, 2010},
        {EQUIP_STYLISH, 8001}, {EQUIP_CREATE, 8101}, {EQUIP_PET, 7001}};
    for (const auto& [position, id] : worn) EXPECT_EQ(IdAt(player, position), id) << position;
    // Positions outside the slots give null instead of a record, which is what IdAt relies on when
    // it tests the pointer.
    EXPECT_EQ(player->GetEquipment(-1), nullptr);
    EXPECT_EQ(player->GetEquipment(15), nullptr);
}

// The appearance item's look over the worn parts: mode 1 with the item worn also shows its
// circlet and takes the body glow off; mode 2 shows the circlet whatever is worn; others nothing.
TEST_F(PlayerTest, TheAspectDressesTheAvatarInTheAppearanceItemsParts) {
    // Points into the item table, not to a copy, so it must not be used after the table is
    // released.
    const int32_t* look = ItemManager::Instance()->FindItemBase(8001)->partIds;
    struct Case {
        const char* what;
        int32_t mode;
        bool wearsStylish;
        // Whether the body takes on the appearance item's texture; in mode 3 and mode 0 it must
        // stay as it was, even with the item worn.
        bool changed;
        bool circlet;
    };
    const Case cases[] = {
        {"mode 1 wearing the item", 1, true, true, true},
        {"mode 1 without it", 1, false, true, false},
        {"mode 2", 2, false, true, true},
        {"mode 3", 3, true, false, false},
        {"mode 0", 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlayer* player = NewPlayer(5, kMale);
        if (c.wearsStylish) {
            ASSERT_TRUE(player->EquipItemById(Item(8001)));
        }
        player->CreateAvatar();
        // Set by hand as a marker, without a real glow behind it: afterwards 0 means that
        // ApplyAspect dealt with the glow and 402 that it left it alone.
        player->armourGlow = 402;
        v3d::Mesh* mesh = player->GetModel().entity->get_mesh();
        player->ApplyAspect(look, c.mode);
        // The look's body part uses the texture of armour 2190, so equal texels mean that the look
        // was applied. The player wears no such armour, so the match cannot come from the
        // equipment.
        const bool warlordBody = Texels(player->GetModel().skin, rects_->rects[0]) ==
                                 FileTexels("./Characters/Male/Male_body_2190.rvo");
        EXPECT_EQ(warlordBody, c.changed);
        EXPECT_EQ(mesh->get_submesh(25) != nullptr, c.circlet) << "the circlet";
        // Mode 1 takes the glow off; mode 2 renews it from the worn armour, none here.
        EXPECT_EQ(player->armourGlow, c.changed ? 0 : 402);
        // Released and reset as in the first test, so that a case that gets the same avatar again
        // does not find the circlet or glow of the one before.
        player->Release();
        player->Reset();
    }
}

// The totals hold what is worn: an item that replaces another takes its attributes along.
TEST_F(PlayerTest, ReplacedItemsTakeTheirAttributesAlong) {
    CPlayer* player = NewPlayer(1);
    player->maxHp = 1000;
    player->hp = 400;
    ASSERT_TRUE(player->EquipItemById(Item(2004, 3)));  // ChainMail: max HP by level
    const ItemBase* mail = ItemManager::Instance()->FindItemBase(2004);
    const ItemBase* robe = ItemManager::Instance()->FindItemBase(2003);
    // Level 3 reads index 2 of the item's table; the robe at level 2 below reads index 1.
    EXPECT_EQ(player->attributes.MaxHP, mail->maxHP[2]);
    ASSERT_TRUE(player->EquipItemById(Item(2003, 2)));  // ClothRobe: max MP by level
    // Both items belong in the body slot. Back to 0 means that the mail's share was subtracted or
    // the totals rebuilt, not that the robe's was merely added.
    EXPECT_EQ(player->attributes.MaxHP, 0);
    EXPECT_EQ(player->attributes.MaxMP, robe->maxMP[1]);
    player->Reset();
    EXPECT_EQ(player->attributes.MaxMP, 0);
    EXPECT_EQ(IdAt(player, EQUIP_BODY), 0);

    // Putting an item on holds HP and MP to their maxima.
    player->maxHp = 100;
    player->maxMp = 50;
    player->hp = 180;
    player->mp = 90;
    ASSERT_TRUE(player->EquipItemById(Item(2001)));
    EXPECT_EQ(player->hp, 100);
    EXPECT_EQ(player->mp, 50);
}

// Checks what the hands hold against the style number, the animation prefix and the attack time.
// The styles seen here are 0 for empty hands, 1 for one weapon in one hand, 2 for a two-hand
// weapon and 3 for a weapon in each hand.
TEST_F(PlayerTest, WeaponsDecideStylePoseAndAttackTime) {
    struct Case {
        std::vector<int32_t> items;
        int32_t style;
        const char* prefix;
        int32_t attackTime;
    };
    const ItemBase* javelin = ItemManager::Instance()->FindItemBase(1013);
    const ItemBase* staff = ItemManager::Instance()->FindItemBase(1019);
    ASSERT_NE(javelin, nullptr);
    ASSERT_NE(staff, nullptr);
    // The fraction is cut before the multiplication, so a speed of 1.9 gives 1000 and not 1900.
    // Doing it the other way round would change the expected times.
    const auto seconds = [](float speed) { return static_cast<int32_t>(std::trunc(speed)) * 1000; };
    // With two weapons the main-hand speed is scaled by 0.7 first and cut afterwards: 2.0 becomes
    // 1.4, then 1, then 1000. Two javelins also use the "onehand" prefix, while a single one has
    // its own.
    const Case cases[] = {
        {{}, 0, "normal", 1500},
        {{1001}, 1, "onehand", seconds(ItemManager::Instance()->FindItemBase(1001)->attackSpeed[0])},
        {{1004}, 2, "twohands", seconds(ItemManager::Instance()->FindItemBase(1004)->attackSpeed[0])},
        {{1010}, 2, "spear", 1000},
        {{1013}, 1, "javelin", seconds(javelin->attackSpeed[0])},
        {{1016}, 2, "bow", 1000},
        {{1019}, 2, "staff", seconds(staff->attackSpeed[0])},
        {{1001, 2011}, 1, "onehand", 1000},
        {{1013, 1014}, 3, "onehand", static_cast<int32_t>(std::trunc(javelin->attackSpeed[0] * 0.7f)) * 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first item " << (c.items.empty() ? 0 : c.items[0]));
        CPlayer* player = NewPlayer(1);
        // Sets the time for empty hands, which the first case needs because it equips nothing. For
        // the others it is a starting value that EquipItemById has to replace without a further
        // call.
        player->UpdateAttackTime(player->GetWeaponStyle());
        for (int32_t id : c.items) ASSERT_TRUE(player->EquipItemById(Item(id)));
        EXPECT_EQ(player->GetWeaponStyle(), c.style);
        EXPECT_EQ(player->attackTime, c.attackTime) << "renewed by putting the weapons on";
        // The prefix is brought up to date by this call before it is read; the test does not
        // expect equipping alone to do it.
        player->UpdateWeaponPrefix();
        EXPECT_EQ(player->animationPrefix, c.prefix);
    }
}

// Glows: the weapon's own score against its thresholds, the armour's against the sum of what
// else is worn. The sample tables' glow ids 301 and 302 (weapon) and 401 (armour) are the sample
// glow files 0001 under those numbers.
TEST_F(PlayerTest, GlowsFollowTheScoresOfWhatIsWorn) {
    // The linked names must exist before CreateAvatar, which already loads the glow of the worn
    // sword. A weapon glow consists of three meshes and one texture.
    for (const char* id : {"0301", "0302"}) {
        for (int i = 0; i < 3; ++i)
            LinkPart(std::string("effect/Male/Male_weapononehand_effect_") + id + "_right_" +
                         std::to_string(i) + ".tms",
                     "effect/Male/Male_weapononehand_effect_0001_right_" + std::to_string(i) + ".tms");
        LinkPart(std::string("effect/Male/Male_weapononehand_effect_") + id + ".rvo",
                 "effect/Male/Male_weapononehand_effect_0001.rvo");
    }
    for (int i = 0; i < 3; ++i)
        LinkPart("effect/Male/Male_body_effect_0401_" + std::to_string(i) + ".tms",
                 "effect/Male/Male_body_effect_0001_" + std::to_string(i) + ".tms");
    LinkPart("effect/Male/Male_body_effect_0401.rvo", "effect/Male/Male_body_effect_0001.rvo");

    CPlayer* player = NewPlayer(1, kMale);
    // A main-hand sword at level 5 scores 40: the second threshold.
    ASSERT_TRUE(player->EquipItemById(Item(1001, 5)));
    player->CreateAvatar();
    // Glow pieces live in the second model's mesh: submesh 17 for the weapon in the right hand,
    // submesh 20 for the armour.
    v3d::Mesh* glow = player->GetSecondModel().entity->get_mesh();
    const std::string name = player->GetSecondModel().name;
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    // A glow mesh is registered under its file path followed by the model's name, so each player
    // has a copy of its own. Null means that this player's copy is not loaded.
    const auto glowMesh = [&](const char* id) {
        return meshes->get_mesh(std::string("./Characters/effect/Male/Male_weapononehand_effect_") + id +
                                "_right_0.tms" + name);
    };
    // The stored glow is one above the number in the file name: 302 goes with file 0301, and 303
    // below with 0302.
    EXPECT_EQ(player->weaponGlow, 302);
    EXPECT_EQ(player->weaponGlowLevel, 2);
    EXPECT_NE(glow->get_submesh(17), nullptr);
    EXPECT_NE(glowMesh("0301"), nullptr);

    // Level 8 scores 70: the third glow replaces the second.
    player->GetEquipment(EQUIP_MAIN_HAND)->level = 8;
    player->UpdateWeaponEffect(CPlayer::kGlowApply);
    EXPECT_EQ(player->weaponGlow, 303);
    // The mesh of the former glow must leave the mesh manager too, not just the model; otherwise
    // changed glows would pile up there.
    EXPECT_EQ(glowMesh("0301"), nullptr);
    EXPECT_NE(glowMesh("0302"), nullptr);

    // Level 9 cannot glow: logged, and the glow stays.
    player->GetEquipment(EQUIP_MAIN_HAND)->level = 9;
    player->UpdateWeaponEffect(CPlayer::kGlowApply);
    EXPECT_NE(LoggedText().find("GetWeaponEffId error 2 Lv:9,1"), std::string::npos) << LoggedText();
    EXPECT_EQ(player->weaponGlow, 303);
    EXPECT_NE(glow->get_submesh(17), nullptr);
    // The failure goes to the log alone; no message box may come up for it.
    EXPECT_TRUE(boxes_.boxes.empty());

    // The main hand does not count for the armour; the off hand does.
    ASSERT_TRUE(player->EquipItemById(Item(2004)));
    player->UpdateEquipEffect(CPlayer::kGlowApply);
    EXPECT_EQ(player->armourGlowLevel, 1) << "score 0 reaches the first threshold only";
    // Threshold level 1 has no visible glow here, so the submesh stays empty although the level is
    // set.
    EXPECT_EQ(glow->get_submesh(20), nullptr);
    // The first javelin takes the sword's place in the main hand, and the second then finds the
    // off hand free. Its level 6 is what lifts the armour's score to a visible glow.
    ASSERT_TRUE(player->EquipItemById(Item(1013, 1)));
    ASSERT_TRUE(player->EquipItemById(Item(1014, 6)));
    ASSERT_EQ(IdAt(player, EQUIP_OFF_HAND), 1014);
    player->UpdateEquipEffect(CPlayer::kGlowApply);
    EXPECT_EQ(player->armourGlow, 402);
    EXPECT_NE(glow->get_submesh(20), nullptr);

    player->UpdateEquipEffect(CPlayer::kGlowRemoveArmour);
    EXPECT_EQ(player->armourGlow, 0);
    EXPECT_EQ(glow->get_submesh(20), nullptr);
    // Empties the record in place. Applying the effect with no weapon there must take the old glow
    // off rather than keep it.
    player->GetEquipment(EQUIP_MAIN_HAND)->Clear();
    player->UpdateWeaponEffect(CPlayer::kGlowApply);
    EXPECT_EQ(player->weaponGlow, 0);
    EXPECT_EQ(glow->get_submesh(17), nullptr);
}

// Feeds a level-up message to the main player, checks the fields taken from it, then counts
// updates until the effect node disappears.
TEST_F(PlayerTest, ALevelUpShowsItsEffectFor57Steps) {
    CPlayer* player = NewPlayer(8, kMale);
    MainPlayer = player;
    // The maxima must be set before the message arrives, because the received values are held to
    // them: HP 250 fits under 300, MP 140 is cut to 100.
    player->maxHp = 300;
    player->maxMp = 100;
    uint8_t message[36] = {};
    const int32_t hp = 250;
    const int32_t mp = 140;
    const int32_t next = 5000;
    const int32_t experience = 12;
    // The level is one byte at offset 8. The four-byte values follow at 12, 16, 24 and 32, so the
    // last one ends exactly at byte 36.
    message[8] = 17;
    std::memcpy(message + 12, &next, 4);
    std::memcpy(message + 16, &experience, 4);
    std::memcpy(message + 24, &hp, 4);
    std::memcpy(message + 32, &mp, 4);

    const auto levelUp = [&](size_t size) { SetPlayerLevelUp(message, size, player); };
    // One byte short, 35 of 36: the handler must reject the message by its size before it changes
    // the player.
    levelUp(sizeof message - 1);
    EXPECT_EQ(player->level, 0) << "a short message is dropped";

    levelUp(sizeof message);
    EXPECT_EQ(player->level, 17);
    EXPECT_EQ(player->hp, 250);
    EXPECT_EQ(player->mp, 100) << "MP above max MP";
    EXPECT_EQ(player->nextExperience, 5000);
    EXPECT_EQ(player->experience, 12);
    v3d::OctreeSceneNode* effect = NodeStartingWith("ui_levelup_");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->is_visible(), 1);
    // The node is still visible after the 57th update and is hidden by the 58th, which also leaves
    // the timer at exactly 0.
    for (int step = 0; step < 57; ++step) player->Update();
    EXPECT_EQ(effect->is_visible(), 1) << "shown for 57 steps";
    player->Update();
    EXPECT_EQ(effect->is_visible(), 0);
    EXPECT_EQ(player->levelUpTime, 0.0f);
}

// The lists the server sent before a level-up name the main player at his old level: his own
// entries among the guild's members and the dungeon team's take the new one, the others stay.
TEST_F(PlayerTest, ALevelUpTakesTheOwnEntriesOfTheGuildAndTheDungeonTeamAlong) {
    CPlayer* player = NewPlayer(8, kMale);
    MainPlayer = player;
    player->SetName("Hero");
    // Read back from the player rather than repeated as a literal, so the list entries carry the
    // name in the form the player stores.
    const std::string own = player->GetName();
    player->consortia = std::make_unique<Consortia>();
    for (const std::string& name : {own, std::string("Ann")}) {
        ConsortiaMember member;
        member.SetName(name);
        member.level = 1;
        // The same duty for both members. It must survive the level-up, which shows that the entry
        // is updated and not replaced by a fresh one.
        member.duty = 3;
        player->consortia->SetMember(member);
    }
    for (const std::string& name : {own, std::string("Ann")}) {
        // Zeroed first, so the name copied without its terminator still ends in a zero byte.
        // Element 0 of extra holds the level; element 6 is a neighbour that must not change.
        MemberEntry entry{};
        std::memcpy(entry.name, name.data(), name.size());
        entry.extra[0] = 1;
        entry.extra[6] = 1;
        player->dungeonTeam.members.push_back(entry);
    }
    // Declared before the subscription, so the counter outlives the callback that writes to it.
    int dungeonLists = 0;
    const Subscription listed =
        WorldEvents().Subscribe<DungeonTeamListed>([&](const DungeonTeamListed&) { ++dungeonLists; });
    uint8_t message[36] = {};
    message[8] = 4;
    SetPlayerLevelUp(message, sizeof message, player);

    EXPECT_EQ(player->consortia->FindMember(own).level, 4u);
    EXPECT_EQ(player->consortia->FindMember(own).duty, 3);
    EXPECT_EQ(player->consortia->FindMember("Ann").level, 1u);
    // Still two: the new level goes into the existing entry instead of adding a third member.
    EXPECT_EQ(player->consortia->MemberCount(), 2);
    EXPECT_EQ(player->dungeonTeam.members[0].extra[0], 4);
    EXPECT_EQ(player->dungeonTeam.members[0].extra[6], 1);
    EXPECT_EQ(player->dungeonTeam.members[1].extra[0], 1);
    // The level-up must announce the changed team list exactly once, so that listeners can show
    // the new level.
    EXPECT_EQ(dungeonLists, 1);
}

// Moves a second player across the drawing limit and checks his models, shadow and name label.
// Recording fonts stand in for the two name fonts and keep what is drawn, one for the same faction
// and one for another.
TEST_F(PlayerTest, PlayersFarFromTheMainPlayerAreNotDrawn) {
    RecordingFont friendly;
    RecordingFont enemy;
    UI::GUIText friendlyText(-1, nullptr, UI::GUIRect{});
    UI::GUIText enemyText(-1, nullptr, UI::GUIRect{});
    friendlyText.fontColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    enemyText.fontColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    // Only the two name entries are redirected. They then point at local objects, so they have to
    // be cleared again before the test ends.
    for (TemplateFontText& entry : g_TemplateFonts) {
        if (std::strcmp(entry.templateName, "T_friendlynamefont") == 0)
            entry = {entry.templateName, &friendlyText, &friendly};
        if (std::strcmp(entry.templateName, "T_enemynamefont") == 0)
            entry = {entry.templateName, &enemyText, &enemy};
    }
    v3d::Camera* camera = scene->create_camera("mcamera");
    camera->set_position(0.0f, 10.0f, -30.0f);
    camera->look_at(0.0f, 2.6f, 0.0f);
    v3d::RenderSystem* system = v3d::get_root()->get_render_system();
    // The label position is projected through this viewport; its 1024 by 768 pixels give the
    // centre of 512, 384 expected below.
    v3d::Viewport* viewport = system->get_render_window()->add_viewport(camera, 0, 0, 1024, 768, 0);
    system->set_viewport(viewport);

    CPlayer* main = NewPlayer(1, kMale);
    main->CreateAvatar();
    main->faction = 2;
    MainPlayer = main;
    CPlayer* other = NewPlayer(2, kMale);
    other->CreateAvatar();
    other->SetName("Wanderer");
    other->faction = 2;
    other->heading = 0.5f;

    g_nPlayerCount = 2;
    // Exactly 25 from the main player still counts as near; 25.01 further down does not.
    other->SetPosition(25.0f, 0.0f);
    other->Render();
    EXPECT_EQ(other->GetModel().node->is_visible(), 1);
    EXPECT_EQ(other->GetShadowNode()->is_visible(), 1);
    v3d::Quaternion turn;
    other->GetModel().node->get_orientation(turn);
    // The model is turned by pi minus the heading about the vertical axis. For 0.5 that gives w =
    // sin(0.25), about 0.247, and y = cos(0.25), about 0.969.
    const v3d::Quaternion expected(std::numbers::pi_v<float> - 0.5f, v3d::Vector3::UNIT_Y);
    EXPECT_NEAR(turn.w, expected.w, 1e-6);
    EXPECT_NEAR(turn.y, expected.y, 1e-6);
    ASSERT_EQ(friendly.drawn.size(), 1u);
    EXPECT_EQ(friendly.drawn[0].text, L"Wanderer");
    // The screen position is rounded down before the name is moved 32 to the left, so x = 600.7
    // would put the left edge at 568.
    EXPECT_FLOAT_EQ(friendly.drawn[0].rect.left, std::floor(other->screenPosition[0]) - 4 * 8);
    EXPECT_FLOAT_EQ(friendly.drawn[0].g, 1.0f);

    // The main player stands at the camera's focus: its label point is the viewport's centre.
    main->Render();
    EXPECT_NEAR(main->screenPosition[0], 512.0f, 0.5f);
    EXPECT_NEAR(main->screenPosition[1], 384.0f, 0.5f);

    // Another faction switches the label to the enemy font. The count of 50 turns the shadow off
    // while the player himself is still in range.
    other->faction = 1;
    g_nPlayerCount = 50;
    other->Render();
    EXPECT_EQ(enemy.drawn.size(), 1u);
    EXPECT_EQ(other->GetShadowNode()->is_visible(), 0) << "no shadows among 50 players";

    other->SetPosition(25.01f, 0.0f);
    other->Render();
    EXPECT_EQ(other->GetModel().node->is_visible(), 0);
    EXPECT_EQ(other->GetSecondModel().node->is_visible(), 0);
    EXPECT_EQ(other->GetShadowNode()->is_visible(), 0);
    // The recorder keeps earlier calls, so an unchanged count of 1 means that this Render drew no
    // label.
    EXPECT_EQ(enemy.drawn.size(), 1u) << "nor labelled";

    // The fonts and texts are locals of this test; the global table must not keep pointers to
    // them.
    for (TemplateFontText& entry : g_TemplateFonts) entry = {entry.templateName, nullptr, nullptr};
    g_nPlayerCount = 0;
}

TEST_F(PlayerTest, NameTextsAreCutWholeAtTheirBuffer) {
    RecordingFont font;
    UI::GUIText text(-1, nullptr, UI::GUIRect{});
    const TemplateFontText entry{"T_test", &text, &font};
    // The buffer holds 63 characters and the terminator, so 100 letters come out as 63.
    DrawNameText(entry, 10, 20, "%s", std::string(100, 'a').c_str());
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].text, std::wstring(63, L'a'));
    EXPECT_EQ(font.drawn[0].rect.left, 10.0f);
    EXPECT_EQ(font.drawn[0].rect.top, 20.0f);
    // A double-byte character that would be split at the end is left out whole.
    DrawNameText(entry, 0, 0, "%s\xC4\xE3", std::string(62, 'b').c_str());
    EXPECT_EQ(font.drawn[1].text, std::wstring(62, L'b'));
    // An entry without text and font draws nothing and must not be dereferenced; the count stays
    // at 2.
    DrawNameText(TemplateFontText{"T_none", nullptr, nullptr}, 0, 0, "x");
    EXPECT_EQ(font.drawn.size(), 2u);
}

}  // namespace
