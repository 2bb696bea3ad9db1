#pragma once

#include "windows/game_window_base.h"

// The speech bubbles over speakers' heads. Their frames and timing come with the chat's own
// work; until then the manager holds only what the game screen calls on it.
class CChatBubbleUI : public GameWindowOf<CChatBubbleUI> {
private:
    friend class GameWindowOf<CChatBubbleUI>;
    CChatBubbleUI() = default;
};
