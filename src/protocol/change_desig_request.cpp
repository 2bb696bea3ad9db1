/*
 * Sends the chosen title id as one request and returns SendRequest's result.
 */
#include "protocol/change_desig_request.h"

#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendChangeDesig(uint32_t titleId) {
    MsgChangeDesig request = MakeRequest<MsgChangeDesig>(_MSG_CHANGE_DESIG);
    request.titleId = titleId;
    return SendRequest(request);
}
