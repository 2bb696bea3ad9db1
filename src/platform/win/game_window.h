#pragma once
#include <SDL_video.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/win/sdl_message_translator.h"
#include "platform/win/window_message.h"

namespace platform {

// The window kinds of the client's start-up: a window with caption and system menu whose
// client area has the given size, a borderless popup, and a borderless popup covering the
// whole desktop.
enum class WindowMode { Captioned, Popup, DesktopCovering };

using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

struct WindowOptions {
    std::string title;  // UTF-8
    int x = 0;
    int y = 0;
    int width = 0;  // of the client area; ignored when covering the desktop
    int height = 0;
    WindowMode mode = WindowMode::Captioned;
    WindowProc procedure;
    bool double_clicks = false;
};

// The game's one window: an SDL window made for an OpenGL context (the graphics device creates
// the context on it), whose SDL events reach the window procedure as window messages.
class GameWindow {
public:
    // Null when SDL cannot make the window; the reason is in `error`. The procedure gets the
    // window's first WM_SIZE before this returns.
    static std::unique_ptr<GameWindow> Create(const WindowOptions& options, std::string* error = nullptr);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The window handle: null once the window has been destroyed.
    HWND GetHandle() const { return destroyed_ ? nullptr : window_; }
    uint32_t GetSdlWindowId() const { return window_id_; }
    void Show();
    void SetTitle(const std::string& utf8);
    // The client area: left and top 0, right and bottom its width and height.
    RECT GetClientRect() const;
    POINT ClientToScreen(POINT point) const;
    // The mouse position in client pixels as of the last message taken.
    POINT GetCursorClientPos() const { return translator_.GetMousePosition(); }

    // Sends WM_DESTROY to the window procedure and closes the window: it disappears and its
    // handle stops naming it. The SDL window itself stays until this object goes, because the
    // graphics device keeps drawing into (and finally releases its context on) it after the close.
    void Destroy();
    LRESULT CallProcedure(UINT message, WPARAM w, LPARAM l);

    // The window SDL events with this window id go to; the first live window for events that
    // name none. Null when there is no window.
    static GameWindow* FromSdlWindowId(uint32_t id);
    // The live window of a handle, or null.
    static GameWindow* FromHandle(HWND hwnd);
    SdlMessageTranslator& GetTranslator() { return translator_; }

private:
    explicit GameWindow(const WindowOptions& options);

    SDL_Window* window_ = nullptr;
    bool destroyed_ = false;
    uint32_t window_id_ = 0;
    WindowProc procedure_;
    SdlMessageTranslator translator_;
};

// The desktop of the primary display: left and top 0, right and bottom its size.
bool GetDesktopRect(RECT& rect);

}  // namespace platform
