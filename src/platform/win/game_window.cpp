#include "platform/win/game_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/display_loss.h"
#include "platform/win/keyboard_state.h"
#include "platform/win/message_loop.h"
#include "platform/win/video_start.h"

namespace platform {

namespace {

std::vector<GameWindow*>& Windows() {
    // Never destroyed: a window whose owner is itself a static may go after every function's
    // statics, and its destructor still takes itself off the list.
    static auto* windows = new std::vector<GameWindow*>;
    return *windows;
}

// The context the graphics device makes on this window: the pixel format is chosen when the
// window is created, so it is asked for here as the engine's back buffer and automatic depth
// surface are (A8R8G8B8, D16). A window that holds them as they are is drawn into directly, and
// a depth buffer of exactly 16 bits decides depth ties as D16 does; SDL still shows the window
// opaque whatever its alpha channel holds.
void RequestContextAttributes(bool alpha) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

GameWindow::GameWindow(const WindowOptions& options) : procedure_(options.procedure), translator_(nullptr) {
    translator_.SetDoubleClicks(options.double_clicks);
}

std::unique_ptr<GameWindow> GameWindow::Create(const WindowOptions& options, std::string* error) {
    auto fail = [error](const char* what) {
        if (error != nullptr) {
            *error = std::string(what) + ": " + SDL_GetError();
        }
        return nullptr;
    };
    // Closing the window is the window procedure's decision, not a reason for SDL to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    std::string video_error;
    if (!StartVideo(&video_error)) {
        if (error != nullptr) *error = "SDL video: " + video_error;
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        EndOnDisplayLoss();
    }
    int x = options.x;
    int y = options.y;
    int width = options.width;
    int height = options.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (options.mode != WindowMode::Captioned) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (options.mode == WindowMode::DesktopCovering) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return fail("desktop size");
        }
        x = 0;
        y = 0;
        width = bounds.w;
        height = bounds.h;
    }
    std::unique_ptr<GameWindow> window(new GameWindow(options));
    // A display without such a pixel format still gets a window: the device then draws off-screen.
    for (bool alpha : {true, false}) {
        RequestContextAttributes(alpha);
        window->window_ =
            SDL_CreateWindow(options.title.c_str(), x, y, std::max(width, 1), std::max(height, 1), flags);
        if (window->window_ != nullptr) break;
    }
    if (window->window_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("window");
    }
    window->window_id_ = SDL_GetWindowID(window->window_);
    window->translator_.SetWindow(window->window_);
    int actual_x = 0;
    int actual_y = 0;
    SDL_GetWindowPosition(window->window_, &actual_x, &actual_y);
    window->translator_.SetClientOrigin(actual_x, actual_y);
    RECT client = window->GetClientRect();
    window->translator_.SetClientSize(client.right, client.bottom);
    ResetKeyboardState();
    Windows().push_back(window.get());
    // Windows sends the first WM_SIZE while the window is being made; the window procedure takes
    // its client size as the size later changes are measured against.
    window->CallProcedure(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    return window;
}

GameWindow::~GameWindow() {
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    // Video (and the event queue with it) stays up until the object goes: the quit message
    // posted while closing must still be read after the close.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    auto& windows = Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void GameWindow::Show() {
    if (window_ != nullptr && !destroyed_) {
        SDL_ShowWindow(window_);
    }
}

void GameWindow::SetTitle(const std::string& utf8) {
    if (window_ != nullptr && !destroyed_) {
        SDL_SetWindowTitle(window_, utf8.c_str());
    }
}

RECT GameWindow::GetClientRect() const {
    RECT rect{};
    if (window_ != nullptr && !destroyed_) {
        SDL_GetWindowSize(window_, &rect.right, &rect.bottom);
    }
    return rect;
}

POINT GameWindow::ClientToScreen(POINT point) const {
    POINT origin = translator_.GetClientOrigin();
    return POINT{point.x + origin.x, point.y + origin.y};
}

void GameWindow::Destroy() {
    if (window_ == nullptr || destroyed_) {
        return;
    }
    CallProcedure(WM_DESTROY, 0, 0);
    SDL_HideWindow(window_);
    destroyed_ = true;
}

LRESULT GameWindow::CallProcedure(UINT message, WPARAM w, LPARAM l) {
    if (procedure_) {
        return procedure_(GetHandle(), message, w, l);
    }
    return DefWindowProc(GetHandle(), message, w, l);
}

GameWindow* GameWindow::FromSdlWindowId(uint32_t id) {
    GameWindow* first = nullptr;
    for (GameWindow* window : Windows()) {
        if (window->GetHandle() == nullptr) {
            continue;
        }
        if (window->window_id_ == id) {
            return window;
        }
        if (first == nullptr) {
            first = window;
        }
    }
    return first;
}

GameWindow* GameWindow::FromHandle(HWND hwnd) {
    for (GameWindow* window : Windows()) {
        if (hwnd != nullptr && window->GetHandle() == hwnd) {
            return window;
        }
    }
    return nullptr;
}

bool GetDesktopRect(RECT& rect) {
    if (!StartVideo(nullptr)) return false;
    SDL_Rect bounds;
    bool ok = SDL_GetDisplayBounds(0, &bounds) == 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (ok) {
        rect = RECT{0, 0, bounds.w, bounds.h};
    }
    return ok;
}

}  // namespace platform
