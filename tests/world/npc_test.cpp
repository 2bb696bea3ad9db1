/*
 * Builds NPCs in a scene and checks how they are made, pooled, marked, drawn and stocked with
 * goods. The NpcTest cases create NPCs through the scene module, change their fields or the main
 * player's quest list by hand, then read back scene nodes, fonts and recorded draws. The goods
 * cases need no scene: Goods() lays out server bytes, Page() hands them to CNPC::SetTradeItems,
 * and Sizes() shows which pages were taken. Quest records and the item table are singletons, so
 * the teardowns put them back for the next test.
 */
#include "world/npc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "sbase/data_root.h"
#include "state/scene_registry.h"
#include "ui/recording_font.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "world/creature_fixture.h"
#include "world/player.h"

namespace {

class NpcTest : public creaturetest::CreatureTest {
protected:
    // The quest records belong to the QuestManager singleton, so the offered flags and ids that
    // the marks test writes would reach later tests unless they are reset here.
    void TearDown() override {
        for (int quest : {5, 6, 7}) QuestManager::Instance()->GetQuest(quest)->Reset();
        CreatureTest::TearDown();
    }
    CNPC* Create(const char* kind, int32_t id, float x = 0.0f, float z = 0.0f) {
        return CreateNPC(kind, module(), id, x, z);
    }
    // The entry points at the shared quest record rather than holding a copy, and goes straight
    // into the list, with none of the checks an accepted quest would meet.
    void Take(int32_t quest, int32_t state) {
        QuestEntry entry;
        entry.record = QuestManager::Instance()->GetQuest(quest);
        entry.state = state;
        main->quests.push_back(entry);
    }
    // Which of the three marks show, as "1" to "3"; empty for none.
    static std::string Marks(const CNPC* npc) {
        // Mark index 0 reads as "1", so nodes 0 and 2 visible together would give "13". Comparing
        // the whole string also catches a mark that should have been hidden.
        std::string shown;
        for (int mark = 0; mark < CNPC::kMarks; ++mark)
            if (npc->GetMarkNode(mark)->is_visible()) shown += std::to_string(mark + 1);
        return shown;
    }
};

TEST_F(NpcTest, MeshNameChoosesAMeshOrAnAvatar) {
    CNPC* smith = Create("npc_smith", 5001, 2.0f, 3.0f);
    CNPC* guard = Create("npc_guard", 5002);
    CNPC* captain = Create("npc_captain", 5003);
    ASSERT_NE(smith, nullptr);
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(smith->avatar, 0);
    // The two avatar NPCs differ only in the case of the word noted here, and both spellings must
    // choose the avatar branch.
    EXPECT_EQ(guard->avatar, 1) << "null";
    EXPECT_EQ(captain->avatar, 1) << "Null";
    EXPECT_EQ(smith->kind, OBJECT_NPC);
    ASSERT_NE(smith->GetModel().entity, nullptr);
    EXPECT_EQ(smith->GetModel().entity->get_mesh()->get_name(), "./Monster/npc_smith.tms");
    EXPECT_EQ(smith->GetModel().entity->get_render_pass(), smith->GetModel().pass.get());
    EXPECT_EQ(smith->GetModel().skin, nullptr);
    ASSERT_NE(guard->GetModel().entity, nullptr);
    EXPECT_NE(guard->GetModel().skin, nullptr) << "assembled like a player";
    EXPECT_NE(guard->GetSecondModel().entity, nullptr);
    EXPECT_EQ(guard->GetName(), "\xCE\xC0\xB1\xF8");
    EXPECT_FLOAT_EQ(smith->shadowScale, 1.2f);
    EXPECT_EQ(smith->sex, 1);
    EXPECT_EQ(module().registry.Npcs().size(), 3u);
    EXPECT_EQ(g_nNpcCount, 3);
    v3d::Vector3 mark;
    // The mark node takes x and z from the creation position (2, 3) and hangs 2.2 above the
    // ground.
    smith->GetMarkNode(2)->get_own_position(mark);
    EXPECT_FLOAT_EQ(mark.x, 2.0f);
    EXPECT_FLOAT_EQ(mark.y, 2.2f);
    EXPECT_FLOAT_EQ(mark.z, 3.0f);
    EXPECT_TRUE(boxes.boxes.empty());

    // A failed creation must leave nothing behind: the registry still holds the three NPCs made
    // above.
    EXPECT_EQ(Create("npc_nobody", 5004), nullptr);
    EXPECT_EQ(module().registry.Npcs().size(), 3u);
}

TEST_F(NpcTest, PooledNpcsServeOnlyTheirSexAndKind) {
    CNPC* guard = Create("npc_guard", 5002);
    // These three fields are set so that the removal has something to clear. Otherwise the next
    // NPC to use the object would inherit the guard's quests, goods and flag.
    guard->offeredQuests[0] = 5;
    guard->goods.emplace_back();
    guard->flag = 3;
    ASSERT_EQ(module().registry.RemoveNPC(5002), 1);
    // Reading through the old pointer works because a removed NPC goes to a pool instead of being
    // deleted.
    EXPECT_EQ(guard->offeredQuests[0], -1);
    EXPECT_TRUE(guard->goods.empty());
    EXPECT_EQ(guard->flag, 0);

    // Only the guard is in the pool now, so a different pointer proves that the smith was newly
    // made.
    CNPC* smith = Create("npc_smith", 5001);
    EXPECT_NE(smith, guard) << "a mesh NPC never takes an avatar NPC's place";
    CNPC* captain = Create("npc_captain", 5003);
    EXPECT_EQ(captain, guard);
    EXPECT_EQ(captain->GetID(), 5003);
    // A reused NPC has to be visible again, whatever state its node was left in.
    EXPECT_EQ(captain->GetModel().node->is_visible(), 1);

    // With the smith back in the pool, the elder, another mesh NPC, must receive that same object.
    ASSERT_EQ(module().registry.RemoveNPC(5001), 1);
    EXPECT_EQ(Create("npc_elder", 5005), smith);
}

TEST_F(NpcTest, QuestMarksFollowTheMainPlayersQuestList) {
    CNPC* smith = Create("npc_smith", 5001);
    QuestManager* quests = QuestManager::Instance();
    smith->offeredQuests[0] = 5;
    smith->finishQuests[0] = 6;
    smith->finishQuests[1] = 7;
    smith->RefreshQuestMarks();
    EXPECT_EQ(Marks(smith), "") << "nothing offered, nothing in the list";

    // The flag and ids are set only after the first check, so the same quest slots go from showing
    // nothing to showing marks.
    quests->GetQuest(5)->offered = 1;
    quests->GetQuest(5)->questId = 5;
    quests->GetQuest(6)->questId = 6;
    quests->GetQuest(7)->questId = 7;
    struct Case {
        int32_t offered;
        int32_t state6;
        int32_t state7;
        const char* marks;
    };
    // An offered quest shows mark 2 and wins over a finish quest: {5, 3, 0} gives "2", while {-1,
    // 3, 0} gives "1". State 4 gives mark 3. In {-1, 5, 3} quest 6 at state 5 gives no mark, so
    // quest 7 at state 3 decides and gives "1". An offered number of -1 or 2000 shows nothing.
    const Case cases[] = {
        {5, 0, 0, "2"},  {-1, 0, 0, ""},  {2000, 0, 0, ""}, {5, 3, 0, "2"},
        {-1, 3, 0, "1"}, {-1, 4, 0, "3"}, {-1, 5, 3, "1"},  {-1, 4, 2, "3"},
    };
    for (const Case& c : cases) {
        smith->offeredQuests[0] = c.offered;
        main->quests.clear();
        // State 0 stands for a quest that is not in the player's list at all, so no entry is made
        // for it.
        if (c.state6 != 0) Take(6, c.state6);
        if (c.state7 != 0) Take(7, c.state7);
        smith->RefreshQuestMarks();
        EXPECT_EQ(Marks(smith), c.marks) << c.offered << " " << c.state6 << " " << c.state7;
    }
    main->quests.clear();
    smith->offeredQuests[0] = 5;
    // State 4 would bring up mark 3 for a finish quest, but 5 is only among the offered ones, so
    // being in the list just takes mark 2 away.
    Take(5, 4);
    smith->RefreshQuestMarks();
    EXPECT_EQ(Marks(smith), "") << "an offered quest the player has taken";
    main->quests.clear();
}

TEST_F(NpcTest, DrawnUpTo25WithItsName) {
    // The limit includes 25 itself: at 25.0 the NPC is drawn, at 25.01 it is not.
    CNPC* smith = Create("npc_smith", 5001, 0.0f, 25.0f);
    g_nPlayerCount = 1;
    smith->Render();
    EXPECT_EQ(smith->GetModel().node->is_visible(), 1);
    EXPECT_EQ(smith->GetShadowNode()->is_visible(), 1);
    ASSERT_EQ(neutralFont->drawn.size(), 1u);
    EXPECT_EQ(neutralFont->drawn[0].text, L"\x94C1\x5320");
    // With 50 players counted the shadow is dropped, though the NPC is still within range.
    g_nPlayerCount = 50;
    smith->Render();
    EXPECT_EQ(smith->GetShadowNode()->is_visible(), 0);
    smith->SetPosition(0.0f, 25.01f);
    smith->Render();
    EXPECT_EQ(smith->GetModel().node->is_visible(), 0);
    EXPECT_EQ(smith->GetShadowNode()->is_visible(), 0);
    // The font keeps adding up over the renders: one name from each of the first two, none from
    // the third, which was out of range.
    EXPECT_EQ(neutralFont->drawn.size(), 2u);
}

// A mesh NPC's rigid mesh on its pass that asks for the skinning shader still reaches the
// screen, solid, where the NPC stands.
TEST_F(NpcTest, AMeshNpcsBodyIsDrawnWhereItStands) {
    CNPC* smith = Create("npc_smith", 5001, -2.0f, 4.0f);
    const uint32_t pieces = smith->GetModel().entity->get_mesh()->get_submesh_count();
    ASSERT_GT(pieces, 0u);
    smith->Render();
    const TextureDraws frame = DrawFrame("./Monster/npc_smith.rvo");
    // One draw per submesh: fewer would mean a piece was lost, more that one was drawn twice.
    ASSERT_EQ(frame.draws.size(), pieces);
    for (const testsupport::RecordedDraw& draw : frame.draws) {
        EXPECT_FALSE(draw.shader);
        EXPECT_TRUE(draw.Passes(frame.leastAlpha)) << "alpha " << frame.leastAlpha;
        EXPECT_EQ(draw.blending, 0u);
        // Row 3 of the world matrix holds the translation, x in column 0 and z in column 2. The
        // tolerance of 1 leaves room for pieces set off from the NPC's origin.
        EXPECT_NEAR(draw.world.m[3][0], -2.0f, 1.0f);
        EXPECT_NEAR(draw.world.m[3][2], 4.0f, 1.0f);
    }
}

// Goods entries as the server writes them: item id, append level, level, bind, count, the
// tab's title key, three currencies, three prices and their number.
std::vector<uint8_t> Goods(int count, uint8_t priceCount = 2) {
    // An entry takes 28 bytes. Byte 6 and bytes 25 to 27 are not written and stay zero.
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 28);
    for (int i = 0; i < count; ++i) {
        uint8_t* entry = bytes.data() + i * 28;
        // Ids cycle through 1001 to 1003 while the first price grows by one per entry, so entry 1
        // has id 1002 and price 101.
        const int32_t id = 1001 + i % 3;
        const int32_t prices[3] = {100 + i, 7, 9};
        std::memcpy(entry, &id, 4);
        entry[4] = 2;
        entry[5] = 3;
        entry[7] = 5;
        entry[8] = 41;
        entry[9] = 2;
        entry[10] = 3;
        entry[11] = 1;
        std::memcpy(entry + 12, prices, 12);
        entry[24] = priceCount;
    }
    return bytes;
}

// Runs without engine or scene: a plain CNPC member receives the pages and only the item table is
// loaded. The localization root has to be set before Load, which reads its data from there.
class NpcGoodsTest : public testing::Test {
protected:
    void SetUp() override {
        sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
        testing::internal::CaptureStdout();
        ItemManager::Instance()->Load();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { ItemManager::Release(); }
    void Page(int8_t page, int8_t count, const std::vector<uint8_t>& bytes) {
        // The byte size comes from the vector and the count from the caller, so a test can make
        // the two disagree.
        CNPC::SetTradeItems(&npc, bytes.data(), bytes.size(), page, count);
    }
    std::vector<size_t> Sizes() const {
        std::vector<size_t> sizes;
        for (const ItemVector& page : npc.goods) sizes.push_back(page.size());
        return sizes;
    }

    CNPC npc;
};

TEST_F(NpcGoodsTest, PagesComeInOrderAndPageZeroStartsAgain) {
    Page(0, 2, Goods(2));
    ASSERT_EQ(Sizes(), (std::vector<size_t>{2}));
    const ItemRecord& first = npc.goods[0][1];
    ASSERT_NE(first.base, nullptr);
    EXPECT_EQ(first.base, ItemManager::Instance()->FindItemBase(1002));
    EXPECT_EQ(first.level, 3);
    EXPECT_EQ(first.appendLevel, 2);
    EXPECT_EQ(first.count, 5);
    EXPECT_EQ(first.shopPageKey, 41);
    EXPECT_EQ(first.shopPriceCount, 2);
    EXPECT_EQ(first.shopPriceKinds[0], 2);
    EXPECT_EQ(first.shopPrices[0], 101);
    EXPECT_EQ(first.shopPrices[1], 7);
    // The bytes do carry a third price, 9, but the entry counts only two.
    EXPECT_EQ(first.shopPrices[2], 0) << "only the components counted";

    // 32 entries is the largest page taken here; 33 is refused below. The empty page 2 still takes
    // its place, which lets page 3 follow.
    Page(1, 32, Goods(32));
    Page(2, 0, {});
    Page(3, 1, Goods(1, 4));
    ASSERT_EQ(Sizes(), (std::vector<size_t>{2, 32, 0, 1}));
    EXPECT_EQ(npc.goods[3][0].shopPriceCount, 0) << "more than three components give none";
    EXPECT_EQ(npc.goods[3][0].shopPrices[0], 0);

    struct Case {
        int8_t page;
        int8_t count;
        size_t entries;
    };
    // Page 4 would be next in order, yet it is refused, so four pages are the most. Page 3 is
    // refused because it has already come. The other rows give a negative page, 33 entries, a
    // count of -1, and a count of 3 with bytes for only 2.
    const Case refused[] = {{4, 1, 1}, {-1, 1, 1}, {1, 33, 33}, {1, -1, 1}, {1, 3, 2}, {3, 1, 1}};
    for (const Case& c : refused) {
        Page(c.page, c.count, Goods(static_cast<int>(c.entries)));
        EXPECT_EQ(Sizes(), (std::vector<size_t>{2, 32, 0, 1})) << int{c.page} << " " << int{c.count};
    }

    // Page 0 drops all four pages before it is stored, so page 2 straight afterwards would leave a
    // gap and is refused.
    Page(0, 1, Goods(1));
    EXPECT_EQ(Sizes(), (std::vector<size_t>{1}));
    Page(2, 1, Goods(1));
    EXPECT_EQ(Sizes(), (std::vector<size_t>{1})) << "page 1 has not come yet";
}

}  // namespace
