#pragma once
#include <array>
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "windows/status/map_markers.h"

namespace UI {
class GUICheckBox;
}

// The map view settings and the world map's markers: twelve check boxes choose which kinds of
// markers the world map and the mini map show, kept per character in MapViewSet.xml; the
// world map's markers stand in a frame laid over its picture.
class CWorldMapSetUI : public GameWindowOf<CWorldMapSetUI>, public MapMarkers {
public:
    static constexpr int32_t kOptions = 12;
    static constexpr int32_t kFirstCheck = 440220;
    static constexpr int kEdition = 1005;

    // Option i is box 440220 + i: even ones the world map's, odd ones the mini map's, a pair
    // per kind.
    static MapMarkers::Kind OptionKind(int32_t option);
    static bool IsWorldOption(int32_t option) { return option % 2 == 0; }
    // The option's attribute in the settings file and its box's name in the layout.
    static const char* OptionAttribute(int32_t option);
    static const char* OptionBoxName(int32_t option);

    bool Init() override { return Load(); }
    // False when the marker frame is missing.
    bool Load();
    void LoadSettings() override;
    void SaveSettings() override { SaveConfig(); }
    void SaveConfig();
    // Turns an option on or off on its map and checks its box to match.
    void SetViewOption(int32_t option, bool on);
    bool ViewOption(int32_t option) const;
    // The mouse moving over the markers; the boxes' notices go to the event table.
    bool OnEvent(UI::GUIEvent* event) override;

    UI::IGUIElement* MarkerFrame() const { return markerFrame_.Get(); }
    UI::GUICheckBox* OptionBox(int32_t option) const;
    // Opens the panel when it is closed, closes it when it is open.
    void ToggleSettingsPanel();

private:
    friend class GameWindowOf<CWorldMapSetUI>;
    CWorldMapSetUI();

    bool OnHover(const UI::GUIEvent& event);

    // The twelve options: the world map's are this map's, the mini map's are kept here as well
    // so that they are saved even when there is no mini map.
    std::array<bool, kOptions> viewOptions_{};
    UI::ElementRef<UI::IGUIElement> markerFrame_;
    std::array<UI::ElementRef<UI::GUICheckBox>, kOptions> boxes_;
};
