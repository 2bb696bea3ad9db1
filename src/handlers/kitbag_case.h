#pragma once

class NetPacket;

// MSG_KITBAG: the main player's bags. Sets how many bags the player owns, then either fills
// one page of a bag from the entries the mask names or, for a new bag, enables its tab; the
// bag windows and the skill bars' item counts follow. A bag count outside 1 to 4, a bag or
// first slot outside the bags, and entries beyond the message are logged and dropped.
void OnKitbag(const NetPacket& packet);
