#pragma once

class NetPacket;

// The guild messages. Except where said, each acts only while the main module is current.
// A message for a guild the main player does not have skips the record and still posts its
// notice; names and texts are read no further than their fields and the message.

// MSG_CONSORTIA_CREATE_RESPONSE: the guild founded (result 0), or why not, in a box and a notice.
void OnConsortiaCreateResponse(const NetPacket& packet);
// MSG_CONSORTIA_BASE_INFO: the main player's guild values.
void OnConsortiaBaseInfo(const NetPacket& packet);
// MSG_CONSORTIA_MEMBER_LIST: up to 20 members, after the old ones when the flag at 972 starts
// the list anew. A count outside 0 to 20 drops the message.
void OnConsortiaMemberList(const NetPacket& packet);
// MSG_CONSORTIA_INVITE: an invitation into a guild waits as a pending request.
void OnConsortiaInvite(const NetPacket& packet);
// MSG_CONSORTIA_RESPONSE: traced only.
void OnConsortiaResponse(const NetPacket& packet);
// MSG_CONSORTIA_EXIT: a member left; the main player leaving loses the guild.
void OnConsortiaExit(const NetPacket& packet);
// MSG_CONSORTIA_MEMBER_DEL: a member removed; the main player removed loses the guild.
void OnConsortiaMemberDel(const NetPacket& packet);
// MSG_CONSORTIA_DISMISS: the guild dissolved.
void OnConsortiaDismiss(const NetPacket& packet);
// MSG_CONSORTIA_DUTY: a member appointed.
void OnConsortiaDuty(const NetPacket& packet);
// MSG_CONSORTIA_TEXT: the proclamation, at most 127 bytes, in any module.
void OnConsortiaText(const NetPacket& packet);
// MSG_ALTAR_INFO: the main player's altar table.
void OnAltarInfo(const NetPacket& packet);
