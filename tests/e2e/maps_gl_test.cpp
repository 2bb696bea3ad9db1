// The map windows as a player meets them: the mini map shows the server's objects round the
// player and the ping's round trip, M opens the world map, whose settings panel chooses the
// markers and keeps them over a restart, a click on the world map or on a destination of the
// path-seeking list walks the player there with every reported step passing the server's checks,
// and a move to another map offers that map's destinations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loading_module.h"
#include "app/main_module.h"
#include "app/module_switch.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/object_messages.h"
#include "peer/walk_checker.h"
#include "state/client_config.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_window.h"
#include "windows/items/mall.h"
#include "windows/services/suspend_win.h"
#include "windows/status/auto_seek_way_ui.h"
#include "windows/status/godward_map.h"
#include "windows/status/godward_points.h"
#include "windows/status/min_map.h"
#include "windows/status/world_map_set_ui.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::kWalkStep;
using e2e::OfTypes;
using e2e::Put32;
using e2e::PutFloat;
using e2e::Request;

constexpr uint16_t kPing = 10012;
constexpr int32_t kWalking = 2;
// A walk across a few cells of the map takes a few seconds of client time.
constexpr int kWalkFrames = 1200;
// A walk ends on the centre of the goal's cell of the path grid, 4 units wide.
constexpr float kCellReach = 3.0f;

class MapsTest : public e2e::ClientFixture {
protected:
    // Map 1 with the player's steps checked on the map's own walk grid.
    peer::PeerSettings Settings() const {
        peer::PeerSettings settings = PeerDefaults();
        settings.mapIndex = 1;
        settings.walkMapFile = (testsupport::ContentDir() / "Map/Sparta.hmp").string();
        return settings;
    }
    // The same with the objects of every marker kind round the player, a team member on this
    // map and one on the next, and a monster that leaves and comes back under its id.
    peer::PeerSettings MarkedSettings() const {
        peer::PeerSettings settings = Settings();
        settings.objects = peer::ObjectsScenario{"wolf", "wolf", "npc_smith"};
        settings.mapMarkers = true;
        return settings;
    }
    static const MapMarkers::Marker* MiniMarker(MapMarkers::Kind kind, uint32_t id) {
        CMinMap* mini = CMinMap::Find();
        return mini ? mini->FindMarker(kind, static_cast<int32_t>(id)) : nullptr;
    }
    // M, then the world map's "ViewSet" button: the settings panel opens over the world map.
    void OpenTheSettingsPanel() {
        Press(SDLK_m);
        ASSERT_TRUE(
            WaitUntil("the world map", [] { return CGodwardMap::Find() && CGodwardMap::Find()->IsShown(); }));
        Click(Element("ViewSet"));
        ASSERT_TRUE(WaitUntil("the settings panel", [&] { return Shown(Element("ViewSetWin")); }));
    }
    static UI::GUIListBox* Destinations() {
        CAutoSeekWayUI* seek = CAutoSeekWayUI::Find();
        return seek ? seek->GetList() : nullptr;
    }
    // The names the list offers, in the system code page.
    static std::vector<std::string> Offered() {
        std::vector<std::string> names;
        if (CAutoSeekWayUI* seek = CAutoSeekWayUI::Find())
            for (const auto& [row, place] : seek->GetDestinations()) names.push_back(place.name);
        return names;
    }
    // The last step the server received, as its record line; empty before any.
    std::string LastStep() const {
        const std::vector<std::string> steps = OfTypes(Records(), {kWalkStep});
        return steps.empty() ? std::string() : steps.back();
    }
    // The main player's step where it stands now, as its layout gives it, in `state`.
    std::string StepHere(int32_t state) const {
        Bytes step = Request(kWalkStep, 28);
        Put32(step, 4, static_cast<uint32_t>(MainPlayer->GetID()));
        step[8] = static_cast<uint8_t>(MainPlayer->mapId & 0xFF);
        step[9] = static_cast<uint8_t>(MainPlayer->mapId >> 8);
        PutFloat(step, 12, MainPlayer->GetPosition().x);
        PutFloat(step, 16, MainPlayer->GetPosition().z);
        PutFloat(step, 20, MainPlayer->heading);
        Put32(step, 24, static_cast<uint32_t>(state));
        return GameLine(step);
    }
    // Waits until the player stands in the cell of (x, z) and the server got its standing
    // step; every step passed the server's checks, and the last one is where the player stands.
    void ExpectWalkedTo(float x, float z) {
        ASSERT_TRUE(WaitUntil(
            "the player standing at the destination, its standing step received",
            [&] {
                return MainPlayer->state == STATE_STAND &&
                       GroundDistance(MainPlayer->GetPosition(), x, z) < kCellReach &&
                       LastReportedState() >= 0 && LastReportedState() != kWalking;
            },
            kWalkFrames));
        peer::WalkChecker* checks = StepChecks();
        ASSERT_NE(checks, nullptr) << "the peer could not read the walk map";
        EXPECT_GT(checks->Steps(), 1);
        checks->Finish();
        EXPECT_EQ(checks->Failures(), std::vector<std::string>{});
        EXPECT_EQ(LastStep(), StepHere(LastReportedState()));
    }
};

// Camp 0 on map 1 is offered the two destinations of its section; the first, clicked, walks the
// player to (8, 8) with every step the server checks passing.
TEST_F(MapsTest, ADestinationClickedWalksThePlayerThere) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(Settings()));
    ASSERT_NE(MainPlayer, nullptr);
    ASSERT_NE(Destinations(), nullptr);
    EXPECT_EQ(Offered(), (std::vector<std::string>{"\xb3\xc7\xc3\xc5", "\xce\xf7\xb1\xb1\xbd\xc7"}));
    UI::IGUIElement* open = Element("AutoWayBtn");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(Shown(open));
    Click(open);
    ASSERT_TRUE(Shown(Destinations()));
    Click(Destinations()->GetItem(0));
    EXPECT_FALSE(Shown(Destinations())) << "a choice closes the list";
    ASSERT_NO_FATAL_FAILURE(ExpectWalkedTo(8.0f, 8.0f));
    EXPECT_TRUE(boxes.boxes.empty());
}

// The server moves the player to map 0: the list offers that map's destinations instead.
TEST_F(MapsTest, AMoveToAnotherMapOffersItsDestinations) {
    peer::PeerSettings settings = Settings();
    settings.walkMapFile.clear();
    settings.sceneChanges = {0};
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_TRUE(WaitUntil("the player on map 0", [] {
        return g_nCurModuleID == MODULE_MAIN && MainPlayer && MainPlayer->mapId == 0 &&
               g_nLoadedMapIndex == 0;
    }));
    EXPECT_EQ(Offered(), (std::vector<std::string>{"\xc9\xf1\xb5\xee\xc7\xb0", "\xb6\xab\xc4\xcf\xbd\xc7",
                                                   "\xb9\xe3\xb3\xa1"}));
    EXPECT_EQ(Destinations()->GetItemCount(), 3);
}

// The mini map shows the server's objects: with its neutral-monster box checked in the settings
// panel, the monster at (0, 10) from the player is drawn at (86, 102); the leavers have no
// marker and the monster that came back under its id has a fresh one. The net speed names the
// ping's round trip, every ping the server got is the 4-byte request. A click on the world map
// walks the player there with every step passing the server's checks.
TEST_F(MapsTest, TheMiniMapShowsTheObjectsAndThePingAndTheWorldMapWalksThePlayer) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(MarkedSettings()));
    ASSERT_NE(CMinMap::Find(), nullptr);
    ASSERT_NE(StepChecks(), nullptr) << "the peer could not read the walk map";
    ASSERT_TRUE(WaitUntil("the announced objects' markers", [] {
        return MiniMarker(MapMarkers::kNpc, peer::kMarkerObjects[0].id) &&
               MiniMarker(MapMarkers::kOtherCampMonster, peer::kMarkerObjects[5].id);
    }));

    ASSERT_NO_FATAL_FAILURE(OpenTheSettingsPanel());
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/maps_world_map.png", Capture(), 8));
    Click(Element("MosterMinCheck"));
    const uint32_t monster = peer::kMarkerObjects[3].id;
    ASSERT_EQ(peer::kMarkerObjects[3].dz, 10.0f);
    ASSERT_TRUE(WaitUntil("the neutral monster's marker shown on the mini map", [&] {
        const MapMarkers::Marker* marker = MiniMarker(MapMarkers::kMonster, monster);
        return marker && marker->shown;
    }));
    EXPECT_EQ(MiniMarker(MapMarkers::kMonster, monster)->centre, (MapPoint{86, 102}));
    for (uint32_t leaver : peer::kScenarioLeaverIds)
        for (int kind = 0; kind < MapMarkers::kKinds; ++kind)
            EXPECT_EQ(MiniMarker(static_cast<MapMarkers::Kind>(kind), leaver), nullptr) << leaver;

    // The pings go on every 2.5 s, each answered at once.
    ASSERT_TRUE(WaitUntil("a ping answered", [] { return CMinMap::Find()->GetPingTime() > 0; }));
    Hover(Element("NetStatusText"));
    const std::wstring shown = CSuspendWin::Find()->GetText()->GetText();
    EXPECT_NE(shown.find(L":" + std::to_wstring(CMinMap::Find()->GetPingTime()) + L" "), std::wstring::npos);
    const std::vector<std::string> pings = OfTypes(Records(), {kPing});
    ASSERT_FALSE(pings.empty());
    const std::string ping = GameLine(Request(kPing, 4));
    EXPECT_EQ(pings, std::vector<std::string>(pings.size(), ping));

    // The settings panel closed, a point of the world map north-west of the player clicked.
    Click(Element("ViewSet"));
    const UI::GUIRect picture = CGodwardMap::Find()->PictureFrame()->GetAbsoluteRect();
    int atX = -1, atY = -1;
    GodwardWorldPoint goal;
    for (int y = static_cast<int>(picture.top); y < static_cast<int>(picture.bottom) && atX < 0; ++y)
        for (int x = static_cast<int>(picture.left); x < static_cast<int>(picture.right) && atX < 0; ++x) {
            const GodwardWorldPoint point = GodwardScreenToWorld(x, y, picture.left, picture.top);
            if (point.counts && point.x <= -5 && point.x >= -8 && point.z >= 5 && point.z <= 8) {
                atX = x;
                atY = y;
                goal = point;
            }
        }
    ASSERT_GE(atX, 0) << "no point of the picture lies near (-6, 6)";
    ClickAt(static_cast<int>(atX / g_fMouseScaleX), static_cast<int>(atY / g_fMouseScaleY));
    ASSERT_NO_FATAL_FAILURE(ExpectWalkedTo(static_cast<float>(goal.x), static_cast<float>(goal.z)));

    Press(SDLK_m);
    ASSERT_TRUE(WaitUntil("the world map closed", [] { return !CGodwardMap::Find()->IsShown(); }));
    Frames(120);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/maps_mini_map.png", Capture(), 8));
    EXPECT_TRUE(boxes.boxes.empty());
}

// The world map's player arrow shows only with the map, and a window opened after the map covers
// it as it covers the map.
TEST_F(MapsTest, TheArrowShowsWithTheMapOnlyAndAWindowOpenedAfterTheMapCoversIt) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(PeerDefaults()));
    CGodwardMap* map = CGodwardMap::Find();
    const UI::GUIWindow* arrow = map->PlayerIcon().GetWindow();
    ASSERT_NE(arrow, nullptr);
    Frames(5);
    EXPECT_FALSE(Shown(arrow)) << "no arrow (over the portrait) before the map first opens";

    Press(SDLK_m);
    ASSERT_TRUE(map->IsShown());
    Frames(5);
    ASSERT_TRUE(Shown(arrow));
    CMall* mall = CMall::Find();
    mall->Show(true);
    Frames(5);
    const UI::GUIRect covered = mall->GetFrame()->GetAbsoluteRect();
    const UI::GUIRect at = arrow->GetAbsoluteRect();
    ASSERT_TRUE(at.left >= covered.left && at.right <= covered.right && at.top >= covered.top &&
                at.bottom <= covered.bottom)
        << "the arrow lies under the mall";
    const testsupport::Image overMap = e2e::PartOf(Capture(), {arrow});
    Press(SDLK_m);
    ASSERT_FALSE(map->IsShown());
    Frames(5);
    const testsupport::Image alone = e2e::PartOf(Capture(), {arrow});
    EXPECT_EQ(overMap.pixels, alone.pixels) << "the mall hides the arrow as it hides the map";
}

// A box unchecked by a click is unchecked again after the player quits and starts the client:
// MapViewSet.xml kept it for the character.
TEST_F(MapsTest, TheSettingsPanelKeepsABoxOverARestart) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(Settings()));
    ASSERT_NO_FATAL_FAILURE(OpenTheSettingsPanel());
    const int32_t npcOnMiniMap = 1;
    ASSERT_TRUE(CWorldMapSetUI::Find()->ViewOption(npcOnMiniMap));
    Click(Element(CWorldMapSetUI::OptionBoxName(npcOnMiniMap)));
    ASSERT_FALSE(CWorldMapSetUI::Find()->ViewOption(npcOnMiniMap));

    ASSERT_NO_FATAL_FAILURE(RestartIntoTheWorld());
    ASSERT_NE(CWorldMapSetUI::Find(), nullptr);
    EXPECT_FALSE(CWorldMapSetUI::Find()->ViewOption(npcOnMiniMap));
    EXPECT_TRUE(CWorldMapSetUI::Find()->ViewOption(0)) << "the world map's NPC box kept its default";
    ASSERT_NE(CMinMap::Find(), nullptr);
    EXPECT_FALSE(CMinMap::Find()->Option(MapMarkers::kNpc));
}

}  // namespace
