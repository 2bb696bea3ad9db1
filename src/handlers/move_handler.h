#pragma once

class NetPacket;

// The movement stage: the walks and steps of the other objects (MSG_WALK_BEGIN, MSG_WALK_END,
// MSG_WALK_STEP). Answers 1 for those types whatever it did with them, 0 for every other type.
int HandleMoveMessage(NetPacket* packet);
// Installs HandleMoveMessage as the dispatcher's movement stage.
void InstallMoveHandler();
