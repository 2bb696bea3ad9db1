/*
 * Builds the request that moves an item from one bag slot to another and sends it.
 */
#include "protocol/move_item_request.h"

#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendMoveItem(int32_t sourceBag, int32_t sourceSlot, int32_t targetBag, int32_t targetSlot) {
    MsgMoveItem request = MakeRequest<MsgMoveItem>(MSG_MOVE_ITEM);
    // The casts keep 16 bits, so arguments must lie within -32768 to 32767.
    request.sourceBag = static_cast<int16_t>(sourceBag);
    request.sourceSlot = static_cast<int16_t>(sourceSlot);
    request.targetBag = static_cast<int16_t>(targetBag);
    request.targetSlot = static_cast<int16_t>(targetSlot);
    return SendRequest(request);
}
