#pragma once

// The one-instance pattern every game window shares: made on first use, deleted when the game
// screen is released (the pointer is nulled, so the next use makes a fresh window). A window
// derives from WindowSingleton<Itself> and befriends it so that only this can construct it.
template <class Window>
class WindowSingleton {
public:
    static Window* GetInstance() {
        if (!instance_) instance_ = new Window();
        return instance_;
    }
    static bool HasInstance() { return instance_ != nullptr; }
    static void DestroyInstance() {
        delete instance_;
        instance_ = nullptr;
    }

protected:
    WindowSingleton() = default;
    ~WindowSingleton() = default;

private:
    static inline Window* instance_ = nullptr;
};
