#pragma once

#include "ui/gui_event.h"
#include "windows/window_singleton.h"

class CPlayer;

// The stall buyer window: another player's stall seen by the main player. Its layout, rows and
// buying come with the window's own work; until then it keeps the seller and its shown flag.
class StallBuyUI : public WindowSingleton<StallBuyUI>, public UI::IEventReceiver {
public:
    ~StallBuyUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }
    // The player whose stall the window shows, or none.
    void SetSeller(CPlayer* seller) { seller_ = seller; }
    CPlayer* GetSeller() const { return seller_; }
    // Forgets the seller (the seller left or closed the stall).
    void Close() { seller_ = nullptr; }

private:
    friend class WindowSingleton<StallBuyUI>;
    StallBuyUI() = default;

    CPlayer* seller_ = nullptr;
    bool shown_ = false;
};
