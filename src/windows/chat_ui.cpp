#include "windows/chat_ui.h"

#include <utility>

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

namespace {

// The server may talk for as long as the game runs; the window keeps only the newest lines.
template <class Entry>
void KeepNewest(std::vector<Entry>& list, Entry entry) {
    if (list.size() >= CChatUI::kMaxLines) list.erase(list.begin());
    list.push_back(std::move(entry));
}

}  // namespace

void CChatUI::AddMessage(const std::wstring& text, int32_t speaker, uint8_t firstNameLength,
                         uint8_t secondNameLength, uint8_t channel, uint8_t bubbleStyle) {
    KeepNewest(lines_, Line{text, speaker, firstNameLength, secondNameLength, channel, bubbleStyle});
}

void CChatUI::AddMonsterMessage(uint16_t first, uint16_t second, int32_t third, int32_t fourth,
                                int32_t fifth) {
    KeepNewest(monsterLines_, MonsterLine{first, second, third, fourth, fifth});
}
