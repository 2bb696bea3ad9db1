#include "msg/ping_case.h"

#include "platform/win/clock.h"
#include "windows/min_map.h"

void OnPing(const NetPacket&) {
    if (CMinMap* map = CMinMap::Find()) map->OnPingAnswer(static_cast<int64_t>(platform::GetTickCount()));
}
