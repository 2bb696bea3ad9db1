#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ui/element_ref.h"
#include "ui/gui_list_box.h"
#include "windows/services/game_window_base.h"

// The automatic path window: a small frame whose one button opens the list of named
// destinations on the player's map for the player's faction; choosing one walks the player
// there. The loading module sets it up each time it is entered and has it read the map's
// destinations after each map; the main module's entry shows the frame.
class CAutoSeekWayUI : public GameWindowOf<CAutoSeekWayUI> {
public:
    static constexpr int32_t kFrame = 245000;
    static constexpr int32_t kOpenButton = 245001;
    static constexpr int32_t kListWindow = 245100;
    static constexpr int32_t kList = 245101;
    // More destinations than this would run the list window off the screen's foot.
    static constexpr int32_t kMaxDestinations = 64;

    struct Destination {
        std::string name;  // in the system code page, as the destination file has it
        float x = 0.0f;
        float y = 0.0f;
    };

    // How a chosen destination starts the walk: the game's automatic path unless replaced.
    using WalkStarter = void (*)(float x, float z);

    bool Init() override;
    // Rebuilds the destinations and the list for the main player's current map and faction.
    // Every problem is logged and kept to tell the player when the list is opened; the list stays
    // empty or keeps what was read before it.
    void LoadAddressConfig();

    // Keyed by the row that shows the destination.
    const std::map<int32_t, Destination>& GetDestinations() const { return destinations_; }
    UI::IGUIElement* GetListWindow() const { return listWindow_.Get(); }
    UI::GUIListBox* GetList() const { return list_.Get(); }
    void SetWalkStarter(WalkStarter start) { startWalk_ = start; }

private:
    friend class GameWindowOf<CAutoSeekWayUI>;
    CAutoSeekWayUI();

    // Reads the destinations of one faction's section; the count the file gives (after the cap),
    // or -1 when it gave none to size the list window for.
    int32_t ReadDestinations(const std::string& path, int32_t faction);
    void AddRow(const Destination& destination);
    void ChooseActiveRow();
    // Opening the list tells the player why it is empty or short, when the map's load went wrong.
    void TellLoadProblem() const;

    std::map<int32_t, Destination> destinations_;
    UI::ElementRef<UI::IGUIElement> openButton_;
    UI::ElementRef<UI::IGUIElement> listWindow_;
    UI::ElementRef<UI::GUIListBox> list_;
    WalkStarter startWalk_;
    // The text key of what went wrong in the last load, or none.
    const char* loadProblem_ = nullptr;
};
