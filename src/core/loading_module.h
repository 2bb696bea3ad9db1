#pragma once
#include "core/manage_base.h"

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
