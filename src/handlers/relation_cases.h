#pragma once

class NetPacket;

// The friend and enemy messages. Each acts only while the main module is current; names are
// read no further than their fields and the message.

// MSG_RELATIONALL: a whole friend or enemy list, online players first, each group by its sort
// key, highest first. A count past the message drops it.
void OnRelationAll(const NetPacket& packet);
// MSG_RELATION_REQUEST: the answer to the main player's friend request, as a notice.
void OnRelationRequest(const NetPacket& packet);
// MSG_RELATION_RESPONSE: another player's answer: the prompt, or a refusal notice.
void OnRelationResponse(const NetPacket& packet);
// MSG_RELATION: one friend or enemy added.
void OnRelation(const NetPacket& packet);
