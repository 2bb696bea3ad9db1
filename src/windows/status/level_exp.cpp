/*
 * Shows the main player's progress to the next level as a bar filled by the ratio of two numbers.
 * An ExperienceChanged event makes it read both values from MainPlayer and hand them to SetExp,
 * which stores and draws them; the tooltip prints the stored pair.
 */
#include "windows/status/level_exp.h"

#include <cwchar>

#include "data/text_table.h"
#include "state/client_config.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_event.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/services/gauge_fill.h"
#include "windows/services/suspend_win.h"
#include "world/player.h"

bool CLevelExp::Init() {
    if (!LoadLayout("LevelExp.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    UI::IGUIElement* bar = Require(bar_, kBar);
    if (!bar) return false;
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
    window->SetVisible(true);
    window->SetEnable(false);
    Listen(window);
    OnAny(UI::Left, [](UI::GUIEvent&) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) tooltip->Clear();
        return false;
    });
    On(window, UI::Hovered, [this](UI::GUIEvent&) {
        ShowTooltip();
        return false;
    });
    bar->SetVisible(true);
    bar->SetResponseMouse(false);
    // Must be read before the SetExp below, which draws the fill against this width.
    barWidth_ = bar->GetRelativeRect().Width();
    // The subscription starts at construction, so values may have been stored before the bar
    // existed; this draws them.
    SetExp(exp_, nextExp_);
    return true;
}

void CLevelExp::ShowMainPlayerExp() {
    if (MainPlayer != nullptr)
        SetExp(static_cast<uint32_t>(MainPlayer->experience),
               static_cast<uint32_t>(MainPlayer->nextExperience));
}

void CLevelExp::SetExp(uint32_t exp, uint32_t nextExp) {
    exp_ = exp;
    nextExp_ = nextExp;
    ShowGaugeFill(bar_.Get(), barWidth_, GaugeFill(exp, nextExp), false);
}

void CLevelExp::ShowTooltip() const {
    CSuspendWin* tooltip = CSuspendWin::Find();
    if (!tooltip) return;
    wchar_t text[256];
    // The size is counted in wide characters, not bytes. With 50 of 200 the text ends in "50/200".
    std::swprintf(text, sizeof text / sizeof text[0], L"%ls%u/%u", TextTable::Instance()->GetMessage("Exp"),
                  exp_, nextExp_);
    tooltip->Clear();
    tooltip->AddText(text);
    const float x = static_cast<float>(UI::GetGUIEvent().mouseX) * g_fMouseScaleX;
    // Top equals bottom and left equals right, so the rectangle marks a point at the mouse's x.
    tooltip->ShowAt(true, UI::GUIRect{kTooltipY, kTooltipY, x, x});
}
