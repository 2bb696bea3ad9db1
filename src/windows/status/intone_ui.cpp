/*
 * Draws the casting bar from a start tick and a cast length. A CastChanged event starts or ends a
 * cast, and each Update then works out the fill afresh from the elapsed time, so uneven steps add
 * no drift. Update does nothing until Init has succeeded, because Init records the full rectangle
 * that the fill is cut from.
 */
#include "windows/status/intone_ui.h"

#include "platform/win/clock.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_window.h"

CIntoneUI::CIntoneUI()
    : casts_(WorldEvents().Subscribe<CastChanged>([this](const CastChanged& cast) {
          if (cast.shown)
              ShowCast(cast.castTime, platform::GetTickCount());
          else
              HideCast();
      })) {}

bool CIntoneUI::Init() {
    if (!LoadLayout("IntoneUI.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    UI::IGUIElement* bar = Require(bar_, kBar);
    if (!bar) return false;
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
    window->SetEnable(false);
    // The bar answers nothing, and nothing it is told goes further.
    window->SetEventReceiver(EndingReceiver());
    bar->SetVisible(true);
    bar->SetResponseMouse(false);
    // Kept because Update resizes the bar itself, after which its own rectangle no longer tells
    // the full width.
    barRect_ = bar->GetRelativeRect();
    initialised_ = true;
    return true;
}

void CIntoneUI::ShowCast(float castTime, uint32_t startTick) {
    castTime_ = castTime;
    startTick_ = startTick;
    length_ = 0.0f;
    casting_ = true;
    Show(true);
}

void CIntoneUI::HideCast() {
    casting_ = false;
    Show(false);
}

void CIntoneUI::Update() {
    if (!initialised_) return;
    if (!casting_) {
        Show(false);
        return;
    }
    // Keeps a zero or negative cast time out of the division below.
    if (castTime_ <= 0.0f) return;
    // The difference of two wrapping tick counts stays right across the wrap.
    const uint32_t elapsed = platform::timeGetTime() - startTick_;
    // Elapsed time is in milliseconds, castTime_ in seconds: 500 ms of a 2-second cast gives 0.25,
    // so a 200-pixel bar fills to 50.
    const float fill = static_cast<float>(elapsed) / (castTime_ * 1000.0f);
    const float width = barRect_.Width();
    length_ = width * fill;
    if (UI::IGUIElement* bar = bar_.Get()) {
        UI::GUIRect rect = barRect_;
        rect.right = rect.left + (length_ < width ? length_ : width);
        bar->SetBaseRect(rect);
        bar->SetRect(rect);
    }
    if (length_ >= width) {
        Show(false);
        casting_ = false;
        castTime_ = 0.0f;
    }
}
