#pragma once
#include "app/manage_base.h"
#include "state/seconds_interval.h"

namespace sbase {
class CIni;
}

// The pet table, read when the logo screen is entered (with the NPC definitions of
// world/npc.h).
extern sbase::CIni* g_pPetIni;

// The first screen: the game logo, the logo text and the client version over the login page.
// It moves on to the login module once the login server has accepted the account.
class CLogoModule : public IManageBase {
public:
    // Runs before the client starts: reads the client version from "patch.vn" in the working
    // directory and starts the login throttle's count at the process start.
    CLogoModule();

    // Hands the event to the login pages; never counts it as handled.
    bool OnEvent(UI::GUIEvent* event) override;
    // The login pages made and the login page shown; ready; the NPC and pet tables, the avatar
    // skin layout and the two base character meshes loaded; the user's volumes applied and the
    // title music started.
    void Enter() override;
    void Render() override;
    void TickUI() override;

    // Three seconds between login connections, from the last attempt (the process start
    // before the first).
    SecondsInterval loginThrottle;
};

// The logo text over its shadow and the client version line, which the login page shows
// beneath it whichever module is current.
void DrawTitleTexts();

// The logo module the client runs, whose throttle spaces the login connections.
CLogoModule& GetLogoModule();
