#pragma once
#include "core/manage_base.h"

// The map the server wants the player on, an index into the map names; 1000 until it says.
extern int32_t g_nMapIndex;

// The loading screen: entered when a role enters the game and whenever the server moves the
// player to another map.
class CLoadingModule : public IManageBase {
public:
    // Hands the event to the login pages; never counts it as handled.
    bool OnEvent(UI::GUIEvent* event) override;
    // Ready; the camera back at its starting distance; the automatic path window set up.
    void Enter() override;
    // The message pump.
    void TickUI() override;
};
