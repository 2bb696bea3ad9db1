// The world map as the player sees it, on the player's region with its icon and markers and on
// the overview with its region buttons, and the view settings panel, drawn through the engine on
// the OpenGL device.
#include <filesystem>

#include "platform/win/clock.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/status/godward_map.h"
#include "windows/status/world_map_set_ui.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

class GodwardMapScreenGl : public windowstest::ContentScreenGl {
protected:
    GodwardMapScreenGl() {
        // The map stands in the middle of the 1024 x 768 screen: its window reaches (785, 681).
        windowWidth = 800;
        windowHeight = 700;
    }
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::create_directory_symlink(
            std::filesystem::canonical(testsupport::ContentDir() / "Map"), directory.path() / "Map");
        clock.Set(1000);
        platform::SetClockSource(&clock);
        LoadMapNames();
        g_strRegionName = TextTable::Instance()->GetMessage("Athens");
        player.roleId = 1;
        player.mapId = 0;
        ASSERT_TRUE(player.SetPosition(20.0f, -40.0f));
        MainPlayer = &player;
        markers = CWorldMapSetUI::GetInstance();
        ASSERT_TRUE(markers->Load());
        map = CGodwardMap::GetInstance();
        ASSERT_TRUE(map->Init());
    }
    void TearDown() override {
        CGodwardMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
        MainPlayer = nullptr;
        g_strRegionName.clear();
        g_vecMapNames.clear();
        platform::SetClockSource(nullptr);
        windowstest::ContentScreenGl::TearDown();
    }
    // An object of the scene at (x, z) with a world-map marker of its kind.
    void Place(CGameObject& object, int32_t id, float x, float z) {
        object.SetID(id);
        object.position = v3d::Vector3(x, 0.0f, z);
    }

    platform::ManualClock clock;
    CPlayer player;
    CWorldMapSetUI* markers = nullptr;
    CGodwardMap* map = nullptr;
};

TEST_F(GodwardMapScreenGl, TheRegionShowsTheIconAndTheMarkers) {
    CGameObject npc, wolf, guard;
    Place(npc, 5001, 60.0f, 60.0f);
    Place(wolf, 3001, -80.0f, 20.0f);
    Place(guard, 3002, 100.0f, -120.0f);
    markers->AddNpcMarker(&npc);
    markers->AddMonsterMarker(&wolf);
    markers->AddOtherCampMonsterMarker(&guard);
    markers->MoveNpcMarker(&npc);
    markers->MoveMonsterMarker(&wolf);
    markers->MoveOtherCampMonsterMarker(&guard);
    map->Show(true);
    clock.Advance(200);  // the icon's second frame
    map->Update();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/world_map_region.png", Frame()));
}

TEST_F(GodwardMapScreenGl, TheOverviewShowsTheRegionButtons) {
    map->Show(true);
    map->Update();
    ClickElement("WorldBtn");
    ASSERT_TRUE(map->IsOverview());
    map->Update();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/world_map_overview.png", Frame()));
}

TEST_F(GodwardMapScreenGl, TheSettingsPanelShowsEachMapsBoxesAndClosesWithTheMap) {
    map->Show(true);
    map->Update();
    ClickElement("ViewSet");
    UI::IGUIElement* panel = gui->GetElementByName("ViewSetWin", false);
    ASSERT_TRUE(panel->visible);
    map->Show(false);
    EXPECT_FALSE(panel->visible) << "the map's settings close with the map";
    // The panel alone, for its picture.
    panel->SetVisible(true);
    panel->SetPosition(80.0f, 60.0f);
    panel->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/world_map_settings.png", Frame()));
}

}  // namespace
