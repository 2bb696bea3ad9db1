#include "windows/hot_key.h"

#include <gtest/gtest.h>

#include "sbase/data_root.h"
#include "support/temp_dir.h"

namespace {

TEST(HotKey, ReadsKnownActionsUnderTheKeyAndModifierCode) {
    testsupport::ScopedTempDir dir;
    sbase::SetLocalizationRoot((dir.path() / "root").string());
    HotKey* keys = HotKey::GetInstance();
    // No file: no bindings.
    keys->Init();
    EXPECT_EQ(keys->GetBindingCount(), 0u);

    dir.Write("root/UI/XML/HotKey.xml",
              "<HotKey>"
              "<ItemBags Key='65' Ctrl='1'/>"
              "<Quest Key='81' Shift='1' Alt='2' Colour='red'/>"
              "<ScreensHot Key='44'/>"
              "<SkillView Key='44'/>"
              "<Teleport Key='84'/>"
              "<Skill1 Key='300'/><Skill2 Key='-1'/><Skill3/>"
              "</HotKey>");
    keys->Init();
    ASSERT_NE(keys->GetAction(65 + 1024), nullptr);
    EXPECT_EQ(*keys->GetAction(65 + 1024), "ItemBags");
    EXPECT_EQ(keys->GetAction(65), nullptr);
    EXPECT_EQ(*keys->GetAction(81 + 2048 + 4096), "Quest");
    // A later binding of the same code replaces the earlier one.
    EXPECT_EQ(*keys->GetAction(44), "SkillView");
    // Unknown names and keys no event carries bind nothing; a missing key is key 0.
    EXPECT_EQ(keys->GetAction(84), nullptr);
    EXPECT_EQ(*keys->GetAction(0), "Skill3");
    EXPECT_EQ(keys->GetBindingCount(), 4u);
    HotKey::DestroyInstance();
    EXPECT_FALSE(HotKey::HasInstance());
}

}  // namespace
