#pragma once

#include "windows/notice_feed_fixture.h"

// The windows a handler test reaches, made as the game screen's entry makes them and dropped
// after the test, whatever their type.
namespace worldtest {

struct WindowLife {
    void (*make)();
    void (*drop)();
};

template <class Window>
constexpr WindowLife Life() {
    return {[] { Window::GetInstance(); }, &Window::DestroyInstance};
}

// The notice window is built from its layout, as the game's entry builds it.
constexpr WindowLife NoticeFeedLife() { return {&MakeNoticeFeed, &DropNoticeFeed}; }
// The chat, built from its layout as well.
constexpr WindowLife ChatLife() { return {&MakeChat, &DropChat}; }

template <class Lives>
void MakeWindows(const Lives& lives) {
    for (const WindowLife& window : lives) window.make();
}

template <class Lives>
void DropWindows(const Lives& lives) {
    for (const WindowLife& window : lives) window.drop();
}

}  // namespace worldtest
