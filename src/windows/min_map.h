#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "windows/game_window_base.h"
#include "windows/map_markers.h"

// The mini map. Its layout, picture and drawing of the markers come with the window's own work;
// until then it keeps the markers and the marker step's timing the game screen uses.
class CMinMap : public GameWindowOf<CMinMap>, public MapMarkers {
public:
    // The game screen moves the markers once this many clock milliseconds have passed since
    // its last marker step, which it writes here.
    int32_t markerPeriod = 250;
    int32_t lastMarkerStep = 0;

    // The ping: the tick count it was sent at, and once the server answered, the reply flag and
    // the round trip in milliseconds.
    int64_t pingSentTick = 0;
    uint8_t pingAnswered = 0;
    int64_t pingRoundTrip = 0;
    // The server's answer arrived at tick count `now`.
    void OnPingAnswer(int64_t now) {
        pingAnswered = 1;
        pingRoundTrip = now - pingSentTick;
    }

    // A party member's marker at (x, z), hidden until placed.
    void AddTeamMarker(const std::string& name, int32_t id, float x, float z) { AddTeam(name, id, x, z); }
    // Places a member's marker; it shows only for a listed member on the map the player is on.
    void MoveTeamMarker(int32_t id, int32_t mapId, float x, float z);
    // The party's member ids in the party's order: index 0 starts the list again.
    void SetTeamMember(int32_t id, int32_t index);
    const std::vector<int32_t>& GetTeamMembers() const { return teamMembers_; }

private:
    friend class GameWindowOf<CMinMap>;
    CMinMap() = default;

    std::vector<int32_t> teamMembers_;
};
