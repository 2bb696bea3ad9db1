#pragma once

class NetPacket;

// MSG_TEST, in game: the server's echo test. The answer keeps the test's first 36 bytes and
// carries the main player's name at 36 and role id at 68, 72 bytes.
void OnTest(const NetPacket& packet);
