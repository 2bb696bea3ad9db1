#pragma once
#include <cstdint>

// The key state as of the message being handled, as Windows keeps it per thread: the message
// translation records every key and button it turns into a message.
namespace platform {

// Top bit (the value is negative) while the key is down.
int16_t GetKeyState(int virtual_key);

void SetKeyDown(int virtual_key, bool down);
// Every key up, for a new window and for tests.
void ResetKeyboardState();

}  // namespace platform
