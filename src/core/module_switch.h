#pragma once
#include "core/manage_base.h"

// The switch state. A switch is asked for by setting the next id and then the pending flag
// (RequestModule does both); the next frame tick carries it out instead of rendering.
extern int32_t g_nNextModuleID;
extern bool g_bSwitchModule;
extern int32_t g_nCurModuleID;
extern IManageBase* g_pCurModule;
// Set once the player has changed maps in the game; from then on no switch calls Enter.
extern bool g_bSkipModuleEnter;

void RequestModule(int32_t id);

// Carries out the pending switch: makes the module current, points the GUI at it and enters
// it. Ids 7 and 8 shut the client down and do not return.
void SwitchModule();

// The shutdown release of the modules.
void ReleaseModules();

// The module object of an id; null for ids without one.
IManageBase* GetModule(int32_t id);
// Puts another object in an id's place (null puts the client's own module back), so that tests
// can watch what the tick and the switch call.
void SetModule(int32_t id, IManageBase* module);
