/*
 * Checks the altar lookup that scripts use against a local player installed as the global main
 * player. The same piece is asked before the player has a guild, then with two guild altars and
 * two offerings, and last with no main player.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/game_script_pieces.h"
#include "state/scene_registry.h"
#include "ui/script_game.h"
#include "world/player.h"

namespace {

// What the scripts' GetAltarInfo reads: the main player's guild altars by index, each with the
// player's own offerings to it.
TEST(GuildAltarsPieceTest, AnAltarCarriesTheGuildsValueAndThePlayersOwn) {
    UI::IScriptGuildAltars* piece = GuildAltarsScriptPiece();
    UI::ScriptAltar altar;
    CPlayer hero;
    MainPlayer = &hero;
    EXPECT_FALSE(piece->GetAltar(0, altar)) << "no guild";

    hero.consortia = std::make_unique<Consortia>();
    hero.consortia->altars = {{3, 40}, {5, 7}};
    // Offerings join altars by id, not by position: id 5 gives 2 to the altar at index 1, id 3 has
    // none and reads 0, and id 9 matches no guild altar.
    const AltarValue offerings[] = {{5, 2}, {9, 1}};
    hero.SetAltarInfo(offerings);

    ASSERT_TRUE(piece->GetAltar(0, altar));
    EXPECT_EQ(altar.altarId, 3);
    EXPECT_EQ(altar.guildValue, 40);
    EXPECT_EQ(altar.playerValue, 0);
    ASSERT_TRUE(piece->GetAltar(1, altar));
    EXPECT_EQ(altar.altarId, 5);
    EXPECT_EQ(altar.guildValue, 7);
    EXPECT_EQ(altar.playerValue, 2);
    EXPECT_FALSE(piece->GetAltar(2, altar));
    EXPECT_FALSE(piece->GetAltar(-1, altar));

    MainPlayer = nullptr;
    EXPECT_FALSE(piece->GetAltar(0, altar));
}

}  // namespace
