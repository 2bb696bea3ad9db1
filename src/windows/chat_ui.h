#pragma once
#include <cstdint>
#include <cstdio>

#include "windows/game_window_base.h"

// The chat window. Its layout, channels and commands come with the window's own work; until
// then it holds only what the game screen calls on it, and the chat log file that the log
// command opens.
class CChatUI : public GameWindowOf<CChatUI> {
public:
    // Enter pressed in the world: sends or focuses the edit line.
    void HandleEditKey() {}
    // Closes the two pop-up menus while they are shown.
    void HidePopupMenus() {}
    // The game ends with the log open: the end-of-game banner goes after the last entry and
    // the file is closed. Nothing happens with the log closed.
    void CloseLogAtGameEnd();

    // The player's chat log ("./ChatLog/<name>/Histroy.log"), null while closed.
    FILE* chatLogFile = nullptr;
    uint8_t chatLogOn = 0;

private:
    friend class GameWindowOf<CChatUI>;
    CChatUI() = default;
    // A game that ends with the log open closes it with the banner.
    ~CChatUI() override { CloseLogAtGameEnd(); }
};
