/*
 * Keeps markers in ordered maps by id: one map per kind, a second for NPC names and one for team
 * members, whose name and marker share an entry. Adding creates an entry, and moving or placing
 * only updates one that exists, so an object must be added first. Hiding keeps entries and
 * positions; removing erases them.
 */
#include "windows/map_markers.h"

#include "world/game_object.h"

void MapMarkers::Add(Kind kind, const CGameObject* object) {
    if (object) markers_[kind].try_emplace(object->GetID());
}

void MapMarkers::AddNpcMarker(const CGameObject* npc) {
    // A repeated add stops here, so the name from the first add stays even if the NPC's name has
    // since changed.
    if (!npc || markers_[kNpc].count(npc->GetID())) return;
    Add(kNpc, npc);
    npcNames_[npc->GetID()] = npc->GetName();
}

void MapMarkers::Move(Kind kind, const CGameObject* object) {
    if (!object) return;
    auto found = markers_[kind].find(object->GetID());
    if (found == markers_[kind].end()) return;
    found->second = Marker{object->GetPosition().x, object->GetPosition().z, true};
}

void MapMarkers::Remove(Kind kind, const CGameObject* object) {
    if (object) markers_[kind].erase(object->GetID());
}

void MapMarkers::RemoveNpcMarker(const CGameObject* npc) {
    if (!npc) return;
    Remove(kNpc, npc);
    npcNames_.erase(npc->GetID());
}

void MapMarkers::Hide(Kind kind) {
    for (auto& [id, marker] : markers_[kind]) marker.shown = false;
}

// The pointer leads into the map: later moves show through it, and erasing the entry leaves it
// dangling.
const MapMarkers::Marker* MapMarkers::FindMarker(Kind kind, int32_t id) const {
    auto found = markers_[kind].find(id);
    return found == markers_[kind].end() ? nullptr : &found->second;
}

std::string MapMarkers::NpcName(int32_t id) const {
    auto found = npcNames_.find(id);
    return found == npcNames_.end() ? std::string() : found->second;
}

void MapMarkers::HideTeamMarkers() {
    for (auto& [id, team] : teamMarkers_) team.marker.shown = false;
}

const MapMarkers::Marker* MapMarkers::FindTeamMarker(int32_t id) const {
    auto found = teamMarkers_.find(id);
    return found == teamMarkers_.end() ? nullptr : &found->second.marker;
}

std::string MapMarkers::TeamMarkerName(int32_t id) const {
    auto found = teamMarkers_.find(id);
    return found == teamMarkers_.end() ? std::string() : found->second.name;
}

void MapMarkers::AddTeam(const std::string& name, int32_t id, float x, float z) {
    if (id < 0 || name.empty()) return;
    // try_emplace leaves an existing entry alone: adding id 7 at (10, 20), then again at (50, 60)
    // under another name, changes only the name.
    auto [at, added] = teamMarkers_.try_emplace(id, TeamMarker{name, Marker{x, z, false}});
    if (!added) at->second.name = name;
}

void MapMarkers::PlaceTeam(int32_t id, float x, float z, bool shown) {
    auto found = teamMarkers_.find(id);
    if (found != teamMarkers_.end()) found->second.marker = Marker{x, z, shown};
}
