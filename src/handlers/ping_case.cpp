/*
 * Passes the server's ping answer to the mini map, if there is one.
 */
#include "handlers/ping_case.h"

#include "windows/status/min_map.h"

void OnPing(const NetPacket&) {
    if (CMinMap* map = CMinMap::Find()) map->OnPingAnswer();
}
