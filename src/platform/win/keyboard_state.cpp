/*
 * Keeps one down flag for each virtual key code from 0 to 255, shared by the whole process.
 */
#include "platform/win/keyboard_state.h"

#include <array>

namespace platform {

namespace {

std::array<bool, 256>& KeyTable() {
    static std::array<bool, 256> keys{};
    return keys;
}

}  // namespace

int16_t GetKeyState(int virtual_key) {
    if (virtual_key < 0 || virtual_key > 255) {
        return 0;
    }
    // The high bit means down, making the result negative: -32768.
    return KeyTable()[virtual_key] ? static_cast<int16_t>(0x8000) : 0;
}

void SetKeyDown(int virtual_key, bool down) {
    if (virtual_key >= 0 && virtual_key <= 255) {
        KeyTable()[virtual_key] = down;
    }
}

void ResetKeyboardState() { KeyTable().fill(false); }

}  // namespace platform
