#pragma once

#include "core/object_removal.h"
#include "ui/gui_event.h"
#include "windows/window_singleton.h"
#include "world/object_ref.h"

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
    void SetSeller(CPlayer* seller);
    // Null once the seller has left the scene or been handed to another.
    CPlayer* GetSeller() const;
    // Whether the window was given this player, as the player is now.
    bool IsSeller(const CPlayer* player) const;
    // Forgets the seller (the seller left or closed the stall).
    void Close() { seller_ = {}; }

private:
    friend class WindowSingleton<StallBuyUI>;
    StallBuyUI() = default;
    // The seller leaving the scene closes the window.
    void OnObjectRemoved(const ObjectRef& removed);

    ObjectRef seller_;
    bool shown_ = false;
    ObjectRemovalSubscription removals_{[this](const ObjectRef& removed) { OnObjectRemoved(removed); }};
};
