#pragma once
#include <cstdint>

class NetPacket;

// The first stage of the message dispatcher: the login server's answers and the game server's
// answers about roles, the player and the scene. It claims every type that the message table
// gives to the login stage (answering 1, also when it then ignores the message) and answers 0 for
// every other type without touching it. A claimed message shorter than its type's minimum is
// logged and dropped.
int HandleLoginMessage(NetPacket* packet);

// Puts HandleLoginMessage in the login stage of the pump's dispatcher; called at start-up.
void InstallLoginHandler();

// One case of the stage: the handler of one message type, given a message at least as long as
// that type's minimum. Each case lives in a file of its own; adding one is its line in the
// stage's case table (login_handler.cpp) beside the declaration in its own header.
using LoginCase = void (*)(const NetPacket& packet);

// The case installed for a type; null when the stage claims the type but has no case for it yet.
LoginCase FindLoginCase(uint16_t type);
