#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

// The casting bar: shown while the main player's cast charges, its fill growing from the left
// with the time cast so far, hidden at the first step after the cast's time has run.
class CIntoneUI : public GameWindowOf<CIntoneUI> {
public:
    static constexpr int32_t kWindow = 121100;
    static constexpr int32_t kBar = 121101;

    // Loads "/UI/XML/IntoneUI.xml": the window hidden and fixed in place, the bar not taking the
    // mouse. False when the window or the bar is missing.
    bool Init() override;
    // Shows the bar for a cast of `castTime` seconds begun at `startTick` (GetTickCount).
    void ShowCast(float castTime, uint32_t startTick);
    // An interrupted cast hides the bar.
    void HideCast();
    bool IsCasting() const { return casting_; }
    float CastTime() const { return castTime_; }
    uint32_t StartTick() const { return startTick_; }
    // Fills the bar by the time cast so far on the multimedia timer.
    void Update();
    void UpdatePerStep() override { Update(); }
    // The bar's filled length in pixels.
    float FilledLength() const { return length_; }

private:
    friend class GameWindowOf<CIntoneUI>;
    CIntoneUI();

    UI::ElementRef<UI::IGUIElement> bar_;
    bool casting_ = false;
    bool initialised_ = false;
    float length_ = 0.0f;
    uint32_t startTick_ = 0;
    UI::GUIRect barRect_;
    float castTime_ = 0.0f;
    // The main player's casts, as the world tells them.
    Subscription casts_;
};
