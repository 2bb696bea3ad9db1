/*
 * Sends requests that are only a header; waiting for an answer starts after a successful send.
 */
#include "protocol/request.h"

bool SendHeaderOnly(uint16_t type) { return SendRequest(MakeRequest<MessageHeader>(type)); }

bool SendAwaitingAnswer(uint16_t type) {
    if (!SendHeaderOnly(type)) return false;
    g_pNetClient->AwaitAnswer(type);
    return true;
}
