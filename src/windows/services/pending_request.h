#pragma once
#include "state/pending_request_queue.h"

// Every interface step: drops the requests that waited longer than their lifetime (a clock that
// went backwards keeps them), keeps the others with the newest on top, and shows the system
// bar's request button while any remain.
void UpdatePendingRequests(PendingRequestStack& requests);
// The system bar's request button: the newest request goes into the confirmation box (its
// question, its code, OK and Cancel, its name) and leaves the stack. While the box holds
// another question, or there is no box, the request keeps waiting.
void ShowPendingRequest(PendingRequestStack& requests);
// The client leaves: every request, the oldest first, is declined as its box's Cancel would (a
// team or guild invitation is refused by name) and leaves the stack.
void DeclinePendingRequests(PendingRequestStack& requests);
