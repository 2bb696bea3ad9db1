#include "protocol/request.h"

bool SendHeaderOnly(uint16_t type) { return SendRequest(MakeRequest<MessageHeader>(type)); }
