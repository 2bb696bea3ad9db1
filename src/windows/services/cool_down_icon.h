#pragma once
#include <cstdint>

#include "ui/element_ref.h"

namespace UI {
class GUIText;
class IGUIElement;
}  // namespace UI

// The cool-down drawn over a shortcut or bag slot: a sweep of 36 x 36 cells of the icon
// texture runs over the slot for the cool-down's length, then a short flash marks its end.
// The owning window creates, starts and steps it; it is not a window of its own.
class CoolDownIcon {
public:
    struct Cell {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Cell&) const = default;
    };
    static constexpr Cell kSweepStart{0.0f, 828.0f};
    static constexpr Cell kFlashStart{432.0f, 864.0f};
    static constexpr uint32_t kFlashPeriod = 110;

    CoolDownIcon();

    // Makes the three sprites as children of the slot element, all hidden.
    void Create(UI::IGUIElement* parent);
    // The cool-down's length; the sweep steps every 12.5 ms per second of it (whole ms).
    void SetDuration(float seconds);
    // Starts the sweep as if it had run for `elapsedMs` already; the caller shows it.
    void Start(uint32_t elapsedMs);
    // Shows the two sweep sprites.
    void Show();
    void Stop();
    // Whether less than `seconds` of the cool-down is left: also for one that ended or never ran.
    bool HasLessLeftThan(float seconds) const;
    // One interface step: as many sweep or flash steps as the time since the last one holds.
    void Update();

    bool IsSweeping() const { return sweeping_ != 0; }
    bool IsFlashing() const { return flashing_ != 0; }
    Cell SweepCell() const { return sweep_; }
    Cell FlashCell() const { return flash_; }
    float duration = 0.0f;
    // Milliseconds per sweep step; owners set 12 with a duration of 1 for the common cool-down.
    uint32_t stepPeriod = 0;

private:
    void StepSweep(uint32_t now);
    void StepFlash(uint32_t now);

    float alphaA_ = 0.0f;
    float alphaB_ = 0.0f;
    // Tick-count milliseconds; compared by wrapping differences like the tick count itself.
    uint32_t lastStep_ = 0;
    Cell sweep_ = kSweepStart;
    Cell flash_ = kFlashStart;
    uint8_t sweeping_ = 0;
    uint8_t flashing_ = 0;
    // The slot's window may be released and its elements pooled for another while the icon lives.
    UI::ElementRef<UI::GUIText> sweepSprite1_;
    UI::ElementRef<UI::GUIText> sweepSprite2_;
    UI::ElementRef<UI::GUIText> flashSprite_;
    uint32_t startTime_ = 0;
};
