#pragma once

#include "windows/game_window_base.h"

// The automatic path window. The loading module sets it up each time it is entered and has it
// read the map's destinations after each map; its layout and destination list come with the
// map windows, so until then it keeps only whether it is shown.
class CAutoSeekWayUI : public GameWindowOf<CAutoSeekWayUI> {
public:
    // The destinations of the main player's current map.
    void LoadAddressConfig() {}

private:
    friend class GameWindowOf<CAutoSeekWayUI>;
    CAutoSeekWayUI() = default;
};
