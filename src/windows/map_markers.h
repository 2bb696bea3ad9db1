#pragma once
#include <cstdint>
#include <map>
#include <string>

class CGameObject;

// The object markers a map window keeps, in six containers keyed by server id: monsters of no
// camp (faction 2), of the main player's camp and of another camp; players of either camp; NPCs
// with their names. A marker remembers where it was last placed and whether it shows. The mini
// map and the world map derive from this and draw the markers their own way.
class MapMarkers {
public:
    enum Kind : int32_t {
        kMonster = 0,
        kSameCampMonster,
        kOtherCampMonster,
        kSameCampPlayer,
        kOtherCampPlayer,
        kNpc,
        kKinds,
    };
    struct Marker {
        float x = 0.0f;
        float z = 0.0f;
        bool shown = false;
    };

    // A new marker is hidden at the origin; an id the container holds keeps its marker.
    void AddMonsterMarker(const CGameObject* monster) { Add(kMonster, monster); }
    void AddSameCampMonsterMarker(const CGameObject* monster) { Add(kSameCampMonster, monster); }
    void AddOtherCampMonsterMarker(const CGameObject* monster) { Add(kOtherCampMonster, monster); }
    void AddSameCampPlayerMarker(const CGameObject* player) { Add(kSameCampPlayer, player); }
    void AddOtherCampPlayerMarker(const CGameObject* player) { Add(kOtherCampPlayer, player); }
    // Also keeps the NPC's name under its id.
    void AddNpcMarker(const CGameObject* npc);

    // Places the object's marker at the object and shows it; nothing without a marker.
    void MoveMonsterMarker(const CGameObject* monster) { Move(kMonster, monster); }
    void MoveSameCampMonsterMarker(const CGameObject* monster) { Move(kSameCampMonster, monster); }
    void MoveOtherCampMonsterMarker(const CGameObject* monster) { Move(kOtherCampMonster, monster); }
    void MoveSameCampPlayerMarker(const CGameObject* player) { Move(kSameCampPlayer, player); }
    void MoveOtherCampPlayerMarker(const CGameObject* player) { Move(kOtherCampPlayer, player); }
    void MoveNpcMarker(const CGameObject* npc) { Move(kNpc, npc); }

    void RemoveMonsterMarker(const CGameObject* monster) { Remove(kMonster, monster); }
    void RemoveSameCampMonsterMarker(const CGameObject* monster) { Remove(kSameCampMonster, monster); }
    void RemoveOtherCampMonsterMarker(const CGameObject* monster) { Remove(kOtherCampMonster, monster); }
    void RemoveSameCampPlayerMarker(const CGameObject* player) { Remove(kSameCampPlayer, player); }
    void RemoveOtherCampPlayerMarker(const CGameObject* player) { Remove(kOtherCampPlayer, player); }
    // Also forgets the NPC's name.
    void RemoveNpcMarker(const CGameObject* npc);

    void HideMonsterMarkers() { Hide(kMonster); }
    void HideSameCampMonsterMarkers() { Hide(kSameCampMonster); }
    void HideOtherCampMonsterMarkers() { Hide(kOtherCampMonster); }
    void HideSameCampPlayerMarkers() { Hide(kSameCampPlayer); }
    void HideOtherCampPlayerMarkers() { Hide(kOtherCampPlayer); }

    // The party members' markers, keyed by member id, with the member's name: hidden all at once
    // by the party's end, destroyed all at once before the party's refresh lists them again.
    void HideTeamMarkers();
    void ClearTeamMarkers() { teamMarkers_.clear(); }
    const Marker* FindTeamMarker(int32_t id) const;
    std::string TeamMarkerName(int32_t id) const;
    size_t TeamMarkerCount() const { return teamMarkers_.size(); }

    // Null when the container holds no marker for the id.
    const Marker* FindMarker(Kind kind, int32_t id) const;
    size_t MarkerCount(Kind kind) const { return markers_[kind].size(); }
    // The name an NPC marker was added with; empty when none.
    std::string NpcName(int32_t id) const;

protected:
    // A member's marker, hidden at (x, z); a member that has one keeps it and takes the name. A
    // negative id or an empty name makes none.
    void AddTeam(const std::string& name, int32_t id, float x, float z);
    // Places a member's marker and shows or hides it; nothing without a marker.
    void PlaceTeam(int32_t id, float x, float z, bool shown);

private:
    struct TeamMarker {
        std::string name;
        Marker marker;
    };

    void Add(Kind kind, const CGameObject* object);
    void Move(Kind kind, const CGameObject* object);
    void Remove(Kind kind, const CGameObject* object);
    void Hide(Kind kind);

    std::map<int32_t, Marker> markers_[kKinds];
    std::map<int32_t, std::string> npcNames_;
    std::map<int32_t, TeamMarker> teamMarkers_;
};
