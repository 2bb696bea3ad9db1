// Automatic fighting's slots: what each takes from the cursor, moves between them, the leave
// slot when the remedies run out, and the per-character file.
#include "windows/skills/auto_fight_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "protocol/message_id.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/xml_base.h"
#include "windows/shortcut_window_fixture.h"

namespace {

using windowstest::ShortcutWindowTest;

// Relative to the fixture's dir. Saved reads the file there and the last test writes it there by
// hand, so both see something only if the window saves and loads at this same place.
constexpr const char* kFile = "root/Settings/User/AutoFightUI.xml";

// Runs the window on the shortcut fixture, which supplies the player, the bags, the recorded
// network messages, the clock and the cursor. The tests set slots directly or through GUI events
// and then read the window's own arrays, where -1 marks an empty slot or one without an item.
class AutoFightUITest : public ShortcutWindowTest {
protected:
    void SetUp() override {
        ShortcutWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the window would be built on a half-made fixture.
        if (HasFatalFailure()) return;
        window = AutoFightUI::GetInstance();
        ASSERT_TRUE(window->Init());
    }
    void TearDown() override {
        // The window goes first, while what the base fixture set up for it still stands.
        AutoFightUI::DestroyInstance();
        ShortcutWindowTest::TearDown();
    }
    HandUI& Hand() { return *HandUI::Find(); }
    // A fresh window, as at the next entry.
    void Reenter() {
        AutoFightUI::DestroyInstance();
        // The old pointer is dead once the instance is destroyed, so the member must be fetched
        // again before any test line uses it.
        window = AutoFightUI::GetInstance();
        ASSERT_TRUE(window->Init());
    }
    // Reads one attribute back from the saved file without going through the window. A missing
    // file, root, element or attribute all give "", so a comparison with a real value fails on any
    // of them. The value is returned as a string because the attribute's text belongs to the local
    // XMLBase and dies with it.
    std::string Saved(const char* element, const char* attribute) {
        XMLBase file;
        if (!file.Load((dir.path() / kFile).c_str())) return "";
        TiXmlElement* root = file.RootElement();
        TiXmlElement* found = root ? root->FirstChildElement(element) : nullptr;
        const char* value = found ? found->Attribute(attribute) : nullptr;
        return value ? value : "";
    }

    AutoFightUI* window = nullptr;
};

TEST_F(AutoFightUITest, TheSkillFileSetsReadWhatEachSlotTakes) {
    // The drop cases below lean on these ids: 301 is taken as a target skill, 300 as a ground
    // skill and 4100 as a return scroll.
    const AutoFightSkillSets& sets = window->SkillSets();
    EXPECT_EQ(sets.targetAttack, (std::set<int32_t>{301, 302}));
    EXPECT_EQ(sets.groundAttack, (std::set<int32_t>{300}));
    EXPECT_EQ(sets.returnScrolls, (std::set<int32_t>{4100}));
}

// What the cursor holds, let go on a slot: placed, ignored (cursor kept, no notice) or refused
// while its skill cools (cursor kept, "Skill06").
TEST_F(AutoFightUITest, EachSlotTakesOnlyTheSkillsAndScrollsOfItsSets) {
    enum Held { WindowSkill, BarShortcut, BagItem, GodShortcut };
    enum Outcome { Placed, Ignored, Refused };
    struct Case {
        const char* name;
        Held held;
        int32_t id;  // skill id, or the bag item's id
        int32_t slot;
        bool cooling;
        Outcome outcome;
        // Rows that are Ignored or Refused carry 0, 0 here, which nothing reads: for them both
        // arrays must stay at -1.
        int32_t skill, item;  // the slot afterwards when placed
    };
    // Slots 0 to 7 take attack skills and slot 8 is the leave slot, so the same skill or scroll
    // appears on both sides of that line. A scroll fills both arrays: 4100 on slot 8 stores the
    // item 4100 and the skill 311 it stands for.
    const Case cases[] = {
        {"target skill on an attack slot", WindowSkill, 301, 0, false, Placed, 301, -1},
        {"target skill on the leave slot", WindowSkill, 301, 8, false, Ignored, 0, 0},
        {"ground skill from the bar", BarShortcut, 300, 7, false, Placed, 300, -1},
        {"self skill", WindowSkill, 303, 1, false, Placed, 303, -1},
        {"return skill on the leave slot", WindowSkill, 310, 8, false, Placed, 310, -1},
        {"return skill on an attack slot", WindowSkill, 310, 2, false, Ignored, 0, 0},
        {"a skill of no set", WindowSkill, 999, 0, false, Ignored, 0, 0},
        {"return scroll on the leave slot", BagItem, 4100, 8, false, Placed, 311, 4100},
        {"return scroll on an attack slot", BagItem, 4100, 2, false, Ignored, 0, 0},
        {"a remedy on the leave slot", BagItem, 4005, 8, false, Ignored, 0, 0},
        {"the god-skill bar's shortcut", GodShortcut, 301, 0, false, Ignored, 0, 0},
        {"a cooling skill", WindowSkill, 301, 0, true, Refused, 0, 0},
        {"a cooling scroll", BagItem, 4100, 8, true, Refused, 0, 0},
    };
    // Both items stay in the bag for all cases; a BagItem case picks slot 0 for 4100 and slot 1
    // for anything else.
    Give(0, 4100);
    Give(1, 4005);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without emptying the slots, an earlier placement could pass for this case's result or
        // break the check for -1.
        for (int32_t slot = 0; slot < 9; ++slot) window->ClearSlot(slot);
        // A new manager drops the cool-down that an earlier case may have started.
        SpellManager::Release();
        SpellManager::Instance();
        // A scroll cools through its skill, so the case for item 4100 starts the cool-down of 311
        // and not of the item's id.
        if (c.cooling) SpellManager::Instance()->StartCoolDown(c.held == BagItem ? 311 : c.id, 999);
        // The feed is made anew so that the count at the end holds this case's notices alone.
        worldtest::DropNoticeFeed();
        worldtest::MakeNoticeFeed();
        switch (c.held) {
            case WindowSkill:
                Hand().PickShortcut(-1, -1, c.id);
                break;
            case BarShortcut:
                Hand().PickShortcut(-1, 4, c.id);
                break;
            case BagItem: {
                const int32_t from = c.id == 4100 ? 0 : 1;
                Hand().PickItem(from, HandUI::BagItem, &player.bags[0].slots[from], 0);
                break;
            }
            case GodShortcut:
                Hand().PickGodSkill(-1, c.id);
                break;
        }
        UI::GUIEvent drop = Notice(window->SlotButton(c.slot), UI::Dropped);
        // The drop counts as handled in every case, even when it is ignored; only the slot, the
        // cursor and the notices tell the outcomes apart.
        EXPECT_TRUE(window->OnEvent(&drop));
        const auto slot = static_cast<size_t>(c.slot);
        if (c.outcome == Placed) {
            EXPECT_EQ(window->slotSkills[slot], c.skill);
            EXPECT_EQ(window->slotItems[slot], c.item);
            EXPECT_FALSE(Hand().IsHolding());
        } else {
            EXPECT_EQ(window->slotSkills[slot], -1);
            EXPECT_EQ(window->slotItems[slot], -1);
            EXPECT_TRUE(Hand().IsHolding());
        }
        EXPECT_EQ(worldtest::NoticeLines().size(), c.outcome == Refused ? 1u : 0u);
        // An ignored or refused drop leaves the cursor full, and the next case must start with an
        // empty one.
        Hand().Clear();
    }
}

TEST_F(AutoFightUITest, SlotsSwapByDragButAReturnSkillNeverLandsOnAnAttackSlot) {
    window->SetSlot(-1, 0, 301);
    window->SetSlot(-1, 3, 302);
    window->SetSlot(-1, 8, 310);
    // The drag notice puts slot 0's skill on the cursor. Dropping it on slot 3 then exchanges the
    // two: 301 goes to slot 3 and 302 comes back to slot 0.
    UI::GUIEvent drag = Notice(window->SlotButton(0), UI::DragBegin);
    EXPECT_TRUE(window->OnEvent(&drag));
    EXPECT_EQ(Hand().GetSourceKind(), HandUI::AutoFightShortcut);
    window->DropOnSlot(3);
    EXPECT_EQ(window->slotSkills[0], 302);
    EXPECT_EQ(window->slotSkills[3], 301);
    EXPECT_FALSE(Hand().IsHolding());

    // The leave slot's return skill would come back to slot 3: nothing moves.
    Hand().PickAutoFightSlot(-1, 3, 301);
    window->DropOnSlot(8);
    EXPECT_EQ(window->slotSkills[8], 310);
    EXPECT_EQ(window->slotSkills[3], 301);
    EXPECT_TRUE(Hand().IsHolding());
    Hand().Clear();

    // Dropped outside every window, the slot empties.
    Hand().PickAutoFightSlot(-1, 3, 301);
    UI::GUIEvent click;
    click.type = UI::GUIEventMouse;
    click.mouseKind = UI::MouseLeftDown;
    // The click goes straight to the hand and not to a slot, which is how a drop outside the
    // windows arrives.
    Hand().OnEvent(&click);
    EXPECT_EQ(window->slotSkills[3], -1);
}

// The leave slot holds the return scroll: it is read when an option watches remedies that ran
// out, at most once a second.
TEST_F(AutoFightUITest, TheLeaveSlotIsUsedWhenTheWatchedRemediesRunOut) {
    struct Case {
        const char* name;
        bool heal, mana;
        int32_t remedy;  // the remedy in the bags, -1 none
        bool used;
    };
    // One watched remedy running out is enough: with both options on and only 4005 in the bags,
    // the missing mana remedy triggers the scroll.
    const Case cases[] = {
        {"no option", false, false, -1, false},
        {"heal watched, none left", true, false, -1, true},
        {"heal watched, one left", true, false, 4005, false},
        {"heal watched, only mana left", true, false, 4035, true},
        {"mana watched, none left", false, true, 4005, true},
        {"both watched, heal left", true, true, 4005, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net.sent.clear();
        player.bags[0].slots[1] = ItemRecord{};
        if (c.remedy != -1) Give(1, c.remedy);
        // A used scroll stays in the bag waiting for its answer, so each case puts a fresh one in
        // slot 0.
        Give(0, 4100);
        // Using the scroll starts the cool-down of 311, which would otherwise hold back the next
        // case.
        SpellManager::Release();
        SpellManager::Instance();
        // Five seconds take the clock past the once-a-second limit, so the previous case's check
        // cannot silence this one.
        clock.Advance(5000);
        window->SetSlot(4100, 8, 311);
        window->leaveWithoutHeal = c.heal;
        window->leaveWithoutMana = c.mana;
        window->CheckLeave();
        ASSERT_EQ(Sent(MSG_USEOREQUIP_ITEM).size(), c.used ? 1u : 0u);
        if (!c.used) continue;
        EXPECT_EQ(player.bags[0].slots[0].state, ITEM_USE_WAITING);
        EXPECT_TRUE(window->coolDowns[8].IsSweeping());
        EXPECT_FALSE(SpellManager::Instance()->IsCoolDownOver(311));
    }

    // An empty leave slot goes nowhere.
    net.sent.clear();
    // The last case's options are still on and the mana remedy is still missing, so leaving is
    // still asked for; there is just nothing in the slot to leave with.
    window->ClearSlot(8);
    clock.Advance(5000);
    window->CheckLeave();
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(AutoFightUITest, TheFileKeepsEachCharactersSlotsBoxesAndThresholds) {
    window->SetSlot(-1, 0, 301);
    window->SetSlot(-1, 5, 300);
    window->SetSlot(4100, 8, 311);
    window->Box(0)->SetChecked(true);
    window->Box(4)->SetChecked(true);
    window->HpEdit()->SetText(L"40");
    window->SaveConfig();
    // Elements are named by role id and the attributes count slots from one: slot 5 is saved as
    // skill6 and slot 8 as item9.
    EXPECT_EQ(Saved("playerDB1234", "edition"), "1002");
    EXPECT_EQ(Saved("playerDB1234", "skill6"), "300");
    EXPECT_EQ(Saved("playerDB1234", "item9"), "4100");
    EXPECT_EQ(Saved("playerDB1234", "useskill"), "1");
    EXPECT_EQ(Saved("playerDB1234", "autofight"), "0");
    EXPECT_EQ(Saved("playerDB1234", "hp_num"), "40");

    // A second character saves into the same file, which must add an element and not replace the
    // first one's.
    player.roleId = 77;
    Reenter();
    window->SetSlot(-1, 1, 302);
    window->SaveConfig();

    player.roleId = 1234;
    Reenter();
    window->LoadConfig();
    EXPECT_EQ(window->slotSkills[0], 301);
    // Slot 1 was filled only for character 77, so a value here would mean that the wrong element
    // was read.
    EXPECT_EQ(window->slotSkills[1], -1);
    EXPECT_EQ(window->slotSkills[5], 300);
    EXPECT_EQ(window->slotItems[8], 4100);
    EXPECT_TRUE(window->Box(0)->IsChecked());
    EXPECT_TRUE(window->Box(4)->IsChecked());
    EXPECT_FALSE(window->Box(1)->IsChecked());
    EXPECT_EQ(window->HpEdit()->text, L"40");
    EXPECT_FALSE(window->skillOption) << "loading checks the boxes, not the options";
    EXPECT_EQ(Saved("playerDB77", "skill2"), "302") << "the other character is kept";
}

TEST_F(AutoFightUITest, MissingSlotsReadZeroUnknownItemsEmptyAndOtherEditionsGo) {
    // skill4 is absent while item4 is present, and item9 is an unknown id beside a valid skill9.
    // The first reads as skill 0, not as an empty slot; the second empties the whole slot, skill
    // included.
    dir.Write(kFile,
              "<AutoFightConfig><playerDB1234 edition=\"1002\" skill1=\"301\" item1=\"-1\" item4=\"-1\" "
              "skill9=\"311\" item9=\"9999\"/></AutoFightConfig>");
    window->LoadConfig();
    EXPECT_EQ(window->slotSkills[0], 301);
    EXPECT_EQ(window->slotSkills[3], 0) << "no skill4: skill 0";
    EXPECT_EQ(window->slotItems[8], -1) << "an item the table does not know";
    EXPECT_EQ(window->slotSkills[8], -1);

    // The window writes edition 1002. A file with 1001 is not converted: loading it fills no slot
    // and deletes it.
    dir.Write(kFile, "<AutoFightConfig><playerDB1234 edition=\"1001\" skill1=\"301\"/></AutoFightConfig>");
    Reenter();
    window->LoadConfig();
    EXPECT_EQ(window->slotSkills[0], -1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kFile));
}

}  // namespace
