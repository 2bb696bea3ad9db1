// Into the world as a player meets it: the listed role enters the game, the map loads and the
// avatar stands on it, and the server's moves to another map reload it and resume the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/loading_module.h"
#include "app/module_switch.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "login/login_module_manager.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "windows/status/level_exp.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put;
using e2e::Request;

constexpr int kEnterScene = 10007;
constexpr int kAppearanceShow = 10165;
// Long enough for an avatar to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;

class WorldRoadTest : public e2e::ClientFixture {
protected:
    // The ticket the client entered the world with, which it keeps for its scene entries.
    static std::string Ticket() {
        const char* kept = CLoginModuleManager::GetInstance()->loginTicket;
        return std::string(kept, strnlen(kept, sizeof CLoginModuleManager::loginTicket));
    }
    // Runs frames until the loading screen has come and gone `count` times.
    ::testing::AssertionResult WaitForMapChanges(int count) {
        int seen = 0;
        bool wasLoading = false;
        return WaitUntil("the map changes and the game screen after them", [&] {
            const bool loading = g_nCurModuleID == MODULE_LOADING;
            if (loading && !wasLoading) ++seen;
            wasLoading = loading;
            return seen == count && g_nCurModuleID == MODULE_MAIN;
        });
    }
    // The scene entry as its layout gives it: the id's low 16 bits at 4, the ticket at 6.
    Bytes SceneEntry(const std::string& ticket) const {
        Bytes entry = Request(kEnterScene, 32);
        const auto id = static_cast<uint32_t>(MainPlayer->GetID());
        entry[4] = static_cast<uint8_t>(id & 0xFF);
        entry[5] = static_cast<uint8_t>((id >> 8) & 0xFF);
        Put(entry, 6, ticket);
        return entry;
    }
    // The login stage's windows still shown, by name.
    std::vector<std::string> LoginWindowsShown() const {
        std::vector<std::string> shown;
        for (const char* name :
             {"LoginWin", "BillboardWin", "InterfaceWin", "WaitLoginBackground", "SelectServerBackground",
              "SelectServerWin", "SelectRoleBackground", "SelectRoleWin", "RoleCreateBackground",
              "RoleCreateWin", "RoleCreateShowWin"}) {
            UI::IGUIElement* window = Element(name);
            if (!window || window->visible) shown.emplace_back(name);
        }
        return shown;
    }
};

// The sample role on map 1: the server gets one scene entry and the appearance flag (no stylish
// item worn: shown), byte for byte, and the avatar stands in its armour under the camera.
TEST_F(WorldRoadTest, TheRoleEntersMapOneAndStandsThere) {
    peer::PeerSettings settings = PeerDefaults();
    settings.mapIndex = 1;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    const std::string ticket = Ticket();
    ASSERT_EQ(ticket.size(), 24u);
    ASSERT_NE(MainPlayer, nullptr);
    EXPECT_EQ(g_nLoadedMapIndex, 1);
    EXPECT_EQ(LoginWindowsShown(), std::vector<std::string>{});
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/world_map1.png", Capture(), 8));

    ASSERT_TRUE(WaitUntil("the scene entry and the appearance flag",
                          [&] { return SceneEntries() == 1 && AppearanceFlags() == 1; }));

    Bytes flag = Request(kAppearanceShow, 12);
    flag[8] = 1;
    const std::vector<std::string> expected = {GameLine(SceneEntry(ticket)), GameLine(flag)};
    std::vector<std::string> sent = OfTypes(Records(), {kEnterScene, kAppearanceShow});
    std::sort(sent.begin(), sent.end());
    std::vector<std::string> wanted = expected;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(sent, wanted);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The server moves the player to map 0, then to map 0 again: the first move reloads, the second
// does not, each ends in a scene entry with its appearance flag, and the game module is entered
// only the first time (the experience bar that entering sets keeps what it was given later).
TEST_F(WorldRoadTest, SceneChangesReloadAnotherMapAndResumeWithoutEnteringAgain) {
    peer::PeerSettings settings = PeerDefaults();
    settings.mapIndex = 1;
    settings.sceneChanges = {0, 0};
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    const std::string ticket = Ticket();
    ASSERT_TRUE(CLevelExp::HasInstance());
    EXPECT_EQ(CLevelExp::GetInstance()->GetNextExp(), static_cast<uint32_t>(MainPlayer->nextExperience));
    CLevelExp::GetInstance()->SetExp(4242, 4343);

    ASSERT_TRUE(WaitForMapChanges(2));
    EXPECT_EQ(g_nLoadedMapIndex, 0);
    EXPECT_EQ(MainPlayer->mapId, 0);
    EXPECT_EQ(CLevelExp::GetInstance()->GetExp(), 4242u) << "entered again";
    EXPECT_EQ(LoginWindowsShown(), std::vector<std::string>{}) << "the moves bring no login window back";
    Frames(kFadeInFrames);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/world_map0.png", Capture(), 8));

    ASSERT_TRUE(WaitUntil("the third scene entry and appearance flag",
                          [&] { return SceneEntries() == 3 && AppearanceFlags() == 3; }));
    const std::string entry = GameLine(SceneEntry(ticket));
    EXPECT_EQ(OfTypes(Records(), {kEnterScene}), (std::vector<std::string>{entry, entry, entry}));
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
