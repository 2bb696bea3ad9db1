#pragma once
// Where to click on a window, what part of the picture windows cover and what the notice feed
// shows, for the end-to-end tests that drive the windows by the mouse.
#include <algorithm>
#include <string>
#include <vector>

#include "state/client_config.h"
#include "support/golden_image.h"
#include "ui/gui_element.h"
#include "windows/social/special_msg_ui.h"

namespace e2e {

// A point in window pixels.
struct Point {
    int x, y;
};

// The centre of an element in window pixels.
inline Point CentreOf(const UI::IGUIElement* element) {
    const UI::GUIRect r = element->GetAbsoluteRect();
    return {static_cast<int>((r.left + r.right) / 2 / g_fMouseScaleX),
            static_cast<int>((r.top + r.bottom) / 2 / g_fMouseScaleY)};
}

// The part of the picture that the elements cover together, cut to the picture; empty when one
// of them is missing.
inline testsupport::Image PartOf(const testsupport::Image& whole,
                                 const std::vector<const UI::IGUIElement*>& elements) {
    testsupport::Image part;
    if (elements.empty()) return part;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const UI::IGUIElement* element : elements) {
        if (element == nullptr) return part;
        const UI::GUIRect r = element->GetAbsoluteRect();
        left = std::min(left, r.left), top = std::min(top, r.top);
        right = std::max(right, r.right), bottom = std::max(bottom, r.bottom);
    }
    const int x0 = std::max(0, static_cast<int>(left / g_fMouseScaleX));
    const int y0 = std::max(0, static_cast<int>(top / g_fMouseScaleY));
    const int x1 = std::min(whole.width, static_cast<int>(right / g_fMouseScaleX));
    const int y1 = std::min(whole.height, static_cast<int>(bottom / g_fMouseScaleY));
    if (x1 <= x0 || y1 <= y0) return part;
    part.width = x1 - x0;
    part.height = y1 - y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) part.pixels.push_back(whole.At(x, y));
    return part;
}

inline bool NoticeShows(const wchar_t* text) {
    for (const std::wstring& line : CSpecialMsgUI::Find()->GetLines())
        if (line == text) return true;
    return false;
}

}  // namespace e2e
