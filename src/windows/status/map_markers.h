#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_text.h"
#include "windows/status/map_projection.h"
#include "world/world_events.h"

class CGameObject;

// The object markers a map window keeps, in six containers keyed by server id: monsters of no
// camp (faction 2), of the main player's camp and of another camp; players of either camp; NPCs
// with their names; and the main player's team. A marker remembers the world position it was
// last placed at, its centre on the map and whether it shows; once the window hands over the
// frame its markers stand in, each marker is also a small sprite of the widget atlas there.
//
// The mini map places markers about the main player, inside the area its picture shows; the
// world map places them at their absolute positions over the whole picture and keeps an NPC
// where it was first seen. Each map has its own option per kind, which the view settings set.
// A marker goes when its object's use ends (removal, pooling, a map change) or it dies, so an id
// handed to a new object gets a fresh marker.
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
    enum class View : int32_t { kMiniMap, kWorldMap };
    struct Marker {
        float x = 0.0f;
        float z = 0.0f;
        // The marker's centre in its frame and half its side.
        MapPoint centre;
        int32_t half = 4;
        bool shown = false;
        UI::ElementRef<UI::GUIText> sprite;
    };

    explicit MapMarkers(View view);
    // The sprites still standing go back to the GUI.
    ~MapMarkers();
    MapMarkers(const MapMarkers&) = delete;
    MapMarkers& operator=(const MapMarkers&) = delete;

    // From now on markers are sprites in `frame`; those made before get theirs now. NPC and team
    // markers send their events to `receiver`.
    void AttachMarkers(UI::IGUIElement* frame, UI::IEventReceiver* receiver);
    // The mini map's own marker for the main player, fixed at its centre; nothing on the world
    // map or before a frame is attached.
    void CreatePlayerMarker();
    UI::GUIText* GetPlayerMarker() const { return playerMarker_.Get(); }

    // A new marker is hidden; an id the container holds keeps its marker.
    void AddMonsterMarker(const CGameObject* monster) { Add(kMonster, monster); }
    void AddSameCampMonsterMarker(const CGameObject* monster) { Add(kSameCampMonster, monster); }
    void AddOtherCampMonsterMarker(const CGameObject* monster) { Add(kOtherCampMonster, monster); }
    void AddSameCampPlayerMarker(const CGameObject* player) { Add(kSameCampPlayer, player); }
    void AddOtherCampPlayerMarker(const CGameObject* player) { Add(kOtherCampPlayer, player); }
    // Also keeps the NPC's name under its id.
    void AddNpcMarker(const CGameObject* npc);

    // Places the object's marker and shows or hides it; nothing without a marker, and for
    // monsters and players nothing while the kind's option is off.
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
    // Every marker of the id but a team member's: its object is gone.
    void RemoveObjectMarkers(int32_t id);

    void HideMonsterMarkers() { Hide(kMonster); }
    void HideSameCampMonsterMarkers() { Hide(kSameCampMonster); }
    void HideOtherCampMonsterMarkers() { Hide(kOtherCampMonster); }
    void HideSameCampPlayerMarkers() { Hide(kSameCampPlayer); }
    void HideOtherCampPlayerMarkers() { Hide(kOtherCampPlayer); }

    // The team's markers, keyed by member id, with the member's name. A negative id or an empty
    // name makes none; a member that has one keeps it and takes the name.
    void AddTeamMarker(const std::string& name, int32_t id, float x, float z);
    // Places a member's marker; it shows only for a member of the team ids on the main player's
    // map (on the mini map also inside its area, clear of its lower right corner).
    void MoveTeamMarker(int32_t id, int32_t mapId, float x, float z);
    // The team's member ids in the team's order: index 0 starts the list again.
    void SetTeamMember(int32_t id, int32_t index);
    const std::vector<int32_t>& GetTeamMembers() const { return teamIds_; }
    void HideTeamMarkers();
    // Destroys every team marker and forgets the names.
    void ClearTeamMarkers();
    const Marker* FindTeamMarker(int32_t id) const;
    std::string TeamMarkerName(int32_t id) const;
    size_t TeamMarkerCount() const { return teamMarkers_.size(); }

    // The option of a kind: whether the map shows markers of that kind.
    bool Option(Kind kind) const { return options_[kind]; }
    void SetOption(Kind kind, bool on) { options_[kind] = on; }

    // Null when the container holds no marker for the id.
    const Marker* FindMarker(Kind kind, int32_t id) const;
    size_t MarkerCount(Kind kind) const { return markers_[kind].size(); }
    // The name an NPC marker was added with; empty when none.
    std::string NpcName(int32_t id) const;
    // The name under a point of the marker frame: a shown NPC marker's while NPC markers are
    // on, else a shown team marker's (edges included); empty when none.
    std::string NameAt(int32_t x, int32_t y) const;

private:
    struct TeamMarker {
        std::string name;
        Marker marker;
    };

    void Add(Kind kind, const CGameObject* object);
    void Move(Kind kind, const CGameObject* object);
    void Remove(Kind kind, const CGameObject* object);
    void Hide(Kind kind);

    // Where a world position stands on this map.
    MapPoint Project(float x, float z) const;
    // Whether a placed marker of the kind shows there.
    bool Visible(Kind kind, int32_t id, MapPoint centre) const;
    bool TeamVisible(int32_t id, int32_t mapId, MapPoint centre) const;

    // The sprites: made in the frame when there is one, moved and shown with their marker.
    void MakeSprite(Marker& marker, Kind kind, bool team);
    void PlaceSprite(Marker& marker) const;
    static void DropSprite(UI::ElementRef<UI::GUIText>& sprite);

    // What the world tells the maps: a marked object died or a monster moved, and the team.
    void OnObjectChanged(const ObjectChanged& change);
    void OnPartyMemberShown(const PartyMemberShown& shown);

    View view_;
    bool options_[kKinds];
    std::map<int32_t, Marker> markers_[kKinds];
    std::map<int32_t, std::string> npcNames_;
    std::map<int32_t, TeamMarker> teamMarkers_;
    std::vector<int32_t> teamIds_;
    UI::ElementRef<UI::IGUIElement> frame_;
    UI::IEventReceiver* receiver_ = nullptr;
    UI::ElementRef<UI::GUIText> playerMarker_;
    Subscription removals_ = WorldEvents().Subscribe<ObjectRemoved>(
        [this](const ObjectRemoved& gone) { RemoveObjectMarkers(gone.removed.id); });
    Subscription objects_;
    Subscription partyCleared_;
    Subscription partyShown_;
};
