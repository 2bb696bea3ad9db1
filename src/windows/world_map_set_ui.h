#pragma once

#include "ui/gui_event.h"
#include "windows/map_markers.h"
#include "windows/window_singleton.h"

// The map view settings and the world map's markers. Its layout, options and drawing come with
// the window's own work; until then it keeps the markers the game screen places.
class CWorldMapSetUI : public WindowSingleton<CWorldMapSetUI>, public UI::IEventReceiver, public MapMarkers {
public:
    ~CWorldMapSetUI() override = default;

    void Load() {}
    // The per-user view options.
    void LoadSettings() {}
    void SaveConfig() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }

private:
    friend class WindowSingleton<CWorldMapSetUI>;
    CWorldMapSetUI() = default;
};
