// The skill bar on the content tree's layout over the fake engine: what the cursor drops and what
// a slot's use does, the cool-down sweeps, the Kind replacement and the per-character file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/text_table.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/role_entry.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/hot_key.h"
#include "windows/window_test_support.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

constexpr int32_t kBolt = 500;     // Kind 7, 10 s, reach 5
constexpr int32_t kBoltTwo = 501;  // Kind 7: the bolt's next level
constexpr int32_t kShield = 600;   // Kind 8
constexpr int32_t kPotion = 4001;  // a usable item of the content's item table, skill 9001
constexpr int32_t kPotionSkill = 9001;

// Runs the bar with the real hand, bag and notice windows over a fake GUI, a net client that keeps
// what is sent and a clock that moves when told to. A test fills slots with SetSlot, puts
// something on the cursor through hand, calls UseSlot, and then reads the bar's arrays, the
// cursor, net.sent and the notice lines.
class SkillBarTest : public ::testing::Test {
protected:
    // Globals come first (root, GUI manager, net client, clock), then the text and item tables,
    // then the windows, and the magic table last. TearDown has to undo each of these, because the
    // globals point at members of this fixture.
    void SetUp() override {
        // The content tree's data, with a user folder of the test's own.
        const std::filesystem::path content =
            std::filesystem::canonical(testsupport::ContentDir() / "Localization" / "zh_cn");
        // Settings/User is a real folder inside the temporary directory, while the rest is linked
        // to the content tree. SaveConfig therefore writes Skill.xml into the test's own folder
        // and the shared content stays as it was.
        const std::filesystem::path rootPath = settings.path() / "root";
        std::filesystem::create_directories(rootPath / "Settings" / "User");
        // Settings itself is skipped because it already exists here as a real folder; linking it
        // whole would put User back inside the content tree. Its Sys part is linked separately
        // below.
        for (const auto& entry : std::filesystem::directory_iterator(content))
            if (entry.path().filename() != "Settings")
                std::filesystem::create_directory_symlink(entry.path(), rootPath / entry.path().filename());
        std::filesystem::create_directory_symlink(content / "Settings" / "Sys",
                                                  rootPath / "Settings" / "Sys");
        const std::string root = rootPath.string();
        sbase::SetLocalizationRoot(root);
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        clock.Set(5000000);
        platform::SetClockSource(&clock);
        ASSERT_TRUE(TextTable::Instance()->Load());
        ItemManager::Instance()->Load();
        MainPlayer = &player;
        player.SetBagCount(2);
        // The id becomes part of the element name in the skill file: 77 is saved as playerDB77.
        player.roleId = 77;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        ASSERT_TRUE(MessageBoxUI::GetInstance()->Init());
        ASSERT_TRUE(HandUI::GetInstance()->Init());
        ASSERT_TRUE(ItemBagsUI::GetInstance()->Init());
        CSpecialMsgUI::GetInstance()->Init();
        bar = NewSkillUI::GetInstance();
        ASSERT_TRUE(bar->Init());
        hand = HandUI::Find();
        // Each skill gets its own icon x (36, 72, 108, and 0 for the potion), so that IconX can
        // tell which one a slot shows.
        settings.Write("magic.ini", Skill(kBolt, 10, 7, 36) + Skill(kBoltTwo, 8, 7, 72) +
                                        Skill(kShield, 20, 8, 108) + Skill(kPotionSkill, 6, 9, 0));
        magic = std::make_unique<sbase::CIni>((settings.path() / "magic.ini").c_str(), false);
        g_pMagicIni = magic.get();
        for (int32_t id : {kBolt, kBoltTwo, kShield}) ActiveSkillFlags()[id] = 1;
        // The mark is left 1001 ms behind, just past one second, so that a test's first UseSlot
        // does not fall into a wait begun during set-up.
        SpellManager::Instance()->MarkTick();
        clock.Advance(1001);
    }
    // The windows are destroyed while the GUI manager is still set, and the spell manager is
    // released before the magic table pointer is cleared. The clock source must be reset here,
    // since it points at a member that dies with the fixture.
    void TearDown() override {
        NewSkillUI::DestroyInstance();
        NewGodSkillUI::DestroyInstance();
        CSpecialMsgUI::DestroyInstance();
        ItemBagsUI::DestroyInstance();
        HandUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        SpellManager::Release();
        g_pMagicIni = nullptr;
        ReleaseSkillTables();
        ItemManager::Release();
        InterfaceMgr::Release();
        delete TextTable::Instance();
        platform::SetClockSource(nullptr);
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
        sbase::SetLocalizationRoot("");
    }
    // A magic-table section: an enemy skill of reach 5 that needs no weapon.
    static std::string Skill(int32_t id, int32_t coolingTime, int32_t kind, int32_t iconX) {
        // Skill(500, 10, 7, 36) gives section [500] with CoolingTime=10, Kind=7 and IconPos=36,0;
        // the other keys are the same for each skill. Sections can be joined with + because each
        // one ends in a line break.
        return "[" + std::to_string(id) + "]\r\nCoolingTime=" + std::to_string(coolingTime) +
               "\r\nKind=" + std::to_string(kind) +
               "\r\nDistance=5\r\nRange=5\r\nTarget=12\r\nIconPos=" + std::to_string(iconX) +
               ",0\r\nEquipRequest=-1\r\nCtrlType=3\r\n";
    }
    // Creates the item straight in the player's bag slot, with no server message. The returned
    // reference is that slot, so it stays tied to the bag's storage.
    ItemRecord& Put(int32_t bag, int32_t slot, int32_t itemId, int32_t count) {
        ItemRecord& item = player.bags[bag].slots[slot];
        ItemData data;
        data.itemId = itemId;
        data.count = static_cast<int8_t>(count);
        ItemManager::Instance()->CreateItem(&data, &item);
        // The count passed to CreateItem was narrowed to int8_t, where 200 would become -56; this
        // sets the record from the full number.
        item.count = count;
        return item;
    }
    std::vector<std::wstring> Notices() { return CSpecialMsgUI::Find()->GetLines(); }
    // True when the newest notice contains the text table's Skill06 message. It says nothing about
    // when that notice came, so a caller must also compare the number of notices before and after.
    bool Refused() {
        return !Notices().empty() &&
               Notices().back().find(TextTable::Instance()->GetMessage("Skill06")) != std::wstring::npos;
    }
    // Left edge of the icon's texture rectangle, which for these skills is the x of IconPos: 36 is
    // the bolt, 72 its next level, 108 the shield.
    float IconX(size_t slot) { return bar->GetSlotButton(slot)->GetChild(0)->textureRect.left; }
    // Starts the cool-down in the spell manager, not through the bar. The manager takes the skill
    // first and the time second; the bar's own StartCoolDown takes them the other way round.
    void Cool(int32_t skillId) { SpellManager::Instance()->StartCoolDown(skillId, 999); }

    // Declared first and so destroyed last: the directory is still there when the ini object and
    // the other members go.
    testsupport::ScopedTempDir settings;
    std::unique_ptr<sbase::CIni> magic;
    uitest::GUIFixture fixture;
    FakeNetClient net;
    platform::ManualClock clock;
    CPlayer player;
    NewSkillUI* bar = nullptr;
    HandUI* hand = nullptr;
};

// Each case starts from the same bar, with the shield in slot 0 and the other slots empty, puts
// something on the cursor and uses one slot. A refusal must leave both the bar and the cursor as
// they were.
TEST_F(SkillBarTest, UseSlotDropsWhatTheCursorHoldsOrRefusesDuringACoolDown) {
    Put(0, 0, kPotion, 3);
    struct Case {
        const char* what;
        // Runs after the loop has reset the bar, the spell manager and the cursor, so it may also
        // fill slots or start cool-downs.
        std::function<void()> hold;
        size_t slot;
        std::vector<int32_t> skills;  // slots 0 to 2 afterwards
        std::vector<int32_t> items;
        int32_t cursorAfter;  // source kind
        bool refused;
    };
    const int32_t N = HandUI::Nothing;
    const Case cases[] = {
        {"a window skill",
         [&] { hand->PickShortcut(-1, -1, kBolt); },
         1,
         {kShield, kBolt, -1},
         {-1, -1, -1},
         N,
         false},
        {"a window skill cooling down",
         [&] {
             Cool(kBolt);
             hand->PickShortcut(-1, -1, kBolt);
         },
         1,
         {kShield, -1, -1},
         {-1, -1, -1},
         HandUI::WindowSkill,
         true},
        {"a usable bag item",
         [&] { hand->PickItem(0, HandUI::BagItem, player.GetBagItem(0, 0), 0); },
         2,
         {kShield, -1, kPotionSkill},
         {-1, -1, kPotion},
         N,
         false},
        {"the bar's own slot onto itself",
         [&] { hand->PickShortcut(-1, 0, kShield); },
         0,
         {kShield, -1, -1},
         {-1, -1, -1},
         HandUI::BarShortcut,
         false},
        {"the bar's slot onto an empty one swaps",
         [&] { hand->PickShortcut(-1, 0, kShield); },
         2,
         {-1, -1, kShield},
         {-1, -1, -1},
         N,
         false},
        {"a swap whose target cools down",
         [&] {
             // Here the shield on the cursor is ready and the bolt in the target slot is not. That
             // is enough to refuse the swap, and both skills stay where they are.
             bar->SetSlot(-1, 2, kBolt);
             Cool(kBolt);
             hand->PickShortcut(-1, 0, kShield);
         },
         2,
         {kShield, -1, kBolt},
         {-1, -1, -1},
         HandUI::BarShortcut,
         true},
        {"the god-skill shortcut",
         [&] { hand->PickGodSkill(-1, kBolt); },
         1,
         {kShield, -1, -1},
         {-1, -1, -1},
         HandUI::GodSkill,
         false},
    };
    for (const Case& c : cases) {
        for (size_t slot = 0; slot < NewSkillUI::kSlotCount; ++slot) bar->ClearSlot(slot);
        // Drops the cool-downs of the case before; without this the bolt, cooled down in the
        // second case, would still be waiting in later ones.
        SpellManager::Release();
        // Two cases expect the same refusal text. Moving past the repeat time lets the second one
        // add a line of its own instead of being taken for a repeat.
        clock.Advance(CSpecialMsgUI::kRepeatMs);
        const size_t noticesBefore = Notices().size();
        bar->SetSlot(-1, 0, kShield);
        hand->Clear();
        c.hold();
        bar->UseSlot(c.slot);
        EXPECT_EQ(std::vector<int32_t>(bar->slotSkills.begin(), bar->slotSkills.begin() + 3), c.skills)
            << c.what;
        EXPECT_EQ(std::vector<int32_t>(bar->slotItems.begin(), bar->slotItems.begin() + 3), c.items)
            << c.what;
        EXPECT_EQ(hand->GetSourceKind(), c.cursorAfter) << c.what;
        // Both halves are needed: Refused() alone would still be true from an earlier case's line,
        // and a longer list alone could come from some other notice.
        EXPECT_EQ(Notices().size() > noticesBefore && Refused(), c.refused) << c.what;
    }
    // The swapped-from slot shows the empty cell; the item slot its count.
    hand->Clear();
    bar->SetSlot(-1, 0, kShield);
    hand->PickShortcut(-1, 0, kShield);
    bar->UseSlot(5);
    EXPECT_EQ(IconX(0), NewSkillUI::kEmptyCell);
    EXPECT_EQ(IconX(5), 108.0f);
    // SetSlot takes the item, the slot and then the skill; a plain skill passes -1 as its item.
    // The count shown is the stack of three put in the bag at the start.
    bar->SetSlot(kPotion, 3, kPotionSkill);
    bar->UpdateItemCounts();
    EXPECT_EQ(bar->GetSlotButton(3)->GetText(), L"3");
}

// Two slots hold the same potion, so using one must start the sweep on both and keep the other
// from sending a second use.
TEST_F(SkillBarTest, AnItemSlotUsesTheItemAndWaitsASecondAnEmptySlotDoesNothing) {
    Put(0, 0, kPotion, 3);
    bar->SetSlot(kPotion, 4, kPotionSkill);
    bar->SetSlot(kPotion, 6, kPotionSkill);
    bar->UseSlot(4);
    ASSERT_EQ(net.sent.size(), 1u) << "the bags use the first stack";
    EXPECT_EQ(player.GetBagItem(0, 0)->state, ITEM_USE_WAITING);
    for (size_t slot : {4u, 6u}) EXPECT_TRUE(bar->coolDowns[slot].IsSweeping()) << slot;
    EXPECT_FALSE(SpellManager::Instance()->IsCoolDownOver(kPotionSkill));

    const size_t notices = Notices().size();
    // The test frees the item by hand, so that the refusal below comes from the waiting time and
    // not from the item's own state.
    player.GetBagItem(0, 0)->state = ITEM_FREE;
    // 999 ms after the use, both the common second and the potion's 6 s are still running: no
    // packet goes out and one notice is added.
    clock.Advance(999);
    bar->UseSlot(6);
    EXPECT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(Notices().size(), notices + 1);
    EXPECT_TRUE(Refused());

    // Past the second, an empty slot passes both checks and ends at the failed item use.
    clock.Advance(2);
    // Now 1001 ms after the use. The slot has no skill whose cool-down could refuse it, so neither
    // a packet nor a notice follows.
    bar->UseSlot(12);
    EXPECT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(Notices().size(), notices + 1);
}

TEST_F(SkillBarTest, SkillKeysLetGoOfTheCursorAndUseTheirSlot) {
    Put(0, 0, kPotion, 3);
    bar->SetSlot(kPotion, 9, kPotionSkill);
    // A held skill is let go, not dropped onto slot 0; F2 uses slot 9.
    hand->PickShortcut(-1, -1, kBolt);
    // Slot 0 is empty before the key, so finding it still at -1 is what tells a skill let go from
    // a skill dropped. The empty slot sends nothing, which leaves the single packet below to
    // SkillF2.
    HotKey::RunAction("Skill1");
    EXPECT_EQ(hand->GetSourceKind(), HandUI::Nothing);
    EXPECT_EQ(bar->slotSkills[0], -1);
    HotKey::RunAction("SkillF2");
    EXPECT_EQ(net.sent.size(), 1u);
    EXPECT_TRUE(bar->coolDowns[9].IsSweeping());
}

// The walk-in test compares d² - R² with 256 and is strict: 279.77 - 25 = 254.77 walks, 281 - 25 =
// 256 does not. These coordinates are exact in float, so the second row sits right on the limit.
TEST_F(SkillBarTest, ASkillOutOfRangeWalksInOnlyWithinTheMargin) {
    CGameObject wolf;
    wolf.kind = OBJECT_MONSTER;
    wolf.SetID(9);
    player.SetTarget(&wolf);
    bar->SetSlot(-1, 0, kBolt);
    // Reach 5: R² = 25. At (16, 4.875) d² is 279.77, under 256 beyond it; at (16, 5) exactly 256.
    for (const auto& [z, walks] : {std::pair{4.875f, true}, std::pair{5.0f, false}}) {
        const float dSquared = 256.0f + z * z;
        wolf.position = v3d::Vector3(16.0f, 0.0f, z);
        player.position = v3d::Vector3(0.0f, 0.0f, 0.0f);
        player.pendingSkillBarRequest = 0;
        player.selectedSkillId = -1;
        // Set to a point the wolf never stands on, so that a ground point with the wolf's x can
        // only come from this row's UseSlot.
        GetMainModuleState().groundPoint = v3d::Vector3(-1.0f, -1.0f, -1.0f);
        bar->UseSlot(0);
        EXPECT_EQ(GetMainModuleState().groundPoint.x == wolf.position.x, walks) << dSquared;
        // The request stays pending and the skill selected in both rows; being too far away to
        // walk in does not cancel them.
        EXPECT_EQ(player.pendingSkillBarRequest, 1) << dSquared;
        EXPECT_EQ(player.selectedSkillId, kBolt) << dSquared;
    }
    // The wolf is a local object and the player outlives it, so the target must be cleared before
    // the wolf is destroyed.
    player.ClearTarget();
}

TEST_F(SkillBarTest, CoolDownsSweepTheSlotsOfTheSkillAndTheCommonSecond) {
    bar->SetSlot(-1, 0, kBolt);
    bar->SetSlot(-1, 3, kBolt);
    bar->SetSlot(-1, 5, kShield);
    // 999 is more than the skill's 10 s and is held to the whole cooling time. The last argument
    // asks for the common second on the other filled slots.
    bar->StartCoolDown(999, kBolt, true);
    for (size_t slot : {0u, 3u}) {
        EXPECT_TRUE(bar->coolDowns[slot].IsSweeping()) << slot;
        EXPECT_EQ(bar->coolDowns[slot].duration, 10.0f);
        EXPECT_FALSE(bar->coolDowns[slot].HasLessLeftThan(9.5f)) << "the whole ten seconds";
    }
    EXPECT_EQ(bar->coolDowns[5].duration, 1.0f) << "the common second";
    EXPECT_FALSE(bar->coolDowns[1].IsSweeping()) << "an empty slot";

    // A new start replaces the running sweep. The clock has not moved, so what is left is 3 s,
    // between the two bounds checked here.
    bar->StartCoolDown(3, kBolt, false);
    EXPECT_TRUE(bar->coolDowns[0].HasLessLeftThan(3.5f)) << "3 of 10 seconds left";
    EXPECT_FALSE(bar->coolDowns[0].HasLessLeftThan(2.5f)) << "3 of 10 seconds left";

    // The shield sweeps its 20 s; the bolt's common second leaves it alone.
    bar->StartCoolDown(999, kShield, false);
    // A sweep already running for 20 s must not be cut to the 1 s that the bolt gives to other
    // slots.
    bar->StartCoolDown(999, kBolt, true);
    EXPECT_EQ(bar->coolDowns[5].duration, 20.0f);
}

// The bolt and its next level share Kind 7, so slot 0 changes; the shield is Kind 8 and stays.
TEST_F(SkillBarTest, ReplaceSkillMovesTheNextLevelIntoSlotsOfItsKind) {
    bar->SetSlot(-1, 0, kBolt);
    bar->SetSlot(-1, 1, kShield);
    bar->SetSlot(-1, 2, 12345);  // no record: matches no Kind
    bar->ReplaceSkill(kBoltTwo);
    EXPECT_EQ(bar->slotSkills[0], kBoltTwo);
    EXPECT_EQ(IconX(0), 72.0f);
    EXPECT_EQ(bar->slotSkills[1], kShield);
    EXPECT_EQ(bar->slotSkills[2], 12345);
    // Neither 54321 nor 12345 has a section. If two missing Kinds counted as equal, slot 2 would
    // be overwritten here.
    bar->ReplaceSkill(54321);
    EXPECT_EQ(bar->slotSkills[2], 12345) << "an unknown new skill replaces nothing";
}

// Saves, edits the file as text, loads it again and saves once more. Attributes count from one and
// slots from zero, so skill1 is slot 0 and item8 is slot 7.
TEST_F(SkillBarTest, SkillFileRoundTripAndItsRules) {
    const std::string path = "root/Settings/User/Skill.xml";
    bar->SetSlot(-1, 0, kBolt);
    bar->SetSlot(kPotion, 7, kPotionSkill);
    bar->SaveConfig(0);
    const std::string saved = settings.Read(path);
    EXPECT_NE(saved.find("<playerDB77 edition=\"1002\" skill1=\"500\" item1=\"-1\""), std::string::npos)
        << saved;

    // Another character's entry is kept; an unknown item leaves its slot empty.
    std::string text = saved;
    text.insert(text.find("<playerDB77"), "<playerDB5 edition=\"1002\" skill1=\"1\" />\n");
    // 12 is the length of item8="4001". The slot's skill attribute is left in place, so the load
    // has to drop the skill because of its item.
    text.replace(text.find("item8=\"4001\""), 12, "item8=\"99999\"");
    settings.Write(path, "\xEF\xBB\xBF" + text);
    // Emptied first, so that whatever the slots hold afterwards came from the file.
    for (size_t slot = 0; slot < NewSkillUI::kSlotCount; ++slot) bar->ClearSlot(slot);
    bar->LoadConfig();
    EXPECT_EQ(bar->slotSkills[0], kBolt);
    EXPECT_EQ(bar->slotItems[7], -1);
    EXPECT_EQ(bar->slotSkills[7], -1);
    bar->SaveConfig(0);
    const std::string again = settings.Read(path);
    EXPECT_EQ(again.rfind("\xEF\xBB\xBF", 0), 0u) << "the byte-order mark stays";
    EXPECT_NE(again.find("<playerDB5 edition=\"1002\" skill1=\"1\""), std::string::npos);

    // A role just created starts empty, whatever an old entry of its id held.
    NewRoleFlag = 1;
    // Slot 0 still holds the bolt from the load above. The -1 after the next load shows that the
    // role's entry was emptied and that loading writes empty slots too.
    NewSkillUI::SaveNewRoleConfig();
    EXPECT_EQ(NewRoleFlag, 0);
    bar->LoadConfig();
    EXPECT_EQ(bar->slotSkills[0], -1);

    // Another edition: the file goes and nothing is loaded.
    bar->SetSlot(-1, 0, kBolt);
    // The entry offers skill 600, so a load that ignored the edition would show the shield in slot
    // 0 instead of the bolt.
    settings.Write(path, "<SkillConfig><playerDB77 edition=\"1001\" skill1=\"600\"/></SkillConfig>");
    bar->LoadConfig();
    EXPECT_EQ(bar->slotSkills[0], kBolt);
    EXPECT_FALSE(std::filesystem::exists(settings.path() / path));
}

}  // namespace
