#pragma once

class NetPacket;

// MSG_ATTACK as the server reports a blow, in game: the number over the target where the main
// player hits or is hit, the target's HP, and the attacker's swing (the main player's own swing
// was played when it asked; its blow adds skill practice instead).
void OnAttack(const NetPacket& packet);
