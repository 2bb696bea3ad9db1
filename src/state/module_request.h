#pragma once
#include <cstdint>

// The screens of the client. Id 7 has no module object: switching to it ends the process. Id 8
// tells the player the connection is gone, over the screen as it stood, until the player leaves.
enum ModuleId : int32_t {
    MODULE_NULL = 0,
    MODULE_LOGO = 1,
    MODULE_LOGIN = 2,
    MODULE_ADAPTER = 3,
    MODULE_MAIN = 4,
    MODULE_LOADING = 5,
    MODULE_WAITTING = 6,
    MODULE_QUIT = 7,
    MODULE_DISCONNECT = 8,
};

// The switch state. A switch is asked for by setting the next id and then the pending flag
// (RequestModule does both); the next frame tick carries it out instead of rendering (see
// app/module_switch.h).
extern int32_t g_nNextModuleID;
extern bool g_bSwitchModule;
extern int32_t g_nCurModuleID;
// Set once the player has changed maps in the game; from then on no switch calls Enter.
extern bool g_bSkipModuleEnter;

void RequestModule(int32_t id);
