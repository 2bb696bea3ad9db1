#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ui/gui_event.h"
#include "ui/xml_base.h"
#include "windows/window_singleton.h"

// The hot-key table: key codes (the virtual key plus 1024 for Control, 2048 for Shift and 4096
// for Alt) bound to the actions of the game's main windows. The login stage reads it; the
// actions run once the windows they open exist.
class HotKey : public WindowSingleton<HotKey>, public XMLBase {
public:
    // Virtual-key codes run from 0 to 255.
    static constexpr int32_t kMaxVirtualKey = 255;
    // The names a binding may carry; any other binds nothing.
    static const char* const kActionNames[];

    // Reads "/UI/XML/HotKey.xml" under the data root; a file that does not load leaves the table
    // empty.
    void Init();
    // The action bound to the code, or null.
    const std::string* GetAction(int32_t code) const;
    size_t GetBindingCount() const { return bindings_.size(); }
    // First in the game screen's event order; no binding acts before the windows it opens.
    bool OnEvent(UI::GUIEvent*) { return false; }

private:
    friend class WindowSingleton<HotKey>;
    HotKey() = default;

    std::map<int32_t, std::string> bindings_;
};
