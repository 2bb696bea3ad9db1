#pragma once
#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The storage window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class StorageUI : public WindowSingleton<StorageUI>, public UI::IEventReceiver {
public:
    ~StorageUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }

private:
    friend class WindowSingleton<StorageUI>;
    StorageUI() = default;

    bool shown_ = false;
};
