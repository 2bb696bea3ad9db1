// The mini map of the content's layouts and the sample map's picture, with the player's marker,
// a marker of every kind, the coordinates and the hover label, drawn through the engine on the OpenGL device.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/win/clock.h"
#include "state/engine_handles.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "ui/gui_text.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/status/min_map.h"
#include "world/player.h"

namespace {

// Draws one fully populated mini map and compares the frame with a stored picture. The fixture
// adds to the base screen what the map works from: map names, region name, main player, and a
// clock that moves by hand. The test places the frames and the player, runs one update, then adds
// and moves the markers and sends a mouse move for the hover label. The frame is taken last, so
// that all of these steps show in the comparison.
class MinMapGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        // The target is made absolute, because a relative link would be resolved from the
        // temporary directory it lies in.
        fs::create_directory_symlink(fs::canonical(testsupport::ContentDir() / "Map"),
                                     directory.path() / "Map");
        g_vecMapNames = {"Athens", "Sparta"};
        g_strRegionName = TextTable::Instance()->GetMessage("Sparta");
        MainPlayer = &player;
        platform::SetClockSource(&clock);
    }
    void TearDown() override {
        // The map goes first, while the objects and the player whose addresses it was given still
        // exist.
        CMinMap::DestroyInstance();
        objects.clear();
        MainPlayer = nullptr;
        g_strRegionName.clear();
        g_vecMapNames.clear();
        platform::SetClockSource(nullptr);
        windowstest::ContentScreenGl::TearDown();
    }

    platform::ManualClock clock;
    CPlayer player;
    // Held by pointer, so that an object's address, handed to the map, stays the same when the
    // vector grows.
    std::vector<std::unique_ptr<CPlayer>> objects;
};

TEST_F(MinMapGl, TheMapAroundThePlayerWithEveryMarkerKindAndTheHoverLabel) {
    CMinMap* map = CMinMap::GetInstance();
    ASSERT_TRUE(map->Init());
    // The window shows the screen's upper left: the mini map comes over from the right.
    map->GetFront()->SetPosition(20, 20);
    map->GetBack()->SetPosition(20, 20);
    // Near the Spartan maze, south-east of the centre.
    player.SetPosition(16.0f, -4.0f);
    // Index 1 in g_vecMapNames is Sparta, the region shown, and the team member below is moved
    // with the same 1.
    player.mapId = 1;
    // A refresh is due after 250 ms; with less, the update would leave the picture and the
    // coordinates empty.
    clock.Advance(250);
    map->Update();
    // One object of each kind round the player, and a team member.
    struct Placed {
        MapMarkers::Kind kind;
        int32_t id;
        float x, z;
    };
    const Placed placed[] = {
        {MapMarkers::kNpc, 5001, 36.0f, 20.0f},
        {MapMarkers::kMonster, 10001, 26.0f, -4.0f},
        {MapMarkers::kSameCampMonster, 10002, 6.0f, -20.0f},
        {MapMarkers::kOtherCampMonster, 10003, 30.0f, -30.0f},
        {MapMarkers::kSameCampPlayer, 2, -10.0f, 10.0f},
        {MapMarkers::kOtherCampPlayer, 3, 40.0f, 20.0f},
    };
    for (const Placed& p : placed) {
        map->SetOption(p.kind, true);
        objects.emplace_back(std::make_unique<CPlayer>());
        CPlayer& object = *objects.back();
        object.SetID(p.id);
        object.SetName("Smith");
        ASSERT_TRUE(object.SetPosition(p.x, p.z));
        switch (p.kind) {
            case MapMarkers::kNpc:
                map->AddNpcMarker(&object);
                map->MoveNpcMarker(&object);
                break;
            case MapMarkers::kMonster:
                map->AddMonsterMarker(&object);
                map->MoveMonsterMarker(&object);
                break;
            case MapMarkers::kSameCampMonster:
                map->AddSameCampMonsterMarker(&object);
                map->MoveSameCampMonsterMarker(&object);
                break;
            case MapMarkers::kOtherCampMonster:
                map->AddOtherCampMonsterMarker(&object);
                map->MoveOtherCampMonsterMarker(&object);
                break;
            case MapMarkers::kSameCampPlayer:
                map->AddSameCampPlayerMarker(&object);
                map->MoveSameCampPlayerMarker(&object);
                break;
            default:
                map->AddOtherCampPlayerMarker(&object);
                map->MoveOtherCampPlayerMarker(&object);
                break;
        }
    }
    map->SetTeamMember(7, 0);
    map->AddTeamMarker("Ally", 7, -20.0f, -20.0f);
    map->MoveTeamMarker(7, 1, -20.0f, -20.0f);
    // Read after the frames were moved, so that the mouse point, 40 pixels in from the corner,
    // falls on the picture where it now stands.
    const UI::GUIRect picture = map->GetPicture()->absoluteRect;
    UI::GUIEvent move;
    move.type = UI::GUIEventMouse;
    move.mouseKind = UI::MouseMove;
    move.mouseX = static_cast<int32_t>(picture.left + 40);
    move.mouseY = static_cast<int32_t>(picture.top + 40);
    ASSERT_TRUE(map->OnEvent(&move));
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/min_map.png", Frame(), 8));
}

}  // namespace
