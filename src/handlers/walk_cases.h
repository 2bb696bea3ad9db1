#pragma once

class NetPacket;

// The movement stage's cases, each given a message at least as long as its type's minimum.
// Another object starts a walk (MSG_WALK_BEGIN), ends it (MSG_WALK_END) or reports one step
// (MSG_WALK_STEP). Nothing happens outside the main module, for the main player's own id, for an
// id not in the scene, or for a position or offset that is not a finite number. A walk end
// naming a monster also moves that monster's map markers, whatever became of the walk.
void OnWalkBegin(const NetPacket& packet);
void OnWalkEnd(const NetPacket& packet);
void OnWalkStep(const NetPacket& packet);
