/*
 * Fills one stack-split message and returns what SendRequest answers for it.
 */
#include "protocol/break_item_request.h"

#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendBreakItem(BreakItemOperation operation, int32_t sourceBag, int32_t sourceSlot, int32_t targetBag,
                   int32_t targetSlot, int32_t count) {
    MsgBreakItem request = MakeRequest<MsgBreakItem>(MSG_BREAK_ITEM);
    request.operation = operation;
    request.sourceBag = static_cast<int16_t>(sourceBag);
    request.sourceSlot = static_cast<int16_t>(sourceSlot);
    const bool split = operation == BREAK_ITEM_SPLIT;
    // Whatever the caller passed, target and count go out only with a split: an opened request
    // given count 5 still carries -1.
    request.targetBag = static_cast<int16_t>(split ? targetBag : -1);
    request.targetSlot = static_cast<int16_t>(split ? targetSlot : -1);
    request.count = static_cast<int16_t>(split ? count : -1);
    return SendRequest(request);
}
