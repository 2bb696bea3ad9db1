#include "windows/status/map_markers.h"

#include <algorithm>

#include "state/scene_registry.h"
#include "world/game_object.h"
#include "world/player.h"
#include "world/team.h"

namespace {

// Half the side of the small object markers, and of the NPC and team markers.
constexpr int32_t kMarkerSmallHalf = 4;
constexpr int32_t kMarkerLargeHalf = 6;

// The part of the mini map's picture where object markers show.
constexpr int32_t kMarkerObjectAreaLeft = 17;
constexpr int32_t kMarkerObjectAreaRight = 162;
constexpr int32_t kMarkerObjectAreaTop = 47;
constexpr int32_t kMarkerObjectAreaBottom = 195;
// The team markers' area of the mini map, less the corner its buttons cover.
constexpr int32_t kMarkerTeamAreaLeft = 10;
constexpr int32_t kMarkerTeamAreaRight = 158;
constexpr int32_t kMarkerTeamAreaTop = 47;
constexpr int32_t kMarkerTeamAreaBottom = 180;
constexpr int32_t kMarkerTeamCornerLeft = 133;
constexpr int32_t kMarkerTeamCornerTop = 156;

// The world map's marker frame lies over its picture at a shift and a slight stretch.
constexpr int32_t kMarkerWorldShift = 24;
constexpr double kMarkerWorldStretchX = 1.1;
constexpr double kMarkerWorldStretchY = 1.105;

bool MarkerWithin(MapPoint p, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

}  // namespace

MapMarkers::MapMarkers(View view) : view_(view) {
    // The mini map shows NPCs only until the view settings are read; the world map also shows
    // monsters that are not of the player's camp.
    const bool world = view == View::kWorldMap;
    options_[kMonster] = world;
    options_[kSameCampMonster] = false;
    options_[kOtherCampMonster] = world;
    options_[kSameCampPlayer] = false;
    options_[kOtherCampPlayer] = false;
    options_[kNpc] = true;
    objects_ = WorldEvents().Subscribe<ObjectChanged>(
        [this](const ObjectChanged& change) { OnObjectChanged(change); });
    // Rebuilt rather than hidden: a member who left must not stay behind to be named on hover.
    partyCleared_ =
        WorldEvents().Subscribe<PartyCleared>([this](const PartyCleared&) { ClearTeamMarkers(); });
    partyShown_ = WorldEvents().Subscribe<PartyMemberShown>(
        [this](const PartyMemberShown& shown) { OnPartyMemberShown(shown); });
}

namespace {

// The faction of monsters that belong to no camp.
constexpr uint8_t kNoCamp = 2;

}  // namespace

void MapMarkers::OnObjectChanged(const ObjectChanged& change) {
    const CGameObject* object = change.object;
    switch (change.what) {
        case ObjectChanged::What::MonsterDied:
            // Every camp's container is asked: the main player's camp decides which one holds
            // the marker, and it may have changed since the marker was made.
            RemoveMonsterMarker(object);
            RemoveSameCampMonsterMarker(object);
            RemoveOtherCampMonsterMarker(object);
            break;
        case ObjectChanged::What::PlayerDied:
            // Both camps' markers go: the camp may have changed since the marker was made.
            RemoveSameCampPlayerMarker(object);
            RemoveOtherCampPlayerMarker(object);
            break;
        case ObjectChanged::What::MonsterMoved:
            if (MainPlayer != nullptr && object->faction == MainPlayer->faction)
                MoveSameCampMonsterMarker(object);
            else if (object->faction == kNoCamp)
                MoveMonsterMarker(object);
            else
                MoveOtherCampMonsterMarker(object);
            break;
    }
}

void MapMarkers::OnPartyMemberShown(const PartyMemberShown& shown) {
    const TeamMember& member = shown.member;
    SetTeamMember(member.id, shown.frame);
    AddTeamMarker(member.name, member.id, member.X(), member.Z());
    MoveTeamMarker(member.id, member.mapId, member.X(), member.Z());
}

MapPoint MapMarkers::Project(float x, float z) const {
    if (view_ == View::kWorldMap) {
        const MapPoint picture = WorldToGodwardMap(WorldToMapScale(x, z));
        return MapPoint{static_cast<int32_t>((picture.x - kMarkerWorldShift) * kMarkerWorldStretchX),
                        static_cast<int32_t>((picture.y - kMarkerWorldShift) * kMarkerWorldStretchY)};
    }
    // The mini map is drawn about the main player.
    const CPlayer* player = MainPlayer;
    const float px = player ? player->GetPosition().x : 0.0f;
    const float pz = player ? player->GetPosition().z : 0.0f;
    return RotateToMap(WorldToMapScale(x - px, z - pz), kMiniMapCentreX, kMiniMapCentreY);
}

bool MapMarkers::Visible(Kind kind, int32_t id, MapPoint centre) const {
    if (kind == kNpc && !options_[kNpc]) return false;
    // The team marker shows a member instead.
    if (kind == kSameCampPlayer && teamMarkers_.count(id)) return false;
    if (view_ == View::kWorldMap) return true;
    return MarkerWithin(centre, kMarkerObjectAreaLeft, kMarkerObjectAreaRight, kMarkerObjectAreaTop,
                        kMarkerObjectAreaBottom);
}

bool MapMarkers::TeamVisible(int32_t id, int32_t mapId, MapPoint centre) const {
    if (std::find(teamIds_.begin(), teamIds_.end(), id) == teamIds_.end()) return false;
    const CPlayer* player = MainPlayer;
    if (!player || mapId != player->mapId) return false;
    if (view_ == View::kWorldMap) return true;
    return MarkerWithin(centre, kMarkerTeamAreaLeft, kMarkerTeamAreaRight, kMarkerTeamAreaTop,
                        kMarkerTeamAreaBottom) &&
           !MarkerWithin(centre, kMarkerTeamCornerLeft, kMarkerTeamAreaRight, kMarkerTeamCornerTop,
                         kMarkerTeamAreaBottom);
}

void MapMarkers::Add(Kind kind, const CGameObject* object) {
    if (!object) return;
    auto [at, added] = markers_[kind].try_emplace(object->GetID());
    if (!added) return;
    Marker& marker = at->second;
    marker.half = kind == kNpc ? kMarkerLargeHalf : kMarkerSmallHalf;
    marker.centre = MapPoint{marker.half, marker.half};
    // An NPC starts where it stands: on the world map it stays there.
    if (kind == kNpc) {
        marker.x = object->GetPosition().x;
        marker.z = object->GetPosition().z;
        marker.centre = Project(marker.x, marker.z);
    }
    MakeSprite(marker, kind, false);
}

void MapMarkers::AddNpcMarker(const CGameObject* npc) {
    if (!npc || markers_[kNpc].count(npc->GetID())) return;
    Add(kNpc, npc);
    npcNames_[npc->GetID()] = npc->GetName();
}

void MapMarkers::Move(Kind kind, const CGameObject* object) {
    if (!object) return;
    if (kind != kNpc && !options_[kind]) return;
    auto found = markers_[kind].find(object->GetID());
    if (found == markers_[kind].end()) return;
    Marker& marker = found->second;
    if (kind != kNpc || view_ == View::kMiniMap) {
        marker.x = object->GetPosition().x;
        marker.z = object->GetPosition().z;
        marker.centre = Project(marker.x, marker.z);
    }
    marker.shown = Visible(kind, found->first, marker.centre);
    PlaceSprite(marker);
}

void MapMarkers::Remove(Kind kind, const CGameObject* object) {
    if (!object) return;
    auto found = markers_[kind].find(object->GetID());
    if (found == markers_[kind].end()) return;
    DropSprite(found->second.sprite);
    markers_[kind].erase(found);
}

void MapMarkers::RemoveNpcMarker(const CGameObject* npc) {
    if (!npc) return;
    Remove(kNpc, npc);
    npcNames_.erase(npc->GetID());
}

void MapMarkers::RemoveObjectMarkers(int32_t id) {
    for (auto& kind : markers_) {
        auto found = kind.find(id);
        if (found == kind.end()) continue;
        DropSprite(found->second.sprite);
        kind.erase(found);
    }
    npcNames_.erase(id);
}

void MapMarkers::Hide(Kind kind) {
    for (auto& [id, marker] : markers_[kind]) {
        marker.shown = false;
        PlaceSprite(marker);
    }
}

const MapMarkers::Marker* MapMarkers::FindMarker(Kind kind, int32_t id) const {
    auto found = markers_[kind].find(id);
    return found == markers_[kind].end() ? nullptr : &found->second;
}

std::string MapMarkers::NpcName(int32_t id) const {
    auto found = npcNames_.find(id);
    return found == npcNames_.end() ? std::string() : found->second;
}

void MapMarkers::AddTeamMarker(const std::string& name, int32_t id, float x, float z) {
    if (id < 0 || name.empty()) return;
    auto [at, added] = teamMarkers_.try_emplace(id);
    at->second.name = name;
    if (!added) return;
    Marker& marker = at->second.marker;
    marker.half = kMarkerLargeHalf;
    marker.centre = MapPoint{kMarkerLargeHalf, kMarkerLargeHalf};
    // The mini map shows a new member where the refresh says he is; the world map waits for
    // the placing.
    if (view_ == View::kMiniMap) {
        marker.x = x;
        marker.z = z;
        marker.centre = Project(x, z);
        marker.shown = true;
    }
    MakeSprite(marker, kNpc, true);
}

void MapMarkers::MoveTeamMarker(int32_t id, int32_t mapId, float x, float z) {
    auto found = teamMarkers_.find(id);
    if (found == teamMarkers_.end()) return;
    Marker& marker = found->second.marker;
    marker.x = x;
    marker.z = z;
    marker.centre = Project(x, z);
    marker.shown = TeamVisible(id, mapId, marker.centre);
    PlaceSprite(marker);
}

void MapMarkers::SetTeamMember(int32_t id, int32_t index) {
    if (index == 0) teamIds_.clear();
    teamIds_.push_back(id);
}

void MapMarkers::HideTeamMarkers() {
    for (auto& [id, team] : teamMarkers_) {
        team.marker.shown = false;
        PlaceSprite(team.marker);
    }
}

void MapMarkers::ClearTeamMarkers() {
    for (auto& [id, team] : teamMarkers_) DropSprite(team.marker.sprite);
    teamMarkers_.clear();
}

const MapMarkers::Marker* MapMarkers::FindTeamMarker(int32_t id) const {
    auto found = teamMarkers_.find(id);
    return found == teamMarkers_.end() ? nullptr : &found->second.marker;
}

std::string MapMarkers::TeamMarkerName(int32_t id) const {
    auto found = teamMarkers_.find(id);
    return found == teamMarkers_.end() ? std::string() : found->second.name;
}

std::string MapMarkers::NameAt(int32_t x, int32_t y) const {
    if (options_[kNpc]) {
        for (const auto& [id, marker] : markers_[kNpc]) {
            const MapPoint c = marker.centre;
            if (marker.shown && x >= c.x - marker.half && x < c.x + marker.half && y >= c.y - marker.half &&
                y < c.y + marker.half)
                return NpcName(id);
        }
    }
    for (const auto& [id, team] : teamMarkers_) {
        const Marker& marker = team.marker;
        if (marker.shown &&
            MarkerWithin(MapPoint{x, y}, marker.centre.x - marker.half, marker.centre.x + marker.half,
                         marker.centre.y - marker.half, marker.centre.y + marker.half))
            return team.name;
    }
    return std::string();
}
