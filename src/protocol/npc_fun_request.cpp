/*
 * Prepares a function-dialog record for its caller. MakeRequest fills it with zeros, and a zero
 * would read as a chosen value, so each field after the header is overwritten with -1.
 */
#include "protocol/npc_fun_request.h"

#include <algorithm>
#include <iterator>

#include "protocol/message_id.h"
#include "protocol/request.h"

MsgNpcFun MakeNpcFunRequest() {
    MsgNpcFun request = MakeRequest<MsgNpcFun>(MSG_NPCFUN);
    request.npcId = -1;
    request.functionId = -1;
    std::fill(std::begin(request.values), std::end(request.values), -1);
    std::fill(std::begin(request.items), std::end(request.items), -1);
    request.bijou = -1;
    request.money = -1;
    request.number = -1;
    std::fill(std::begin(request.unused), std::end(request.unused), -1);
    return request;
}
