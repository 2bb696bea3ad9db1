#pragma once
#include "app/manage_base.h"

// The first contact with the game server: its login request, then the role pages until a role
// enters the game.
class CAdapterModule : public IManageBase {
public:
    // Hands the event to the login pages; never counts it as handled.
    bool OnEvent(UI::GUIEvent* event) override;
    // Sends the game server's login request with the kept account and ticket; then ready.
    void Enter() override;
    // The message pump, the login stage's watch (a lost connection's notice, a deletion or
    // creation left unanswered) and the role list's watchdog; the loading screen once a role is
    // entering the game.
    void TickUI() override;
};
