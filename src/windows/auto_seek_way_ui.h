#pragma once

#include "windows/window_singleton.h"

// The automatic path window. The loading module sets it up each time it is entered and has it
// read the map's destinations after each map; its layout and destination list come with the
// map windows, so until then it keeps only whether it is shown.
class CAutoSeekWayUI : public WindowSingleton<CAutoSeekWayUI> {
public:
    ~CAutoSeekWayUI() = default;

    void Init() {}
    // The destinations of the main player's current map.
    void LoadAddressConfig() {}
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }

private:
    friend class WindowSingleton<CAutoSeekWayUI>;
    CAutoSeekWayUI() = default;

    bool visible_ = false;
};
