#pragma once

class NetPacket;

// MSG_PICKUP_DROPS, in game: a drop taken from a corpse. The main player's pick-up goes into the
// bags; another's is told to the team and leaves the corpse. A drop index outside the corpse's
// eight slots drops the message.
void OnPickupDrops(const NetPacket& packet);
