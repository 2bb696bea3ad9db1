#pragma once

#include "windows/window_singleton.h"

// The help window. Shutdown deletes it; its layout and pages come with the help window's own
// work.
class UIHelper : public WindowSingleton<UIHelper> {
public:
    ~UIHelper() = default;

private:
    friend class WindowSingleton<UIHelper>;
    UIHelper() = default;
};
