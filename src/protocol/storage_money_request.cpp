/*
 * Sends a money transfer in the storage message. The deposit byte alone gives the direction; the
 * amount goes out as passed.
 */
#include "protocol/storage_money_request.h"

#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendStorageMoney(bool deposit, int32_t amount) {
    MsgStorageMoney request = MakeRequest<MsgStorageMoney>(MSG_STORAGE_ITEM);
    request.storageSlot = -1;
    request.bag = -1;
    request.slot = -1;
    request.amount = amount;
    request.deposit = deposit ? 1 : 0;
    request.storage = 0;
    return SendRequest(request);
}
