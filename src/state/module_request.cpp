/*
 * Holds the requested screen switch; a later request overwrites one still waiting.
 */
#include "state/module_request.h"

int32_t g_nNextModuleID = MODULE_NULL;
bool g_bSwitchModule = false;
int32_t g_nCurModuleID = MODULE_NULL;
bool g_bSkipModuleEnter = false;

void RequestModule(int32_t id) {
    g_nNextModuleID = id;
    g_bSwitchModule = true;
}
