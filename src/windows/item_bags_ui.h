#pragma once
#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The bags window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class ItemBagsUI : public WindowSingleton<ItemBagsUI>, public UI::IEventReceiver {
public:
    ~ItemBagsUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Update() {}
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }
    // The state of the window's check box that hides the worn appearance item.
    void SetAppearanceHidden(bool hidden) { appearanceHidden_ = hidden; }
    bool IsAppearanceHidden() const { return appearanceHidden_; }
    // Tells the server whether others see the main player's appearance item: shown (1) when
    // no such item is worn or the check box is clear, hidden (0) otherwise.
    void SendAppearanceFlag();

private:
    friend class WindowSingleton<ItemBagsUI>;
    ItemBagsUI() = default;

    bool shown_ = false;
    bool appearanceHidden_ = false;
};
