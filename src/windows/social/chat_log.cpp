// The player's chat log: "./ChatLog/<name>/Histroy.log" in the working folder, in the system code
// page with plain line feeds, opened and closed by the log command.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win/code_page.h"
#include "sbase/log.h"
#include "state/scene_registry.h"
#include "windows/social/chat_ui.h"
#include "world/player.h"

namespace {

// A line feed, 15 '=', 开始记录聊天 in the system code page (GBK), 15 '=', a line feed.
constexpr char kStartBanner[] =
    "\n===============\xBF\xAA\xCA\xBC\xBC\xC7\xC2\xBC\xC1\xC4\xCC\xEC===============\n";
static_assert(sizeof kStartBanner - 1 == 44);
// Two line feeds, 15 '=', 本次记录结束 in GBK, 15 '=', two line feeds.
constexpr char kEndBanner[] =
    "\n\n===============\xB1\xBE\xB4\xCE\xBC\xC7\xC2\xBC\xBD\xE1\xCA\xF8===============\n\n";
static_assert(sizeof kEndBanner - 1 == 46);

constexpr const wchar_t* kStartLine = L"\u5f00\u59cb\u8bb0\u5f55\u804a\u5929";  // 开始记录聊天
constexpr const wchar_t* kEndLine = L"\u672c\u6b21\u8bb0\u5f55\u7ed3\u675f";    // 本次记录结束

void WriteBytes(FILE* file, const char* bytes, size_t size) { std::fwrite(bytes, 1, size, file); }

}  // namespace

std::string CChatUI::ChatLogFolderName(const std::string& playerName) {
    // The name comes from the server: it names one folder below ./ChatLog and nothing else.
    std::wstring name;
    for (wchar_t c : platform::AnsiToWideText(playerName)) {
        if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F) continue;
        if (name.empty() && c == L'.') continue;
        name += c;
    }
    return platform::WideToUtf8Text(name);
}

void CChatUI::OpenChatLog() {
    const std::string folder = MainPlayer ? ChatLogFolderName(MainPlayer->GetName()) : std::string();
    if (folder.empty()) {
        sbase::LogMsg("The chat log stays off: the player's name makes no folder name");
        return;
    }
    const std::filesystem::path directory = std::filesystem::path("./ChatLog") / folder;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    const std::string path = (directory / "Histroy.log").string();
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file) file = std::fopen(path.c_str(), "w+b");
    if (!file) {
        sbase::LogMsg("The chat log stays off: %s could not be opened", path.c_str());
        return;
    }
    WriteBytes(file, kStartBanner, sizeof kStartBanner - 1);
    // The line that tells the player is not itself logged.
    AddMessage(kStartLine, -1, 0, 0, CHAT_SYSTEM, 0);
    chatLogFile = file;
    chatLogOn = 1;
}

void CChatUI::CloseChatLog() {
    WriteBytes(chatLogFile, kEndBanner, sizeof kEndBanner - 1);
    std::fclose(chatLogFile);
    chatLogFile = nullptr;
    chatLogOn = 0;
    AddMessage(kEndLine, -1, 0, 0, CHAT_SYSTEM, 0);
}
