/*
 * Turns a value into a share and crops a bar's texture to it: 30 of 120 on a width of 200 shows
 * 50.
 */
#include "windows/services/gauge_fill.h"

#include <algorithm>

#include "ui/gui_element.h"

float GaugeFill(double value, double maximum) {
    // Without this, 0 / 0 would give a NaN that clamp passes on.
    if (maximum <= 0.0) return 0.0f;
    return std::clamp(static_cast<float>(value / maximum), 0.0f, 1.0f);
}

void ShowGaugeFill(UI::IGUIElement* bar, float width, float fill, bool barHeight) {
    if (!bar) return;
    UI::GUIRect texture = bar->textureRect;
    if (barHeight) texture.bottom = texture.top + bar->GetRelativeRect().Height();
    texture.right = texture.left + width * fill;
    bar->SetTextureRect(texture);
}
