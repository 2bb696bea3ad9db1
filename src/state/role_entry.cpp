/*
 * Both flags start out cleared, meaning no first entry is known.
 */
#include "state/role_entry.h"

int32_t NewRoleFlag = 0;
bool g_bMainPlayerFirstEntry = false;
