#pragma once
#include "app/manage_base.h"

// The server list's screen, behind the logo: from the accepted account to the game server's
// hand-over (and back to the login page when the player returns).
class CLoginModule : public IManageBase {
public:
    // Hands the event to the login pages and counts it as handled.
    bool OnEvent(UI::GUIEvent* event) override;
    // The role pages' two preview characters built where missing; ready; the quest log and
    // quest view windows made.
    void Enter() override;
    // The game logo; on the login page and its wait, the logo text and the version too.
    void Render() override;
    // The message pump, then the login wait's time-out; on the server list, the watch over the
    // login connection and the chosen server's answer.
    void TickUI() override;
    // Not ready; the quest windows deleted.
    void Release() override;
};
