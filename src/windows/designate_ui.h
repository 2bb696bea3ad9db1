#pragma once

#include "ui/gui_event.h"
#include "windows/window_singleton.h"

class CPlayer;

// The title window. Its layout, lists and drawing come with the window's own work; until then
// it keeps the player whose titles it shows.
class DesignateUI : public WindowSingleton<DesignateUI>, public UI::IEventReceiver {
public:
    ~DesignateUI() override = default;

    void Init(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }
    bool OnEvent(UI::GUIEvent*) override { return false; }

private:
    friend class WindowSingleton<DesignateUI>;
    DesignateUI() = default;

    CPlayer* player_ = nullptr;
};
