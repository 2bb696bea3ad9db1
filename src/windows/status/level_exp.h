#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

// The experience bar along the foot of the screen: its fill is the experience gained toward the
// next level, and the mouse over it names both.
class CLevelExp : public GameWindowOf<CLevelExp> {
public:
    static constexpr int32_t kWindow = 121000;
    static constexpr int32_t kBar = 121001;
    // Where the tooltip stands, above the bar.
    static constexpr float kTooltipY = 756.0f;

    // Loads "/UI/XML/LevelExp.xml": the window shown and fixed in place, the bar not taking the
    // mouse. False when the window or the bar is missing.
    bool Init() override;
    // The experience and the experience the next level needs; the bar shows their ratio.
    void SetExp(uint32_t exp, uint32_t nextExp);
    uint32_t GetExp() const { return exp_; }
    uint32_t GetNextExp() const { return nextExp_; }

private:
    friend class GameWindowOf<CLevelExp>;
    CLevelExp() = default;

    // Hovering the window shows both values under the mouse; leaving any element clears the
    // tooltip.
    void ShowTooltip() const;
    // The main player's experience and threshold.
    void ShowMainPlayerExp();

    uint32_t exp_ = 0;
    uint32_t nextExp_ = 0;
    UI::ElementRef<UI::IGUIElement> bar_;
    float barWidth_ = 0.0f;
    Subscription experience_ =
        WorldEvents().Subscribe<ExperienceChanged>([this](const ExperienceChanged&) { ShowMainPlayerExp(); });
};
