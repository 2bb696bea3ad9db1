#include "windows/chat_ui.h"

namespace {

// Two line feeds, 15 '=', 游戏结束 in the system code page (GBK), 15 '=', two line feeds.
constexpr char kGameEndBanner[] = "\n\n===============\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8===============\n\n";
static_assert(sizeof kGameEndBanner - 1 == 42);

}  // namespace

void CChatUI::CloseLogAtGameEnd() {
    if (!chatLogFile) return;
    std::fwrite(kGameEndBanner, 1, sizeof kGameEndBanner - 1, chatLogFile);
    std::fclose(chatLogFile);
    chatLogFile = nullptr;
    chatLogOn = 0;
}
