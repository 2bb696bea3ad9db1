#pragma once

class NetPacket;

// MSG_TALK, in game: a chat line for the chat window, as the server gave it.
void OnTalk(const NetPacket& packet);
// _MSG_MONSTER_TALK, in game: a monster's speech or a monster refresh notice.
void OnMonsterTalk(const NetPacket& packet);
