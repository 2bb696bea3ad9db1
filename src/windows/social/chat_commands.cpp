// The slash commands typed into the chat line.
#include <string>

#include "state/main_module_state.h"
#include "windows/social/chat_ui.h"
#include "world/game_object.h"

bool CChatUI::HandleCommand(const std::wstring& text) {
    if (text.empty() || text.front() != L'/') return false;
    // A command is known by how the text starts; whatever follows it is ignored.
    // The log commands in the wrong state are no commands: the text goes out as chat.
    if (text.starts_with(L"/chatlog on")) {
        if (chatLogFile) return false;
        OpenChatLog();
        return true;
    }
    if (text.starts_with(L"/chatlog off")) {
        if (!chatLogFile) return false;
        CloseChatLog();
        return true;
    }
    if (text.starts_with(L"/debug_move")) {
        g_bDebugWalk = g_bDebugWalk ? 0 : 1;
        return true;
    }
    if (text.starts_with(L"/freecamera")) {
        g_bFreeCamera = !g_bFreeCamera;
        return true;
    }
    return false;
}
