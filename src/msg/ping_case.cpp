/*
 * Passes the ping's answer to the mini map, if one exists.
 */
#include "msg/ping_case.h"

#include "windows/min_map.h"

void OnPing(const NetPacket&) {
    if (CMinMap* map = CMinMap::Find()) map->OnPingAnswer();
}
