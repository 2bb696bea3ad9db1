#pragma once

#include "ui/gui_rect.h"

namespace UI {
class IGUIElement;
}

// How full a gauge stands: value / maximum, clamped to 0 to 1; a maximum of 0 (or below) shows
// an empty gauge.
float GaugeFill(double value, double maximum);

// A gauge shows its fill by narrowing its texture rectangle while the element keeps its size and
// place: the rectangle keeps its top and left and becomes `width` × fill wide (the width the
// element had at load) and, with `barHeight`, as high as the element (else it keeps its bottom).
void ShowGaugeFill(UI::IGUIElement* bar, float width, float fill, bool barHeight);
