// The chat log's folder from the player's name the server gave: whatever the name, the folder is
// one plain name below "./ChatLog".
#include <cstddef>
#include <cstdint>
#include <string>

#include "windows/social/chat_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string folder = CChatUI::ChatLogFolderName(name);
    if (!folder.empty() && folder.front() == '.') __builtin_trap();
    for (unsigned char c : folder)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) __builtin_trap();
    return 0;
}
