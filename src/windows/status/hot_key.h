#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ui/xml_base.h"
#include "windows/services/game_window_base.h"

// The hot-key table: key codes (the virtual key plus 1024 for Control, 2048 for Shift and 4096
// for Alt) bound to the actions of the game's main windows. The login stage reads it; the
// game screen offers it every event before any window, the login pages their key events.
class HotKey : public GameWindowOf<HotKey>, public XMLBase {
public:
    // Virtual-key codes run from 0 to 255.
    static constexpr int32_t kMaxVirtualKey = 255;
    // Print Screen without modifiers: its binding works on the login pages as well.
    static constexpr int32_t kEverywhereCode = 44;
    // The names a binding may carry; any other binds nothing.
    static const char* const kActionNames[];

    // Reads "/UI/XML/HotKey.xml" under the data root; a file that does not load leaves the table
    // empty.
    bool Init() override;
    // The action bound to the code, or null.
    const std::string* GetAction(int32_t code) const;
    // A key's release runs the action bound to its code: in the game, or anywhere for the
    // Print Screen key. Presses, held repeats and characters run nothing. A key released after
    // its modifier (Alt let go a moment before Z) runs the binding it was pressed with. Always
    // false, so the key goes on to the module.
    bool OnEvent(UI::GUIEvent* event) override;
    // Runs a named action; the windows' actions change the visibility of those that exist and
    // play the open or close sound.
    static void RunAction(const std::string& action);
    size_t GetBindingCount() const { return bindings_.size(); }

private:
    friend class GameWindowOf<HotKey>;
    HotKey() { TakeInput(); }

    std::map<int32_t, std::string> bindings_;
    // The bound code each key held down was pressed with, by virtual key.
    std::map<int32_t, int32_t> pressed_;
};
