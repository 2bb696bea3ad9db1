/*
 * Hands each master and apprentice message to the CPrentice page, which does the reading; when
 * there is no page, the message has no effect.
 */
#include "handlers/prentice_cases.h"

#include "protocol/log_print.h"
#include "windows/social/prentice.h"

void OnPrentice(const NetPacket& packet) {
    LogPrint("MSG_PRENTICE");
    if (CPrentice* page = CPrentice::Find()) page->OnInvite(packet);
}

void OnPrenticeList(const NetPacket& packet) {
    if (CPrentice* page = CPrentice::Find()) page->Refresh(packet);
}

void OnPrenticeNotice(const NetPacket& packet) {
    if (CPrentice* page = CPrentice::Find(); page && page->IsReady()) page->OnNotice(packet);
}
