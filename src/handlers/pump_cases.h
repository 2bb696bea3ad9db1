#pragma once
#include <cstdint>

class MessageDispatcher;
class NetPacket;

// The pump's own cases: the messages no handler stage claims (fights, deaths, loot, experience,
// chat lines, object flags, the echo test and the server's interface scripts). Each case lives
// in a file of its own; adding one is its line in the case table (pump_cases.cpp) beside the
// declaration in its own header.
using PumpCase = void (*)(const NetPacket& packet);

// Installs every case of the table in the pump's dispatcher; called at start-up.
void InstallPumpCases();
// The same into any dispatcher.
void InstallPumpCases(MessageDispatcher& dispatcher);

// The case of a type; null when the table has none.
PumpCase FindPumpCase(uint16_t type);
