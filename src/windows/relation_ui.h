#pragma once

#include "ui/gui_event.h"
#include "windows/window_singleton.h"

class CPlayer;

// The relation window: friends, enemies, guild and apprentices. Its layout, lists and drawing
// come with the window's own work; until then it keeps the player whose relations it shows.
class CRelationUI : public WindowSingleton<CRelationUI>, public UI::IEventReceiver {
public:
    ~CRelationUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void SetPlayer(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }

private:
    friend class WindowSingleton<CRelationUI>;
    CRelationUI() = default;

    CPlayer* player_ = nullptr;
};
