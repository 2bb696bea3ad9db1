#pragma once

class NetPacket;
class CNPC;

// The server's side of talking to NPCs: greetings, shops and warehouses, purchases and the
// scripted function pages. Each acts only in the game; an NPC not in the scene skips what
// needs it.

// The NPC of a server id in the main module's scene, or null.
CNPC* FindSceneNPC(int id);

// MSG_TALK_NPC: the greeting into the dialogue; the first talk to an NPC keeps its two values
// and asks for its data (MSG_NPC_DATA_REQUEST), a later one fills the shop instead. A greeting
// key that does not end inside the message drops the message.
void OnTalkNpc(const NetPacket& packet);
// MSG_LUA_FULL_WIN: a page of the scripted NPC function dialog.
void OnLuaFullWin(const NetPacket& packet);
// MSG_NPC_ITEMDATA: one page of an NPC's goods (pages 0 to 3 in order, at most 32 entries that
// lie inside the message).
void OnNpcItemData(const NetPacket& packet);
// MSG_NPC_STORAGEDATA: the first warehouse's slot count, at most 128.
void OnNpcStorageData(const NetPacket& packet);
// MSG_NPC_SELL: a purchase from an NPC granted.
void OnNpcSell(const NetPacket& packet);
