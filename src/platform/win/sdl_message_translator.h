#pragma once
#include <SDL_events.h>

#include <vector>

#include "platform/win/window_message.h"

namespace platform {

// Turns SDL events into the window messages Windows would have sent the window procedure:
// keys with virtual-key codes, the control characters edit boxes rely on (SDL's text input
// carries none), text input as WM_CHAR and WM_IME_CHAR, mouse buttons, moves and wheel,
// window state changes, and messages posted through the SDL queue.
class SdlMessageTranslator {
public:
    explicit SdlMessageTranslator(HWND hwnd);
    void SetWindow(HWND hwnd) { hwnd_ = hwnd; }

    // Where the client area is on the screen and how large it is; window events keep both
    // up to date afterwards. The wheel message carries screen coordinates.
    void SetClientOrigin(int x, int y);
    void SetClientSize(int width, int height);
    // A window class with double clicks gets WM_xBUTTONDBLCLK for a second click; without,
    // every click is a plain button-down message.
    void SetDoubleClicks(bool enabled) { double_clicks_ = enabled; }

    // The last mouse position in client pixels.
    POINT GetMousePosition() const { return POINT{mouse_x_, mouse_y_}; }
    POINT GetClientOrigin() const { return POINT{origin_x_, origin_y_}; }

    // Appends the messages that the event stands for (none for events of no interest).
    void Translate(const SDL_Event& event, std::vector<WindowMessage>& out);

private:
    void TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out);
    void TranslateText(const char* utf8, std::vector<WindowMessage>& out);
    void TranslateButton(const SDL_MouseButtonEvent& button, std::vector<WindowMessage>& out);
    void TranslateWindowEvent(const SDL_WindowEvent& window, std::vector<WindowMessage>& out);
    void UpdateModifiers(const SDL_KeyboardEvent& key);
    WPARAM MouseKeyFlags() const;
    void Add(std::vector<WindowMessage>& out, UINT message, WPARAM w, LPARAM l) const;

    HWND hwnd_;
    bool double_clicks_ = false;
    bool maximised_ = false;
    int origin_x_ = 0;
    int origin_y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int mouse_x_ = 0;
    int mouse_y_ = 0;
    WPARAM buttons_ = 0;
};

// The SDL event type that carries posted window messages, and the event for one message to
// the window of that SDL id (0: a message to the thread, such as WM_QUIT).
uint32_t PostedMessageEventType();
SDL_Event MakePostedMessageEvent(uint32_t sdl_window_id, UINT message, WPARAM w, LPARAM l);

}  // namespace platform
