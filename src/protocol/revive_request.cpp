/*
 * Sends the revive choice with the player id, both as given, and returns SendRequest's result.
 */
#include "protocol/revive_request.h"

#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendRevive(uint32_t playerId, uint32_t choice) {
    MsgRevive request = MakeRequest<MsgRevive>(MSG_REVIVE);
    request.playerId = playerId;
    request.choice = choice;
    return SendRequest(request);
}
