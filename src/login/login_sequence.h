#pragma once

// The road from the login page to the login server: one connection and the login request.

// Connects to the login server of ./config.ini ([SERVER] IP and PORT) with a new network client
// in g_pNetClient and sends the login request with the account and the password (zero-terminated
// texts of the system code page; each is sent within its 32-byte field, terminated). Connection
// attempts are spaced three seconds apart by the logo module's login throttle: a call inside the
// three seconds leaves the login pending, and UpdatePendingLogin makes it once its time has come,
// so frames and the message pump keep running meanwhile. Three refused connections in a row show
// "ServerNotOpen" instead of sending.
void ConnectAndLogin(const char* account, const char* password);

// Makes a pending login once the throttle's three seconds are up; called at the start of every
// frame. A login whose client was released in the meantime is dropped.
void UpdatePendingLogin();
// Whether a login waits for its time.
bool IsLoginPending();
// Drops a pending login, wiping its password.
void CancelPendingLogin();

// The network adapter's hardware address as "XX-XX-XX-XX-XX-XX" (upper-case hexadecimal) into
// text; 0 when it was written, otherwise the adapter query's error code (text untouched).
int GetMacAddress(char (&text)[64]);
