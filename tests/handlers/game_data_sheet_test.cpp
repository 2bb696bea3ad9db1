/*
 * Checks that a data synchronisation message fills the sheet values of the player it names.
 * GameDataWithSheet has the peer build the message and then writes a known value at each field's
 * offset; the test hands those bytes to OnSynGameData and reads the fields back from the player.
 * Both players are put in the main module's registry, and TearDown clears that global state for
 * the next test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "handlers/game_data_case.h"
#include "peer/skill_messages.h"
#include "platform/net/net_packet.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/player.h"

// The periodic data synchronisation brings a player's ranks and fighting values after its max HP
// and max MP, for the main player and for any other player it names; a monster has none.
namespace {

constexpr int32_t kMainId = 7;
constexpr int32_t kOtherId = 300;

// The type of the value decides how many bytes are written, hence the explicit int32_t{15} or
// uint16_t{2} below. The bytes are not extended, so offset plus size must lie within the message.
template <class T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::vector<uint8_t> GameDataWithSheet(int32_t id) {
    std::vector<uint8_t> bytes =
        peer::SynGameData({.id = static_cast<uint32_t>(id), .name = "Ann", .maxHp = 90});
    const int32_t fighting[] = {11, 12, 13, 14};
    // Lands at 132, 136, 140 and 144. The values differ so that two swapped fields would show.
    for (size_t i = 0; i < 4; ++i) Put(bytes, 132 + 4 * i, fighting[i]);
    // 1.25, 0.5 and 0.75 are exact in binary, so the test can compare them with plain equality.
    Put(bytes, 148, 1.25f);
    Put(bytes, 152, int32_t{15});
    Put(bytes, 156, int32_t{16});
    Put(bytes, 160, int32_t{17});
    Put(bytes, 164, int32_t{18});
    Put(bytes, 168, 0.5f);
    Put(bytes, 172, 0.75f);
    Put(bytes, 176, int32_t{19});
    Put(bytes, 180, int32_t{2000});
    // The fields narrow from here: four of two bytes at 184 to 190, then a single byte at 192.
    Put(bytes, 184, uint16_t{2});
    Put(bytes, 186, uint16_t{300});
    Put(bytes, 188, uint16_t{400});
    Put(bytes, 190, uint16_t{50});
    Put(bytes, 192, uint8_t{6});
    return bytes;
}

class GameDataSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneRegistry& registry = GetMainModuleState().registry;
        MainPlayer = registry.AddPlayer(kMainId, "Hero", 0.0f, 0.0f, 1);
        other = registry.AddPlayer(kOtherId, "Ann", 3.0f, 0.0f, 0);
        g_nCurModuleID = MODULE_MAIN;
    }
    void TearDown() override {
        // Releases the players, so MainPlayer is reset right after and must not be used in
        // between.
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_nCurModuleID = MODULE_NULL;
    }
    CPlayer* other = nullptr;
};

TEST_F(GameDataSheetTest, EveryNamedPlayerTakesItsRanksAndFightingValues) {
    for (CPlayer* player : {other, MainPlayer}) {
        SCOPED_TRACE(player->GetID());
        const std::vector<uint8_t> bytes = GameDataWithSheet(player->GetID());
        OnSynGameData(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        const PlayerSheetValues& v = player->sheetValues;
        EXPECT_EQ(player->maxHp, 90);
        EXPECT_EQ(v.attack, 11);
        EXPECT_EQ(v.defence, 12);
        EXPECT_EQ(v.magicAttack, 13);
        EXPECT_EQ(v.magicDefence, 14);
        EXPECT_EQ(v.healing, 1.25f);
        EXPECT_EQ(v.hit, 15);
        EXPECT_EQ(v.dodge, 16);
        EXPECT_EQ(v.critBonus, 17);
        EXPECT_EQ(v.critDefence, 18);
        EXPECT_EQ(v.physicalBonus, 0.5f);
        EXPECT_EQ(v.magicBonus, 0.75f);
        EXPECT_EQ(v.absorption, 19);
        EXPECT_EQ(v.contribution, 2000);
        EXPECT_EQ(v.belief, 2);
        EXPECT_EQ(v.popularity, 300);
        EXPECT_EQ(v.credit, 400);
        EXPECT_EQ(v.unionValue, 50);
        EXPECT_EQ(v.knightRank, 6);
    }
}

}  // namespace
