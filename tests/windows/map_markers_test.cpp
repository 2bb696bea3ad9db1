#include "windows/status/map_markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "windows/login_stage_screen.h"
#include "windows/status/map_projection.h"
#include "windows/status/min_map.h"
#include "windows/status/world_map_set_ui.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

// The projections' known points: the forward ones about the mini map's centre and on the
// 512-pixel picture, the way back from the picture.
TEST(MapProjectionTest, KnownPointsEachWay) {
    struct Forward {
        const char* what;
        float dx, dz;
        ScaledPoint scaled;
        MapPoint mini;     // about (83, 106)
        MapPoint picture;  // about (256, 260)
    };
    const Forward forward[] = {
        {"the player's own place", 0.0f, 0.0f, {0.0f, 0.0f}, {83, 106}, {256, 260}},
        {"ten ahead", 0.0f, 10.0f, {0.0f, 5.4f}, {86, 102}, {259, 256}},
        {"south-east runs straight down the map", 10.0f, -10.0f, {5.8f, -5.7f}, {83, 114}, {256, 268}},
        {"north-west runs straight up", -10.0f, 10.0f, {-5.7f, 5.4f}, {82, 98}, {255, 252}},
        {"truncated to whole units first", 2.9f, -3.7f, {1.16f, -1.71f}, {82, 108}, {255, 262}},
    };
    for (const Forward& c : forward) {
        SCOPED_TRACE(c.what);
        const ScaledPoint scaled = WorldToMapScale(c.dx, c.dz);
        EXPECT_FLOAT_EQ(scaled.x, c.scaled.x);
        EXPECT_FLOAT_EQ(scaled.y, c.scaled.y);
        EXPECT_EQ(RotateToMap(scaled, kMiniMapCentreX, kMiniMapCentreY), c.mini);
        EXPECT_EQ(WorldToGodwardMap(scaled), c.picture);
    }
    // The mini map's picture of a player at the origin starts 80 pixels up and left of it.
    const MapPoint around = WorldToGodwardMap(WorldToMapScale(0.0f, 0.0f));
    EXPECT_EQ((MapPoint{around.x - 80, around.y - 80}), (MapPoint{176, 180}));

    struct Back {
        MapPoint pixel;
        MapPoint scaled;
        MapPoint world;
    };
    const Back back[] = {
        {{256, 260}, {0, 0}, {0, 0}},
        // Up and right on the picture is north, down and right east.
        {{266, 250}, {0, 14}, {0, 25}},
        {{246, 270}, {0, -14}, {0, -24}},
        {{266, 270}, {14, 0}, {24, 0}},
        {{256, 250}, {-7, 7}, {-12, 12}},
        {{266, 260}, {7, 7}, {12, 12}},
    };
    for (const Back& c : back) {
        SCOPED_TRACE(testing::Message() << c.pixel.x << "," << c.pixel.y);
        EXPECT_EQ(MapPictureToScaled(c.pixel.x, c.pixel.y), c.scaled);
        EXPECT_EQ(MapToWorldScale(c.scaled), c.world);
    }
    // The quadrant factors of the way back.
    EXPECT_EQ(MapToWorldScale(MapPoint{10, -10}), (MapPoint{17, -17}));
    EXPECT_EQ(MapToWorldScale(MapPoint{-10, 10}), (MapPoint{-17, 18}));
    EXPECT_EQ(MapToWorldScale(MapPoint{10, 10}), (MapPoint{17, 18}));
}

// Onto the picture and back lands within the truncations on the way: a pixel each way on the
// picture (about two world units), a scaled unit each way and the quadrant factor chosen on
// either side of an axis.
TEST(MapProjectionTest, OntoThePictureAndBackLandsNearTheStart) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-240.0f, 240.0f);
    for (int i = 0; i < 2000; ++i) {
        const float x = coordinate(random);
        const float z = coordinate(random);
        const MapPoint pixel = WorldToGodwardMap(WorldToMapScale(x, z));
        const MapPoint world = MapToWorldScale(MapPictureToScaled(pixel.x, pixel.y));
        EXPECT_LE(std::abs(world.x - static_cast<int32_t>(x)), 6) << x << "," << z;
        EXPECT_LE(std::abs(world.y - static_cast<int32_t>(z)), 6) << x << "," << z;
    }
}

// The maps with a main player at the origin of map 4 and no GUI: markers are data only.
class MapMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<CPlayer>();
        player_->SetID(1);
        player_->mapId = 4;
        MainPlayer = player_.get();
        mini = CMinMap::GetInstance();
        world = CWorldMapSetUI::GetInstance();
    }
    void TearDown() override {
        CMinMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
        MainPlayer = nullptr;
    }
    CGameObject* Object(int32_t id, float x, float z) {
        auto& object = objects_.emplace_back(std::make_unique<CGameObject>());
        object->SetID(id);
        object->position = v3d::Vector3(x, 0.0f, z);
        object->SetName("Smith");
        return object.get();
    }

    CMinMap* mini = nullptr;
    CWorldMapSetUI* world = nullptr;
    std::unique_ptr<CPlayer> player_;
    std::vector<std::unique_ptr<CGameObject>> objects_;
};

// Object markers show inside the mini map's area only, edges included.
TEST_F(MapMarkersTest, TheMiniMapShowsObjectMarkersInsideItsArea) {
    struct Case {
        const char* what;
        float dx, dz;
        MapPoint centre;
        bool shown;
    };
    const Case cases[] = {
        {"left edge out", -82, -83, {16, 106}, false},  {"left edge in", -81, -82, {17, 106}, true},
        {"right edge in", 99, 103, {162, 106}, true},   {"right edge out", 100, 104, {163, 106}, false},
        {"top edge in", -72, 76, {83, 47}, true},       {"top edge out", -73, 78, {83, 46}, false},
        {"bottom edge in", 109, -110, {83, 195}, true}, {"bottom edge out", 111, -111, {83, 196}, false},
    };
    mini->SetOption(MapMarkers::kOtherCampMonster, true);
    int32_t id = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGameObject* npc = Object(++id, c.dx, c.dz);
        mini->AddNpcMarker(npc);
        mini->MoveNpcMarker(npc);
        EXPECT_EQ(mini->FindMarker(MapMarkers::kNpc, id)->centre, c.centre);
        EXPECT_EQ(mini->FindMarker(MapMarkers::kNpc, id)->shown, c.shown);
        mini->AddOtherCampMonsterMarker(npc);
        mini->MoveOtherCampMonsterMarker(npc);
        EXPECT_EQ(mini->FindMarker(MapMarkers::kOtherCampMonster, id)->shown, c.shown);
    }

    // Placed about the player wherever he stands.
    player_->position = v3d::Vector3(50.0f, 0.0f, 50.0f);
    CGameObject* wolf = Object(30000, 50.0f, 60.0f);
    mini->AddOtherCampMonsterMarker(wolf);
    mini->MoveOtherCampMonsterMarker(wolf);
    const MapMarkers::Marker* marker = mini->FindMarker(MapMarkers::kOtherCampMonster, 30000);
    EXPECT_EQ(marker->centre, (MapPoint{86, 102}));
    EXPECT_EQ(marker->half, 4);
    EXPECT_EQ(mini->FindMarker(MapMarkers::kNpc, 20002)->half, 6);
}

// Monsters and players are placed only while their kind's option is on; NPC markers are placed
// always and hidden while theirs is off.
TEST_F(MapMarkersTest, OptionsGateThePlacingAndTheNpcsShowing) {
    CGameObject* npc = Object(5001, 0.0f, 10.0f);
    CGameObject* stranger = Object(300, 0.0f, 10.0f);
    mini->AddNpcMarker(npc);
    mini->AddOtherCampPlayerMarker(stranger);
    mini->MoveNpcMarker(npc);
    mini->MoveOtherCampPlayerMarker(stranger);
    EXPECT_TRUE(mini->FindMarker(MapMarkers::kNpc, 5001)->shown);
    EXPECT_FALSE(mini->FindMarker(MapMarkers::kOtherCampPlayer, 300)->shown) << "off until the settings say";

    mini->SetOption(MapMarkers::kNpc, false);
    mini->SetOption(MapMarkers::kOtherCampPlayer, true);
    mini->MoveNpcMarker(npc);
    mini->MoveOtherCampPlayerMarker(stranger);
    EXPECT_FALSE(mini->FindMarker(MapMarkers::kNpc, 5001)->shown);
    EXPECT_TRUE(mini->FindMarker(MapMarkers::kOtherCampPlayer, 300)->shown);

    // Switched off, the last placing stands until the marker step hides the kind.
    mini->SetOption(MapMarkers::kOtherCampPlayer, false);
    stranger->position = v3d::Vector3(200.0f, 0.0f, 0.0f);
    mini->MoveOtherCampPlayerMarker(stranger);
    EXPECT_EQ(mini->FindMarker(MapMarkers::kOtherCampPlayer, 300)->centre, (MapPoint{86, 102}));

    // The defaults of each map.
    using K = MapMarkers;
    const bool miniDefaults[] = {mini->Option(K::kMonster), mini->Option(K::kSameCampMonster),
                                 mini->Option(K::kOtherCampMonster), mini->Option(K::kSameCampPlayer)};
    for (bool on : miniDefaults) EXPECT_FALSE(on);
    EXPECT_TRUE(world->Option(K::kNpc));
    EXPECT_TRUE(world->Option(K::kMonster));
    EXPECT_TRUE(world->Option(K::kOtherCampMonster));
    EXPECT_FALSE(world->Option(K::kSameCampMonster));
    EXPECT_FALSE(world->Option(K::kSameCampPlayer));
    EXPECT_FALSE(world->Option(K::kOtherCampPlayer));
}

// A team marker shows for a listed member on the player's map, inside the team area and clear of
// the lower right corner; a same-camp player who is a member is shown by it alone.
TEST_F(MapMarkersTest, TeamMarkersShowOnThePlayersMapOutsideTheCorner) {
    struct Case {
        const char* what;
        float dx, dz;
        int32_t map;
        MapPoint centre;
        bool shown;
    };
    const Case cases[] = {
        {"in the corner", 148, -9, 4, {140, 170}, false},
        {"above the corner", 126, 17, 4, {140, 150}, true},
        {"left of the corner", 139, -19, 4, {132, 170}, true},
        {"the corner's left edge", 140, -18, 4, {133, 170}, false},
        {"the area's left edge", -96, -83, 4, {10, 100}, true},
        {"left of the area", -98, -85, 4, {9, 100}, false},
        {"the area's bottom edge", 91, -92, 4, {83, 180}, true},
        {"below the area", 92, -93, 4, {83, 181}, false},
        {"another map", 0, 10, 5, {86, 102}, false},
    };
    mini->AddTeamMarker("", 20, 1.0f, 1.0f);
    mini->AddTeamMarker("Neg", -2, 1.0f, 1.0f);
    EXPECT_EQ(mini->TeamMarkerCount(), 0u);
    mini->AddTeamMarker("Near", 20, 0.0f, 0.0f);
    EXPECT_TRUE(mini->FindTeamMarker(20)->shown) << "shown where the refresh said";
    mini->MoveTeamMarker(20, 4, 0.0f, 10.0f);
    EXPECT_FALSE(mini->FindTeamMarker(20)->shown) << "not among the team ids";
    mini->SetTeamMember(20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mini->MoveTeamMarker(20, c.map, c.dx, c.dz);
        EXPECT_EQ(mini->FindTeamMarker(20)->centre, c.centre);
        EXPECT_EQ(mini->FindTeamMarker(20)->shown, c.shown);
    }

    // The member also announced as a player of the camp.
    CGameObject* member = Object(20, 0.0f, 10.0f);
    for (MapMarkers* map : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)}) {
        map->SetOption(MapMarkers::kSameCampPlayer, true);
        map->AddTeamMarker("Near", 20, 0.0f, 0.0f);
        map->AddSameCampPlayerMarker(member);
        map->MoveSameCampPlayerMarker(member);
        EXPECT_FALSE(map->FindMarker(MapMarkers::kSameCampPlayer, 20)->shown);
    }

    mini->SetTeamMember(21, 1);
    mini->SetTeamMember(22, 0);
    EXPECT_EQ(mini->GetTeamMembers(), std::vector<int32_t>{22});
    mini->HideTeamMarkers();
    EXPECT_FALSE(mini->FindTeamMarker(20)->shown);
    mini->ClearTeamMarkers();
    EXPECT_EQ(mini->TeamMarkerCount(), 0u);
    EXPECT_EQ(mini->TeamMarkerName(20), "");
}

// The world map places markers by their own position over the whole picture, an NPC where it
// was first seen, and team members on the player's map wherever they stand.
TEST_F(MapMarkersTest, TheWorldMapPlacesByPositionAndKeepsNpcsWhereFirstSeen) {
    player_->position = v3d::Vector3(100.0f, 0.0f, 100.0f);
    CGameObject* wolf = Object(20001, 0.0f, 0.0f);
    world->AddMonsterMarker(wolf);
    world->MoveMonsterMarker(wolf);
    // (256, 260) on the picture: ((256 - 24) * 1.1, (260 - 24) * 1.105), truncated.
    EXPECT_EQ(world->FindMarker(MapMarkers::kMonster, 20001)->centre, (MapPoint{255, 260}));
    EXPECT_TRUE(world->FindMarker(MapMarkers::kMonster, 20001)->shown);
    wolf->position = v3d::Vector3(-230.0f, 0.0f, -230.0f);
    world->MoveMonsterMarker(wolf);
    EXPECT_TRUE(world->FindMarker(MapMarkers::kMonster, 20001)->shown) << "no area on the world map";

    CGameObject* smith = Object(5001, 0.0f, 10.0f);
    world->AddNpcMarker(smith);
    const MapPoint first = world->FindMarker(MapMarkers::kNpc, 5001)->centre;
    EXPECT_EQ(first, (MapPoint{258, 256}));
    EXPECT_FALSE(world->FindMarker(MapMarkers::kNpc, 5001)->shown);
    smith->position = v3d::Vector3(60.0f, 0.0f, 60.0f);
    world->MoveNpcMarker(smith);
    EXPECT_EQ(world->FindMarker(MapMarkers::kNpc, 5001)->centre, first);
    EXPECT_TRUE(world->FindMarker(MapMarkers::kNpc, 5001)->shown);
    world->SetOption(MapMarkers::kNpc, false);
    world->MoveNpcMarker(smith);
    EXPECT_FALSE(world->FindMarker(MapMarkers::kNpc, 5001)->shown);

    world->AddTeamMarker("Far", 30, 0.0f, 0.0f);
    EXPECT_FALSE(world->FindTeamMarker(30)->shown);
    world->SetTeamMember(30, 0);
    world->MoveTeamMarker(30, 4, -230.0f, 230.0f);
    EXPECT_TRUE(world->FindTeamMarker(30)->shown);
    world->MoveTeamMarker(30, 5, 0.0f, 0.0f);
    EXPECT_FALSE(world->FindTeamMarker(30)->shown);
}

// Under the mouse: a shown NPC marker while NPC markers are on, else a shown team marker whose
// edges count; nothing elsewhere.
TEST_F(MapMarkersTest, TheNameUnderAPoint) {
    CGameObject* smith = Object(5001, 0.0f, 10.0f);  // centre (86, 102), 12 pixels
    mini->AddNpcMarker(smith);
    mini->MoveNpcMarker(smith);
    mini->AddTeamMarker("Mate", 20, 0.0f, 10.0f);
    mini->SetTeamMember(20, 0);
    mini->MoveTeamMarker(20, 4, 0.0f, 10.0f);
    EXPECT_EQ(mini->NameAt(86, 102), "Smith");
    EXPECT_EQ(mini->NameAt(80, 96), "Smith");
    EXPECT_EQ(mini->NameAt(92, 108), "Mate") << "the NPC's far edges are outside, the member's inside";
    EXPECT_EQ(mini->NameAt(93, 102), "");
    mini->SetOption(MapMarkers::kNpc, false);
    EXPECT_EQ(mini->NameAt(86, 102), "Mate");
    mini->HideTeamMarkers();
    EXPECT_EQ(mini->NameAt(86, 102), "");
}

// With the GUI: each marker is a sprite of the atlas in the frame, moved, shown and released
// with it; the mini map's own marker stands fixed at its centre.
class MapMarkerSpritesTest : public MapMarkersTest {
protected:
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::Off);
        if (HasFatalFailure()) return;
        MapMarkersTest::SetUp();
        frame = screen.gui->AddWindow(UI::GUIRect{0.0f, 220.0f, 0.0f, 180.0f}, false, 0, nullptr, -1);
    }
    void TearDown() override {
        MapMarkersTest::TearDown();
        screen.Close();
    }
    static UI::GUIText* Sprite(const MapMarkers::Marker* marker) {
        return marker ? marker->sprite.Get() : nullptr;
    }
    // Whether the frame draws the element.
    bool Drawn(const UI::IGUIElement* element) const {
        for (const auto& list : frame->GetRenderLists())
            if (std::find(list.begin(), list.end(), element) != list.end()) return true;
        return false;
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    UI::GUIWindow* frame = nullptr;
};

TEST_F(MapMarkerSpritesTest, EachMarkerIsASpriteOfItsCellInTheFrame) {
    const size_t bare = frame->children.size();
    CGameObject* wolf = Object(20001, 0.0f, 10.0f);
    mini->AddMonsterMarker(wolf);  // made before the frame: its sprite comes with the frame
    mini->AttachMarkers(frame, mini);
    mini->CreatePlayerMarker();
    ASSERT_NE(Sprite(mini->FindMarker(MapMarkers::kMonster, 20001)), nullptr);

    struct Case {
        MapMarkers::Kind kind;
        int32_t id;
        float u, v;
        float side;
    };
    const Case cases[] = {
        {MapMarkers::kMonster, 20001, 164, 222, 8},
        {MapMarkers::kSameCampMonster, 20002, 260, 226, 8},
        {MapMarkers::kOtherCampMonster, 20003, 260, 234, 8},
        {MapMarkers::kSameCampPlayer, 300, 268, 226, 8},
        {MapMarkers::kOtherCampPlayer, 301, 268, 234, 8},
        {MapMarkers::kNpc, 5001, 162, 198, 12},
    };
    mini->AddSameCampMonsterMarker(Object(20002, 0.0f, 10.0f));
    mini->AddOtherCampMonsterMarker(Object(20003, 0.0f, 10.0f));
    mini->AddSameCampPlayerMarker(Object(300, 0.0f, 10.0f));
    mini->AddOtherCampPlayerMarker(Object(301, 0.0f, 10.0f));
    mini->AddNpcMarker(Object(5001, 0.0f, 10.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        UI::GUIText* sprite = Sprite(mini->FindMarker(c.kind, c.id));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->parent, frame);
        EXPECT_NE(sprite->texture, nullptr);
        EXPECT_EQ(sprite->textureRect.left, c.u);
        EXPECT_EQ(sprite->textureRect.top, c.v);
        EXPECT_EQ(sprite->GetRelativeRect().Width(), c.side);
        EXPECT_FALSE(sprite->visible);
    }
    UI::GUIText* own = mini->GetPlayerMarker();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->textureRect.left, 162.0f);
    EXPECT_EQ(own->textureRect.top, 186.0f);
    EXPECT_EQ(own->GetRelativeRect().top, 100.0f);
    EXPECT_EQ(own->GetRelativeRect().left, 77.0f);
    EXPECT_TRUE(own->visible);

    mini->SetOption(MapMarkers::kMonster, true);
    mini->MoveMonsterMarker(wolf);
    UI::GUIText* sprite = Sprite(mini->FindMarker(MapMarkers::kMonster, 20001));
    EXPECT_TRUE(sprite->visible);
    const UI::GUIRect at = sprite->GetRelativeRect();
    EXPECT_EQ((std::vector<float>{at.top, at.bottom, at.left, at.right}),
              (std::vector<float>{98, 106, 82, 90}));
    mini->HideMonsterMarkers();
    EXPECT_FALSE(sprite->visible);

    // Removed, the sprite leaves the frame and goes back to the GUI.
    const size_t children = frame->children.size();
    UI::ElementRef<UI::GUIText> kept(sprite);
    EXPECT_TRUE(Drawn(sprite));
    mini->RemoveMonsterMarker(wolf);
    EXPECT_FALSE(kept);
    EXPECT_EQ(frame->children.size(), children - 1);
    EXPECT_FALSE(Drawn(sprite)) << "a released sprite left in the frame's drawing";

    // The team's sprites answer to the window; the window's end releases every sprite.
    mini->AddTeamMarker("Mate", 20, 0.0f, 0.0f);
    UI::GUIText* mate = Sprite(mini->FindTeamMarker(20));
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(mate->textureRect.top, 210.0f);
    EXPECT_EQ(mate->eventReceiver, mini);
    CMinMap::DestroyInstance();
    EXPECT_EQ(frame->children.size(), bare);
}

}  // namespace
