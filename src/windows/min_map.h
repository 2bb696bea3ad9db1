#pragma once
#include <cstdint>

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

private:
    friend class GameWindowOf<CMinMap>;
    CMinMap() : MapMarkers(View::kMiniMap) {}
};
