/*
 * Animates a slot's cool-down by moving three sprites over cells of one icon texture. Create makes
 * the sprites, SetDuration fixes the time per step, Start rewinds the sweep, and Update runs the
 * steps that have come due. StepSweep hands over to StepFlash at its end cell, and the flash ends
 * in Stop. Both phases use lastStep_ as their clock.
 */
#include "windows/services/cool_down_icon.h"

#include <string>

#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/color.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"

namespace {

constexpr float kCell = 36.0f;
// The sweep's rows end where the next cell would start at 1008; the last cell of a row is 972.
constexpr float kRowEnd = 1008.0f;
constexpr float kLastInRow = 972.0f;
// From (0, 828) the sweep passes 28 cells of one row and 14 of the next before it reaches this
// cell. At two steps a cell that is 84 steps, or 1008 ms with a 12 ms step.
constexpr CoolDownIcon::Cell kSweepEnd{504.0f, 864.0f};
// Eleven cells of 36 lie between start and end, so the flash lasts 11 x 110 = 1210 ms.
constexpr float kFlashEndX = CoolDownIcon::kFlashStart.x + 396.0f;
constexpr float kAlphaStep = 0.1f;

void Place(UI::GUIText* sprite, CoolDownIcon::Cell cell) {
    if (sprite) sprite->SetTexturePos(cell.x, cell.y);
}

void SetVisible(UI::GUIText* sprite, bool show) {
    if (sprite) sprite->SetVisible(show);
}

void SetAlpha(UI::GUIText* sprite, float alpha) {
    if (sprite) sprite->SetImageColor(Color(1.0f, 1.0f, 1.0f, alpha));
}

}  // namespace

CoolDownIcon::CoolDownIcon() : startTime_(platform::GetTickCount()) {}

void CoolDownIcon::Create(UI::IGUIElement* parent) {
    if (!g_pGUIManager) return;
    const WidgetTemplate* window = InterfaceMgr::GetInstance()->GetTemplate("T_Window");
    UI::GUIFont* font = window ? window->GetFont() : nullptr;
    const std::string texture = sbase::GetLocalizationRoot() + "/UI/Texture/icon.rvo";
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    for (UI::ElementRef<UI::GUIText>* ref : {&sweepSprite1_, &sweepSprite2_, &flashSprite_}) {
        UI::GUIText* sprite = g_pGUIManager->AddText(UI::GUIRect{0.0f, kCell, 0.0f, kCell}, parent, -1);
        sprite->Create(texture.c_str(), font, white);
        sprite->SetVisible(false);
        sprite->SetResponseMouse(false);
        *ref = UI::ElementRef<UI::GUIText>(sprite);
    }
    Place(sweepSprite1_.Get(), kSweepStart);
    Place(sweepSprite2_.Get(), kSweepStart);
    Place(flashSprite_.Get(), kFlashStart);
    sweeping_ = flashing_ = 0;
}

void CoolDownIcon::SetDuration(float seconds) {
    duration = seconds;
    // Cooling times come from the skill tables: one that is negative or not a number runs at once,
    // one beyond the millisecond clock's range waits as long as it can.
    const float period = seconds * 1000.0f / 40.0f * 0.5f;
    // Written as a negation so that NaN, which is never greater than 0, lands here too. Ten
    // seconds give 125 ms; one second gives 12.5, cut to 12.
    if (!(period > 0.0f))
        stepPeriod = 0;
    else if (period >= 4.0e9f)
        stepPeriod = UINT32_MAX;
    else
        stepPeriod = static_cast<uint32_t>(period);
}

void CoolDownIcon::Start(uint32_t elapsedMs) {
    const uint32_t now = platform::GetTickCount();
    // Dating the start back makes the next Update run the missed steps at once. The subtraction
    // may wrap, which the later unsigned differences undo.
    startTime_ = lastStep_ = now - elapsedMs;
    sweep_ = kSweepStart;
    flash_ = kFlashStart;
    Place(sweepSprite1_.Get(), sweep_);
    Place(sweepSprite2_.Get(), Cell{sweep_.x + kCell, sweep_.y});
    alphaA_ = 0.8f;
    alphaB_ = 0.5f;
    sweeping_ = 1;
    flashing_ = 0;
    SetVisible(flashSprite_.Get(), false);
}

void CoolDownIcon::Show() {
    SetVisible(sweepSprite1_.Get(), true);
    SetVisible(sweepSprite2_.Get(), true);
}

void CoolDownIcon::Stop() {
    sweeping_ = flashing_ = 0;
    for (UI::GUIText* sprite : {sweepSprite1_.Get(), sweepSprite2_.Get(), flashSprite_.Get()})
        SetVisible(sprite, false);
}

// Counts from startTime_ alone, so Stop does not change the answer. With a duration of 10 and 8000
// ms gone, 2000 ms are left, and asking for 3 seconds gives true.
bool CoolDownIcon::HasLessLeftThan(float seconds) const {
    const auto ran = static_cast<float>(platform::GetTickCount() - startTime_);
    return seconds * 1000.0f > duration * 1000.0f - ran;
}

void CoolDownIcon::Update() {
    const uint32_t now = platform::GetTickCount();
    StepSweep(now);
    StepFlash(now);
}

void CoolDownIcon::StepSweep(uint32_t now) {
    while (sweeping_ && now - lastStep_ > stepPeriod) {
        alphaA_ -= kAlphaStep;
        alphaB_ += kAlphaStep;
        SetAlpha(sweepSprite1_.Get(), alphaA_);
        SetAlpha(sweepSprite2_.Get(), alphaB_);
        // Single-precision steps reach 0.6 after exactly two steps: every cell shows for two.
        if (alphaA_ <= 0.6f) {
            alphaA_ = 0.8f;
            alphaB_ = 0.5f;
            sweep_.x += kCell;
            if (sweep_.x == kRowEnd) {
                sweep_.x = 0.0f;
                sweep_.y += kCell;
            }
            Place(sweepSprite1_.Get(), sweep_);
            // The second sprite holds the cell after the first and brightens while the first
            // fades; after a row's last cell comes the next row's first.
            Place(sweepSprite2_.Get(),
                  sweep_.x == kLastInRow ? Cell{0.0f, sweep_.y + kCell} : Cell{sweep_.x + kCell, sweep_.y});
        }
        if (sweep_ == kSweepEnd) {
            // The flash is timed from now, so the time a late Update has to catch up does not
            // shorten it.
            lastStep_ = now;
            flashing_ = 1;
            sweeping_ = 0;
            // The flash starts from its first cell, whatever a previous run left shown.
            Place(flashSprite_.Get(), flash_);
            SetVisible(flashSprite_.Get(), true);
            return;
        }
        // Adding the period instead of taking now keeps the remainder: 300 ms at a 125 ms step run
        // two steps and leave 50.
        lastStep_ += stepPeriod;
    }
}

void CoolDownIcon::StepFlash(uint32_t now) {
    while (flashing_ && now - lastStep_ > kFlashPeriod) {
        flash_.x += kCell;
        Place(flashSprite_.Get(), flash_);
        if (flash_.x == kFlashEndX) {
            Stop();
            return;
        }
        lastStep_ += kFlashPeriod;
    }
}
