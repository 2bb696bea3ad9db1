/*
 * Feeds the program window messages out of SDL's event queue. PeekMessage translates one event at
 * a time with the translator of the window it names and keeps surplus messages in a queue of its
 * own. PostMessage wraps a message in an SDL user event, so it waits its turn behind input that
 * arrived earlier. DispatchMessage then looks up the target window and calls its procedure, which
 * can pass messages on to DefWindowProc.
 */
#include "platform/win/message_loop.h"

#include <SDL.h>

#include <deque>
#include <vector>

#include "platform/win/game_window.h"

namespace platform {

namespace {

// One event can give several messages, such as WM_SETCURSOR and WM_MOUSEMOVE for a move; those not
// yet taken wait here for the next calls.
std::deque<WindowMessage>& Pending() {
    static std::deque<WindowMessage> pending;
    return pending;
}

uint32_t EventWindowId(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        default:
            // The posted type is a number registered at run time, so it cannot be a case label.
            return event.type == PostedMessageEventType() ? event.user.windowID : 0;
    }
}

// Thread messages (WM_QUIT) and events that arrive while no window exists.
SdlMessageTranslator& WindowlessTranslator() {
    static SdlMessageTranslator translator(nullptr);
    return translator;
}

}  // namespace

bool PeekMessage(WindowMessage& message) {
    auto& pending = Pending();
    if (pending.empty() && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        std::vector<WindowMessage> translated;
        SDL_Event event;
        // Events that translate to nothing are skipped within the same call, so they do not make
        // the caller believe the queue is empty.
        while (translated.empty() && SDL_PollEvent(&event) != 0) {
            GameWindow* window = GameWindow::FromSdlWindowId(EventWindowId(event));
            bool thread_message = event.type == PostedMessageEventType() && event.user.windowID == 0;
            SdlMessageTranslator& translator =
                window != nullptr && !thread_message ? window->GetTranslator() : WindowlessTranslator();
            translator.Translate(event, translated);
        }
        pending.insert(pending.end(), translated.begin(), translated.end());
    }
    if (pending.empty()) {
        return false;
    }
    message = pending.front();
    pending.pop_front();
    return true;
}

bool PostMessage(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    uint32_t id = 0;
    if (hwnd != nullptr) {
        GameWindow* window = GameWindow::FromHandle(hwnd);
        if (window == nullptr) {
            return false;
        }
        id = window->GetSdlWindowId();
    }
    SDL_Event event = MakePostedMessageEvent(id, message, w, l);
    // SDL answers 1 when the event is queued, 0 when a filter drops it and a negative number on
    // failure.
    return SDL_PushEvent(&event) == 1;
}

void PostQuitMessage(int exit_code) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exit_code), 0); }

LRESULT DispatchMessage(const WindowMessage& message) {
    GameWindow* window = GameWindow::FromHandle(message.hwnd);
    if (window == nullptr) {
        return 0;
    }
    return window->CallProcedure(message.message, message.wParam, message.lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    GameWindow* window = GameWindow::FromHandle(hwnd);
    if (message == WM_CLOSE && window != nullptr) {
        window->Destroy();
    }
    return 0;
}

}  // namespace platform
