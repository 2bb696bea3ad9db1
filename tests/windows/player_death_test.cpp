/*
 * Checks what a player's death does beyond the player's own state: map markers, a running trade
 * and the request that closes a stall. The fixture sets all of these up before each test, so a
 * test only adds markers, calls Die() and reads back both maps, both trade sides, the offered
 * sword's slot and the captured messages. The main player's death must send one request, while
 * another player's death must send none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "windows/possessions_fixture.h"
#include "windows/status/min_map.h"
#include "windows/status/world_map_set_ui.h"
#include "world/player.h"

namespace {

using possessionstest::kSword;

// Deaths with the maps made, the requests captured, a trade running and the stall open.
class PlayerDeathTest : public possessionstest::PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        g_pNetClient = &net_;
        CMinMap::GetInstance();
        CWorldMapSetUI::GetInstance();
        main->faction = 1;
        other->faction = 2;
        main->trade.SetPartner(other);
        other->trade.SetPartner(main);
        const ItemRecord sword = Item(kSword);
        main->PutBagItem(0, 0, &sword);
        // The slot given to the trade is the one both tests expect to be ITEM_FREE after the
        // death, so the sword must be in the bag first.
        main->trade.PutItem(main->GetBagItem(0, 0), 0);
        main->stall.open = 1;
        other->stall.open = 1;
    }
    void TearDown() override {
        CMinMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
        g_pNetClient = nullptr;
        PossessionsTest::TearDown();
    }
    // True when either map holds the marker, so a false result proves that both have dropped it.
    static bool HasMarker(MapMarkers::Kind kind, int32_t id) {
        return CMinMap::GetInstance()->FindMarker(kind, id) != nullptr ||
               CWorldMapSetUI::GetInstance()->FindMarker(kind, id) != nullptr;
    }

    FakeNetClient net_;
};

TEST_F(PlayerDeathTest, TheMainPlayersDeathCancelsTheTradeAndClosesItsStall) {
    for (MapMarkers* map : {static_cast<MapMarkers*>(CMinMap::GetInstance()),
                            static_cast<MapMarkers*>(CWorldMapSetUI::GetInstance())})
        map->AddSameCampPlayerMarker(main);
    EXPECT_TRUE(main->Die());
    EXPECT_FALSE(HasMarker(MapMarkers::kSameCampPlayer, 7));
    EXPECT_FALSE(main->trade.HasPartner());
    EXPECT_FALSE(other->trade.HasPartner());
    EXPECT_EQ(main->GetBagItem(0, 0)->state, ITEM_FREE);
    EXPECT_EQ(main->state, STATE_DEAD);
    EXPECT_EQ(main->hp, 0);

    // These are ASSERTs because the reads below index into the message. Its 108 bytes are a 2-byte
    // size, a 2-byte type, a 4-byte owner id and 100 bytes that must be zero.
    ASSERT_EQ(net_.sent.size(), 1u);
    const std::vector<unsigned char>& bytes = net_.sent[0];
    ASSERT_EQ(bytes.size(), 108u);
    uint16_t size = 0, type = 0;
    int32_t owner = 0;
    std::memcpy(&size, &bytes[0], 2);
    std::memcpy(&type, &bytes[2], 2);
    std::memcpy(&owner, &bytes[4], 4);
    EXPECT_EQ(size, 108);
    EXPECT_EQ(type, 10052);
    EXPECT_EQ(owner, 7);
    for (size_t i = 8; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(PlayerDeathTest, AnotherPlayersDeathTakesItsMarkerAndTradeButNoStallRequest) {
    for (MapMarkers* map : {static_cast<MapMarkers*>(CMinMap::GetInstance()),
                            static_cast<MapMarkers*>(CWorldMapSetUI::GetInstance())}) {
        map->AddOtherCampPlayerMarker(other);
        map->AddSameCampPlayerMarker(other);
    }
    EXPECT_TRUE(other->Die());
    EXPECT_FALSE(HasMarker(MapMarkers::kOtherCampPlayer, 300));
    EXPECT_FALSE(HasMarker(MapMarkers::kSameCampPlayer, 300)) << "both camps' markers go";
    EXPECT_FALSE(main->trade.HasPartner());
    EXPECT_EQ(main->GetBagItem(0, 0)->state, ITEM_FREE);
    EXPECT_TRUE(net_.sent.empty()) << "the close would name the main player's stall";
}

}  // namespace
