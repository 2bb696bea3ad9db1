/*
 * Checks how an item in an equipment position turns into steps for the avatar's parts, and how
 * those steps dress a model. EquipAppearanceSteps gives an ordered list of part and id,
 * AvatarPartWorker finds the worker for a part, and the worker changes the mesh and skin. The item
 * table has to be loaded before an item is looked up, which the fixture does on top of the engine
 * setup.
 */
#include "world/avatar_equipment.h"

#include <gtest/gtest.h>

#include "data/item_manager.h"
#include "sbase/data_root.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/scene/entity.h"
#include "world/avatar_fixture.h"
#include "world/avatar_model.h"
#include "world/avatar_skin_rects.h"

namespace {

using P = AvatarPart;
using Steps = std::vector<AvatarPartStep>;

class AvatarEquipmentTest : public avatartest::AvatarTest {
protected:
    void SetUp() override {
        AvatarTest::SetUp();
        // The root is set before the load so that it is in place when the item manager reads its
        // data. What the load prints is captured and dropped to keep it out of the test output.
        sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
        testing::internal::CaptureStdout();
        ItemManager::Instance()->Load();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        // Torn down in the reverse order of SetUp: the items go first, then the engine.
        ItemManager::Release();
        AvatarTest::TearDown();
    }
    static const ItemBase* Item(int32_t id) { return ItemManager::Instance()->FindItemBase(id); }
};

// The sample item table's rows drive the mapping as the part files expect.
TEST_F(AvatarEquipmentTest, EachPositionShowsItsParts) {
    struct Case {
        int32_t position;
        int32_t item;  // 0: the position is empty
        Steps steps;
    };
    // A style other than 0 shows that the caller's hair is passed through to the Hair step and is
    // no fixed default.
    const uint8_t hair = 3;
    // Clearing steps matter as much as filling ones. Armour 2003 gives Back 0 before Body 2003, so
    // the back piece of an earlier armour such as 2190 comes off. An empty position 10 needs only
    // MainWeapon 0, since the three weapon workers share slot 26.
    const Case cases[] = {
        {0, 0, {{P::Cap, 0}, {P::Hair, hair}}},
        {0, 2500, {{P::Circle, 2500}}},
        {0, 2499, {{P::Cap, 2499}}},  // no head gear shown, the hair stays
        {2, 0, {{P::Gloves, 0}}},
        {3, 2190, {{P::Back, 2190}, {P::Body, 2190}}},
        {3, 2003, {{P::Back, 0}, {P::Body, 2003}}},
        {3, 0, {{P::Back, 0}, {P::Body, 0}}},
        {4, 0, {{P::Sleeves, 0}}},
        {6, 0, {{P::Boots, 0}}},
        {7, 2010, {{P::Leggins, 2010}}},
        {10, 1101, {{P::MainWeapon, 1101}}},
        {10, 1102, {{P::Weapon, 1102}}},
        {10, 1103, {{P::Bow, 1103}}},
        {10, 0, {{P::MainWeapon, 0}}},
        {11, 2201, {{P::Shield, 2201}}},
        {11, 1101, {{P::AssistantWeapon, 1101}}},
        {11, 0, {{P::AssistantWeapon, 0}}},
        {1, 3003, {}},
        {5, 0, {}},
        {8, 0, {}},
        {9, 3001, {}},
        {12, 0, {}},
        {13, 0, {}},
        {14, 0, {}},
        {15, 0, {}},
        {-1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " item " << c.item);
        const ItemBase* item = c.item != 0 ? Item(c.item) : nullptr;
        if (c.item != 0) {
            ASSERT_NE(item, nullptr);
        }
        // The lists are compared element by element, so the order of the steps counts too.
        EXPECT_EQ(EquipAppearanceSteps(c.position, item, hair), c.steps);
    }
}

// Dressing a model through the mapping: the armour with its back piece, head gear over the
// hair, and a bow in the left hand's animation that frees the left hand of its shield.
TEST_F(AvatarEquipmentTest, EquipmentDressesAModel) {
    AvatarSkinRects rects;
    AvatarModel model;
    const uint8_t male = 1;
    ASSERT_TRUE(BuildAvatarModel("dressed", male, rects, model));
    v3d::Mesh* mesh = model.entity->get_mesh();
    // Id 0 becomes a null item, meaning an empty position, and the hair style passed along is 0.
    // The steps run in list order on the same model, so each call builds on what the calls before
    // it left.
    auto equip = [&](int32_t position, int32_t id) {
        for (const AvatarPartStep& step : EquipAppearanceSteps(position, id != 0 ? Item(id) : nullptr, 0))
            EXPECT_TRUE(
                AvatarPartWorker(step.part)(model.skin, rects, model.entity, model.name, male, step.id));
    };
    auto hair = [&] { return std::make_pair(mesh->get_submesh(23), mesh->get_submesh(24)); };
    // These addresses identify the hair pieces: they stay equal while the hair is left alone and
    // differ once it is loaded again, even in the same style.
    const auto own_hair = hair();

    equip(3, 2190);
    EXPECT_NE(mesh->get_submesh(30), nullptr) << "the armour's back piece";
    EXPECT_EQ(AnimationOf(mesh->get_submesh(30)), AnimationOf(model.base_pieces[13]));
    equip(3, 0);
    EXPECT_EQ(mesh->get_submesh(30), nullptr);

    equip(0, 2500);
    EXPECT_NE(mesh->get_submesh(25), nullptr);
    EXPECT_EQ(hair(), own_hair) << "the head gear goes over the hair";
    // Item 2499 yields a Cap step alone, which empties slot 25 and leaves the hair slots
    // untouched.
    equip(0, 2499);
    EXPECT_EQ(mesh->get_submesh(25), nullptr);
    EXPECT_EQ(hair(), own_hair);
    equip(0, 0);
    EXPECT_EQ(mesh->get_submesh(25), nullptr);
    EXPECT_NE(hair(), own_hair) << "the hair style is put on again";

    // Shield and left-hand weapon share slot 27 but follow different base pieces, 1 and 0, so the
    // followed piece tells which of them is worn.
    equip(11, 2201);
    ASSERT_NE(mesh->get_submesh(27), nullptr);
    EXPECT_EQ(AnimationOf(mesh->get_submesh(27)), AnimationOf(model.base_pieces[1]))
        << "the shield's forearm";
    equip(11, 1101);
    EXPECT_EQ(AnimationOf(mesh->get_submesh(27)), AnimationOf(model.base_pieces[0])) << "the weapon's hand";
    // The bow takes slot 26 like the other weapons, yet follows left hand piece 0 and empties slot
    // 27. The two-hand weapon after it must bring slot 26 back to right hand piece 3.
    equip(10, 1103);
    EXPECT_EQ(AnimationOf(mesh->get_submesh(26)), AnimationOf(model.base_pieces[0])) << "the bow's left hand";
    EXPECT_EQ(mesh->get_submesh(27), nullptr);
    equip(10, 1102);
    EXPECT_EQ(AnimationOf(mesh->get_submesh(26)), AnimationOf(model.base_pieces[3]));
    ReleaseAvatarModel(model);
}

}  // namespace
