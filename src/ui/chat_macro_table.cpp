#include "ui/chat_macro_table.h"

#include "ui/lua_system.h"

namespace UI {

ChatMacroTable& ChatMacroTable::Instance() {
    static ChatMacroTable table;
    return table;
}

void ChatMacroTable::Run(const std::string& text) {
    // A chunk may set macros while the walk goes on: walk a copy.
    std::map<std::string, std::string> macros = macros_;
    for (const auto& [key, value] : macros) {
        if (text.find(key) == std::string::npos) continue;
        std::string chunk = text;
        chunk.replace(0, key.size(), value);
        LuaSystem::Instance()->DoString(chunk.c_str());
    }
}

}  // namespace UI
