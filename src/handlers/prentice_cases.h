#pragma once

class NetPacket;

// The master/apprentice messages go to their page: an invitation, the partner list and, once
// the page is ready, the notices.
void OnPrentice(const NetPacket& packet);
void OnPrenticeList(const NetPacket& packet);
void OnPrenticeNotice(const NetPacket& packet);
