#pragma once

class NetPacket;

// MSG_STORAGE, in game: one page of a storage's contents, with its slot count (and the first
// storage's money).
void OnStorage(const NetPacket& packet);
// MSG_STORAGE_ITEM, in game: the answer to a deposit, a withdrawal or a move in the storage.
void OnStorageItem(const NetPacket& packet);
