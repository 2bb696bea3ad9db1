#include "windows/map_markers.h"

#include <gtest/gtest.h>

#include "core/loading_module.h"
#include "windows/min_map.h"
#include "windows/world_map_set_ui.h"
#include "world/game_object.h"

namespace {

CGameObject* Placed(CGameObject& object, int32_t id, float x, float z) {
    object.SetID(id);
    object.position = v3d::Vector3(x, 0.0f, z);
    return &object;
}

TEST(MapMarkersTest, AMarkerIsMadeOnceHiddenAndShowsWherePlaced) {
    CMinMap* map = CMinMap::GetInstance();
    CGameObject monster;
    Placed(monster, 3000, 10.0f, -20.0f);

    map->MoveOtherCampMonsterMarker(&monster);
    EXPECT_EQ(map->MarkerCount(MapMarkers::kOtherCampMonster), 0u);

    map->AddOtherCampMonsterMarker(&monster);
    ASSERT_NE(map->FindMarker(MapMarkers::kOtherCampMonster, 3000), nullptr);
    EXPECT_FALSE(map->FindMarker(MapMarkers::kOtherCampMonster, 3000)->shown);

    map->MoveOtherCampMonsterMarker(&monster);
    Placed(monster, 3000, 99.0f, 99.0f);
    map->AddOtherCampMonsterMarker(&monster);  // already held: keeps its place
    const MapMarkers::Marker* marker = map->FindMarker(MapMarkers::kOtherCampMonster, 3000);
    EXPECT_TRUE(marker->shown);
    EXPECT_FLOAT_EQ(marker->x, 10.0f);
    EXPECT_FLOAT_EQ(marker->z, -20.0f);
    EXPECT_EQ(map->MarkerCount(MapMarkers::kOtherCampMonster), 1u);
    EXPECT_EQ(map->FindMarker(MapMarkers::kMonster, 3000), nullptr);

    map->HideOtherCampMonsterMarkers();
    EXPECT_FALSE(map->FindMarker(MapMarkers::kOtherCampMonster, 3000)->shown);
    map->RemoveOtherCampMonsterMarker(&monster);
    EXPECT_EQ(map->MarkerCount(MapMarkers::kOtherCampMonster), 0u);
    CMinMap::DestroyInstance();
}

TEST(MapMarkersTest, AnNpcMarkerKeepsTheNameUntilRemoved) {
    CWorldMapSetUI* map = CWorldMapSetUI::GetInstance();
    CGameObject npc;
    Placed(npc, 2001, 0.0f, 0.0f);
    npc.SetName("Smith");
    map->AddNpcMarker(&npc);
    EXPECT_EQ(map->NpcName(2001), "Smith");
    map->RemoveNpcMarker(nullptr);
    map->RemoveNpcMarker(&npc);
    EXPECT_EQ(map->NpcName(2001), "");
    EXPECT_EQ(map->MarkerCount(MapMarkers::kNpc), 0u);
    CWorldMapSetUI::DestroyInstance();
}

// A member's marker on the mini map shows only while the member is listed and on the player's
// map; no marker is made for a negative id or a missing name.
TEST(MapMarkersTest, APartyMarkerShowsOnlyForAListedMemberOnThePlayersMap) {
    g_nMapIndex = 4;
    CMinMap* map = CMinMap::GetInstance();
    map->AddTeamMarker("", 20, 1.0f, 1.0f);
    map->AddTeamMarker("Neg", -2, 1.0f, 1.0f);
    EXPECT_EQ(map->TeamMarkerCount(), 0u);

    map->AddTeamMarker("Near", 20, 1.0f, 2.0f);
    map->MoveTeamMarker(20, 4, 5.0f, 6.0f);
    EXPECT_FALSE(map->FindTeamMarker(20)->shown);  // not listed yet
    map->SetTeamMember(20, 0);
    map->MoveTeamMarker(20, 5, 5.0f, 6.0f);
    EXPECT_FALSE(map->FindTeamMarker(20)->shown);  // another map
    map->MoveTeamMarker(20, 4, 5.0f, 6.0f);
    EXPECT_TRUE(map->FindTeamMarker(20)->shown);
    EXPECT_FLOAT_EQ(map->FindTeamMarker(20)->z, 6.0f);

    map->SetTeamMember(21, 1);
    map->SetTeamMember(22, 0);  // index 0 starts the list again
    EXPECT_EQ(map->GetTeamMembers(), std::vector<int32_t>{22});
    map->HideTeamMarkers();
    EXPECT_FALSE(map->FindTeamMarker(20)->shown);
    map->ClearTeamMarkers();
    EXPECT_EQ(map->TeamMarkerCount(), 0u);
    g_nMapIndex = 0;
    CMinMap::DestroyInstance();
}

}  // namespace
