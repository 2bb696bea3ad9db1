#pragma once
#include "platform/net/net_client.h"

class MessageDispatcher;

// The one network client: made by the first login attempt, released at the login time-out and
// at shutdown.
extern INetClient* g_pNetClient;

// Drains the received messages of g_pNetClient through the installed handlers, in arrival
// order, deleting each. -1 when there is no client or its connection is lost (messages still
// queued then stay queued), 0 once the queue is empty.
int ProcessNetMessages();

// The same loop over any client and dispatcher.
int PumpNetMessages(INetClient* client, const MessageDispatcher& dispatcher);
