#pragma once

#include "windows/window_singleton.h"

// The speech bubbles over speakers' heads. Their frames and timing come with the chat's own
// work; until then the manager holds only what the game screen calls on it.
class CChatBubbleUI : public WindowSingleton<CChatBubbleUI> {
public:
    ~CChatBubbleUI() = default;

    void Update() {}
    // Deletes the manager when the game screen ends.
    static void Release() { DestroyInstance(); }

private:
    friend class WindowSingleton<CChatBubbleUI>;
    CChatBubbleUI() = default;
};
