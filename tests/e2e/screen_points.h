#pragma once
// Where to click on a window and what the notice feed shows, for the end-to-end tests that drive
// the windows by the mouse.
#include <string>

#include "core/client_config.h"
#include "ui/gui_element.h"
#include "windows/special_msg_ui.h"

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

inline bool NoticeShows(const wchar_t* text) {
    for (const std::wstring& line : CSpecialMsgUI::Find()->GetLines())
        if (line == text) return true;
    return false;
}

}  // namespace e2e
