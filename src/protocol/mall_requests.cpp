/*
 * Builds the catalogue and purchase requests of the two malls and returns SendRequest's result for
 * each.
 */
#include "protocol/mall_requests.h"

#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendMallItemDataRequest() { return SendRequest(MakeRequest<MsgMallItemData>(MSG_MALL_ITEMDATA)); }

bool SendMallSell(int32_t page, int32_t index, int32_t count, int32_t itemId) {
    MsgMallSell request = MakeRequest<MsgMallSell>(MSG_MALL_SELL);
    request.page = page;
    request.index = index;
    request.count = count;
    request.itemId = itemId;
    return SendRequest(request);
}

// Shares its record with the item mall's catalogue request; only the message id tells the server
// which is wanted.
bool SendAssociationItemDataRequest() {
    return SendRequest(MakeRequest<MsgMallItemData>(MSG_ASSOCIATION_ITEMDATA));
}

// The record's unused field stays as MakeRequest left it.
bool SendAssociationSell(int32_t index, int32_t count, int32_t itemId) {
    MsgAssociationSell request = MakeRequest<MsgAssociationSell>(MSG_ASSOCIATION_SELL);
    request.index = index;
    request.count = count;
    request.itemId = itemId;
    return SendRequest(request);
}
