// The main player's skills: the passive and active lists the server sends, practice, and the
// skill-bar cast that waits for the target.
#include "world/player_skills.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/scene_registry.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "world/combat_fixture.h"
#include "world/creature_fixture.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<uint8_t>;
using combattest::Section;

// Writes the raw bytes of value at offset in the host's byte order, growing the buffer with zeros
// when it is too short. The width on the wire is that of T, so callers passing a literal name the
// type: a plain 10035 would be written as four bytes instead of two.
template <class T>
void Put(Bytes& bytes, size_t offset, T value) {
    if (bytes.size() < offset + sizeof value) bytes.resize(offset + sizeof value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// One record of the passive list, 12 bytes on the wire: id at 0, a at 4, b at 6, practice at 8.
// PassiveMessage writes the fields one by one, so the layout in memory does not matter.
struct Passive {
    int32_t id;
    uint16_t a, b;
    int32_t practice;
};
// Builds a passive list: a 12-byte header with the total size at 0, the message id at 2 and the
// record count at 8, then the records. Two records give 12 + 24 = 36 bytes.
Bytes PassiveMessage(const std::vector<Passive>& records) {
    Bytes bytes(12, 0);
    Put<uint16_t>(bytes, 0, static_cast<uint16_t>(12 + 12 * records.size()));
    Put<uint16_t>(bytes, 2, 10035);
    Put<int32_t>(bytes, 4, 1);
    Put<uint16_t>(bytes, 8, static_cast<uint16_t>(records.size()));
    for (size_t n = 0; n < records.size(); ++n) {
        Put(bytes, 12 + 12 * n, records[n].id);
        Put(bytes, 16 + 12 * n, records[n].a);
        Put(bytes, 18 + 12 * n, records[n].b);
        Put(bytes, 20 + 12 * n, records[n].practice);
    }
    return bytes;
}

// Same header as the passive list but with 8-byte records: the skill id, the cooling time still to
// run, and two bytes of zero.
Bytes ActiveMessage(const std::vector<std::pair<int32_t, uint16_t>>& records) {
    Bytes bytes(12, 0);
    Put<uint16_t>(bytes, 0, static_cast<uint16_t>(12 + 8 * records.size()));
    Put<uint16_t>(bytes, 2, 10034);
    Put<int32_t>(bytes, 4, 1);
    Put<uint16_t>(bytes, 8, static_cast<uint16_t>(records.size()));
    for (size_t n = 0; n < records.size(); ++n) {
        Put(bytes, 12 + 8 * n, records[n].first);
        Put(bytes, 16 + 8 * n, records[n].second);
        // Needed even though it is zero: it grows the buffer to the full record, so the last one
        // is not two bytes short of the size in the header.
        Put<uint16_t>(bytes, 18 + 8 * n, 0);
    }
    return bytes;
}

// One section of the magic table, named by the skill id. Only what the tests vary is a parameter;
// the fixed values, such as CoolingTime 30, Priority 259 and IconPos 32,64, are expected again in
// the list test.
std::string Skill(int32_t id, const char* kind, const char* property, const char* intonate,
                  const char* target, const char* distance) {
    return Section(std::to_string(id), {{"Name", "Skill" + std::to_string(id)},
                                        {"MP", "0"},
                                        {"Range", "20"},
                                        {"Distance", distance},
                                        {"CoolingTime", "30"},
                                        {"Target", target},
                                        {"Property", property},
                                        {"Kind", kind},
                                        {"Priority", "259"},
                                        {"FilePathName", "Icon\\skill.rvo"},
                                        {"IconPos", "32,64"},
                                        {"IconSize", "16,16"},
                                        {"Action1", "attack"},
                                        {"Intonate", intonate},
                                        {"TrackType", "1"},
                                        {"EquipRequest", "-1"},
                                        {"CtrlType", "3"}});
}

// Adds to the creature fixture a hand-set clock, a net client that keeps what is sent, and small
// magic and display tables.
class PlayerSkillsTest : public creaturetest::CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        platform::SetClockSource(&clock);
        clock.Set(800000);
        // 1001, 1002 and 1004 share kind 1, so one can take another's slot, while 1003 is alone in
        // kind 2. 1001 names 1009 in Intonate, so learning it has to load 1009 too. 1004 differs
        // from 1002 only in its Target, 16, which makes it the ground skill.
        const std::string magic =
            Skill(1001, "1", "1", "1009", "12", "6") + Skill(1002, "1", "0", "-1", "12", "6") +
            Skill(1003, "2", "0", "-1", "12", "6") + Skill(1004, "1", "0", "-1", "16", "6") +
            Skill(1009, "9", "0", "-1", "1", "6");
        // Only ids 3 and 7 have a display section; a passive skill of another id gets the name
        // "NULL". The rank 258 is 0x102, so that its low byte, 2, differs from the whole value.
        const std::string display =
            Section("3", {{"Name", "Sword"}, {"PrefixID", "1"}, {"RrefixRank", "258"}, {"TotalRank", "5"}}) +
            Section("7", {{"Name", "Dodge"}});
        data = std::make_unique<combattest::CombatData>(dir_.path(), magic, display);
        g_pNetClient = &net;
        main->kind = OBJECT_PLAYER;
        main->playerClass = 2;
        main->godIndex = 9;
        // The tests use the result of Find() without a null check, so the window has to exist
        // before they run.
        CSkillViewWindowUI::GetInstance();
    }
    // The windows go first, while the tables and the clock are still there. The net client and
    // clock pointers are cleared because both objects are members of the fixture and die with it.
    void TearDown() override {
        CSkillViewWindowUI::DestroyInstance();
        NewSkillUI::DestroyInstance();
        AutoFightUI::DestroyInstance();
        NewGodSkillUI::DestroyInstance();
        g_pNetClient = nullptr;
        data.reset();
        platform::SetClockSource(nullptr);
        CreatureTest::TearDown();
    }

    FakeNetClient net;
    platform::ManualClock clock;
    std::unique_ptr<combattest::CombatData> data;
};

TEST_F(PlayerSkillsTest, APassiveSkillSentAgainIsUpdatedInPlace) {
    SkillTree tree;
    // Gives skill 7 place 0 and skill 3 place 1, which is why the entry of skill 3 is read with
    // at(1) further down.
    tree.positions = {{7, 0}, {3, 1}};
    CSkillViewWindowUI::Find()->SetTree(tree);
    main->skillPoints = 6;
    const Bytes first = PassiveMessage({{3, 300, 4, 17}, {7, 1, 2, 3}});
    ApplyPassiveSkillInfo(first.data(), first.size(), main);
    ASSERT_EQ(main->passiveSkills.size(), 2u);
    // Kept across the second message: comparing addresses shows that the entry was updated, not
    // replaced by an equal one.
    const PassiveSkillEntry* sword = main->passiveSkills[0].get();
    EXPECT_STREQ(sword->name, "Sword");
    EXPECT_EQ(sword->valueA, 300);
    EXPECT_EQ(sword->valueB, 4);
    EXPECT_EQ(sword->practice, 17);

    // Mixes a new id (15), a known one (3) and one out of range (300), and leaves out 7. The list
    // becomes 3, 7, 15: a skill missing from a message stays, and a new one goes to the end.
    const Bytes second = PassiveMessage({{15, 0, 0, 1}, {3, 301, 5, 40}, {300, 0, 0, 9}});
    ApplyPassiveSkillInfo(second.data(), second.size(), main);
    ASSERT_EQ(main->passiveSkills.size(), 3u);  // an id past 255 is no passive skill
    EXPECT_EQ(main->passiveSkills[0].get(), sword);
    EXPECT_EQ(sword->valueA, 301);
    EXPECT_EQ(sword->practice, 40);
    EXPECT_EQ(main->passiveSkills[1]->skillId, 7);
    EXPECT_EQ(main->passiveSkills[2]->skillId, 15);
    EXPECT_STREQ(main->passiveSkills[2]->name, "NULL");

    const CSkillViewWindowUI& window = *CSkillViewWindowUI::Find();
    EXPECT_EQ(window.GetTab(), 2);
    EXPECT_EQ(window.GetSkillPoints(), 6);
    // The page was emptied for the second list; 15 stands in no class list.
    ASSERT_EQ(window.GetEntries().size(), 1u);
    const PassiveTreeEntry& shown = window.GetEntries().at(1);
    EXPECT_EQ(shown.owner, 1);
    EXPECT_EQ(shown.nodeId, 3);
    EXPECT_EQ(shown.name, "Sword");
    EXPECT_EQ(shown.maxLevel, 40);
    // The level shown is the low byte of valueA: 301 is 0x12D, so 0x2D, which is 45.
    EXPECT_EQ(shown.level, 301 & 0xFF);
    EXPECT_EQ(shown.stored, 5);
    EXPECT_EQ(shown.cost, 40);
    EXPECT_EQ(shown.prefixId, 1);
    EXPECT_EQ(shown.prefixRank, 2);  // 258 cut to its low byte
    EXPECT_EQ(shown.totalRank, 5);

    // A count the message cannot hold drops the message.
    Bytes lying = PassiveMessage({{3, 0, 0, 99}});
    // Two records would need 36 bytes and the message has 24. The practice staying at 40 instead
    // of 99 shows that not even the first record, which is complete, was applied.
    Put<uint16_t>(lying, 8, 2);
    ApplyPassiveSkillInfo(lying.data(), lying.size(), main);
    EXPECT_EQ(sword->practice, 40);
    EXPECT_EQ(window.GetEntries().size(), 1u);
}

TEST_F(PlayerSkillsTest, AttacksAddPracticeByTheTable) {
    // The ids stand in the order of the gains columns, so passiveSkills[n] and gains[n] speak of
    // the same skill.
    const Bytes skills = PassiveMessage({{0, 0, 0, 0},
                                         {1, 0, 0, 0},
                                         {2, 0, 0, 0},
                                         {3, 0, 0, 0},
                                         {4, 0, 0, 0},
                                         {5, 0, 0, 0},
                                         {7, 0, 0, 0},
                                         {15, 0, 0, 0}});
    struct Row {
        uint8_t result, kind;
        std::array<int32_t, 8> gains;  // skills 0, 1, 2, 3, 4, 5, 7, 15
    };
    // Result 0 adds 2, result 1 adds 1, and results 2 and 3 add nothing. Kinds 1, 3 and 4 raise
    // the skill of the same id along with 0, 7 and 15. Kind 0 raises 0 and 7 on result 0, but only
    // 7 on result 1.
    const Row rows[] = {
        {0, 3, {2, 0, 0, 2, 0, 0, 2, 2}}, {1, 3, {1, 0, 0, 1, 0, 0, 1, 1}}, {0, 0, {2, 0, 0, 0, 0, 0, 2, 0}},
        {1, 0, {0, 0, 0, 0, 0, 0, 1, 0}}, {0, 1, {2, 2, 0, 0, 0, 0, 2, 2}}, {1, 4, {1, 0, 0, 0, 1, 0, 1, 1}},
        {2, 3, {0, 0, 0, 0, 0, 0, 0, 0}}, {3, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.result) + " kind " + std::to_string(row.kind));
        // Sending the list again sets every practice back to 0 in the existing entries, so each
        // row is measured from zero.
        ApplyPassiveSkillInfo(skills.data(), skills.size(), main);
        main->UpdateSkillPractice(row.result, row.kind);
        for (size_t n = 0; n < row.gains.size(); ++n)
            EXPECT_EQ(main->passiveSkills[n]->practice, row.gains[n]) << int(main->passiveSkills[n]->skillId);
    }
}

TEST_F(PlayerSkillsTest, ActiveSkillsAreLearntLoadedListedAndCooling) {
    NewSkillUI& bar = *NewSkillUI::GetInstance();
    AutoFightUI& autoFight = *AutoFightUI::GetInstance();
    NewGodSkillUI& godBar = *NewGodSkillUI::GetInstance();
    bar.slotSkills[0] = 1002;        // kind 1: becomes 1001
    bar.slotSkills[1] = 1003;        // kind 2: stays
    autoFight.slotSkills[4] = 1004;  // kind 1
    godBar.SetSlot(-1, 1002);
    SpellManager& spells = *SpellManager::Instance();
    // Neither record may be loaded beforehand, or finding them after the message would prove
    // nothing.
    ASSERT_EQ(spells.FindSkillRecord(1001), nullptr);
    ASSERT_EQ(spells.FindSkillRecord(1009), nullptr);

    const Bytes message = ActiveMessage({{1001, 999}, {1003, 5}});
    ApplyActiveSkillInfo(main, message.data(), message.size());

    for (int32_t id : {1001, 1003}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(LearntSkills()[id], 1);
        EXPECT_EQ(ActiveSkillFlags()[id], 1);
        EXPECT_NE(spells.FindSkillRecord(id), nullptr);
        EXPECT_FALSE(spells.IsCoolDownOver(id));
    }
    EXPECT_NE(spells.FindSkillRecord(1009), nullptr);  // its cast effect
    // Asked with count, because operator[] would insert 1002 and make the same check at the end of
    // the test fail.
    EXPECT_EQ(LearntSkills().count(1002), 0u);
    // 999 is the whole cooling time (30 s), 5 five seconds.
    spells.UpdateCoolDowns(5.5f);
    // After 5.5 seconds the 5 of skill 1003 have run out, while 1001 has 30 - 5.5 = 24.5 left.
    EXPECT_TRUE(spells.IsCoolDownOver(1003));
    EXPECT_FALSE(spells.IsCoolDownOver(1001));

    // One list holds both, the level the magic table's priority.
    const auto& rows = CSkillViewWindowUI::Find()->GetActiveEntries();
    ASSERT_EQ(rows.size(), 2u);
    const ActiveSkillEntry& bolt = rows.at(0);
    EXPECT_EQ(bolt.skillId, 1001);
    EXPECT_EQ(bolt.coolingTime, 30);
    EXPECT_EQ(bolt.name, "Skill1001");
    EXPECT_EQ(bolt.iconFile, "Icon\\skill.rvo");
    EXPECT_EQ(bolt.description, L"A bolt of light");
    EXPECT_EQ(bolt.level, 3);  // 259 cut to its low byte
    EXPECT_EQ(bolt.iconY, 64);
    EXPECT_EQ(bolt.iconWidth, 16);
    EXPECT_EQ(rows.at(1).skillId, 1003);
    EXPECT_EQ(rows.at(1).description, L"");

    // The slot held 1002, which was not in the message, so the learnt skill of the same kind takes
    // its place. Slot 1 already holds the learnt skill of kind 2, and the empty slot 2 stays at
    // -1.
    EXPECT_EQ(bar.slotSkills[0], 1001);
    EXPECT_EQ(bar.slotSkills[1], 1003);
    EXPECT_EQ(bar.slotSkills[2], -1);
    EXPECT_EQ(autoFight.slotSkills[4], 1001);
    EXPECT_EQ(godBar.slotSkill, 1001);
    EXPECT_EQ(godBar.slotItem, -1);

    // A count the message cannot hold drops the message.
    Bytes lying = ActiveMessage({{1002, 0}});
    // Three records need 36 bytes and this message has 20.
    Put<uint16_t>(lying, 8, 3);
    ApplyActiveSkillInfo(main, lying.data(), lying.size());
    EXPECT_EQ(LearntSkills().count(1002), 0u);
    // rows is a reference to the window's own list, so this reads its state after the dropped
    // message.
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(PlayerSkillsTest, APendingCastWaitsForTheTargetOnlyWhileMoving) {
    CMonster* wolf = CreateMonster("wolf", module(), 10001, 0.0f, 10.0f);
    ASSERT_NE(wolf, nullptr);
    // Smaller than the distance in every row but the attacking one, so that Distance, 6 for both
    // skills, decides there and not the radius.
    wolf->radius = 2.0f;
    ActiveSkillFlags()[1002] = 1;
    ActiveSkillFlags()[1004] = 1;
    main->faction = 1;
    main->SetTarget(wolf);

    // A request ends in one of three ways: sent and cleared, given up and cleared, or kept for a
    // later update.
    struct Row {
        const char* name;
        int32_t skill;
        int32_t state;
        float distance;
        bool sent;
        bool pendingAfter;
    };
    // The bound is exclusive: at exactly 6.0 the target is still out of range, at 5.9 the cast
    // goes out.
    const Row rows[] = {
        {"standing out of range tries once", 1002, STATE_STAND, 6.0f, false, false},
        {"moving out of range keeps waiting", 1002, STATE_MOVE, 6.0f, false, true},
        {"moving within Distance casts", 1002, STATE_MOVE, 5.9f, true, false},
        {"standing within Distance casts", 1002, STATE_STAND, 5.9f, true, false},
        {"attacking waits", 1002, STATE_ATTACK, 1.0f, false, true},
        {"a ground skill goes at the target's place", 1004, STATE_STAND, 5.0f, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts five seconds after the last and with an emptied net, so the messages
        // counted are its own.
        clock.Advance(5000);
        net.sent.clear();
        main->SetCurrentSkill(row.skill);
        // Without the selection, a row that expects nothing to be sent would pass for the wrong
        // reason.
        ASSERT_EQ(main->selectedSkillId, row.skill);
        main->state = row.state;
        wolf->SetPosition(0.0f, row.distance);
        main->pendingSkillBarRequest = 1;
        main->UpdatePendingCast();
        // Fatal on a mismatch, since net.sent[0] is read below.
        ASSERT_EQ(net.sent.size(), row.sent ? 1u : 0u);
        EXPECT_EQ(main->pendingSkillBarRequest, row.pendingAfter ? 1 : 0);
        if (row.sent) {
            int32_t target = 0;
            std::memcpy(&target, net.sent[0].data() + 16, sizeof target);
            // The target id stands at offset 16; a ground skill is aimed at a place and carries -1
            // there.
            EXPECT_EQ(target, row.skill == 1004 ? -1 : 10001);
        }
    }
    // Within the target's radius though beyond Distance.
    clock.Advance(5000);
    net.sent.clear();
    main->SetCurrentSkill(1002);
    main->state = STATE_STAND;
    // At 7.0 the wolf is beyond the 6 that stopped the standing cast in the first row, but inside
    // its radius of 8, and that is enough.
    wolf->radius = 8.0f;
    wolf->SetPosition(0.0f, 7.0f);
    main->pendingSkillBarRequest = 1;
    main->UpdatePendingCast();
    EXPECT_EQ(net.sent.size(), 1u);
}

}  // namespace
