/*
 * Puts one title id into a request and returns SendRequest's result to the caller.
 */
#include "msg/change_desig_request.h"

#include "msg/message_id.h"
#include "msg/request.h"

bool SendChangeDesig(uint32_t titleId) {
    MsgChangeDesig request = MakeRequest<MsgChangeDesig>(_MSG_CHANGE_DESIG);
    request.titleId = titleId;
    return SendRequest(request);
}
