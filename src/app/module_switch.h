#pragma once
#include "app/manage_base.h"
#include "state/module_request.h"

// The current module object (see state/module_request.h for the rest of the switch state).
extern IManageBase* g_pCurModule;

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
